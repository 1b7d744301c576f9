#include "masters/masters.h"

#include "forms/framework/pickers.h"
#include "masters/getgwwindow.h"
#include "masters/goodsbrowse.h"
#include "masters/goodsfmtdialog.h"
#include "masters/ogoodadd.h"
#include "masters/seekgood.h"

namespace sp::masters {

void registerMastersScreens() {
  // Each screen of the area adds its registration here.
  using forms::PickRequest;
  registerGoodsPickers();  // seekgood, lookgood, lookgetg
  // goodsfmt and lookgoodbrs: the caller's cGoodno in, what the window left there out.
  forms::registerPicker(QStringLiteral("goodsfmt"), [](const PickRequest& r) { return QVariant(GoodsSearchDialog::run(r.caller)); });
  forms::registerPicker(QStringLiteral("lookgoodbrs"), [](const PickRequest& r) { return QVariant(GoodsBrowse::run(r)); });
  // ogoodadd: the work table's alias in (its file name as the first extra argument).
  forms::registerPicker(QStringLiteral("ogoodadd"), [](const PickRequest& r) {
    BulkGoodsDialog::run(r);
    return QVariant();
  });
  // getgw: the 65-character text in, the answer out.
  forms::registerPicker(QStringLiteral("getgw"), [](const PickRequest& r) { return QVariant(GrossWeightWindow::run(r)); });
}

}  // namespace sp::masters
