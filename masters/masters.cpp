#include "masters/masters.h"

#include "forms/framework/search/pickers.h"
#include "frame/menus/screens.h"
#include "masters/adjustwindow.h"
#include "masters/catalogue/posgsetscreen.h"
#include "masters/combos/bomscreen.h"
#include "masters/combos/pbomscreen.h"
#include "masters/customers/customerbrowse.h"
#include "masters/customers/customerscreen.h"
#include "masters/customers/pctm.h"
#include "masters/goods/bulk/bulkgoodsdialog.h"
#include "masters/goods/bulk/ogoodadd.h"
#include "masters/goods/goodsbrowse.h"
#include "masters/goods/goodsfmtdialog.h"
#include "masters/goods/goodsscreen.h"
#include "masters/goods/goodssearchdialog.h"
#include "masters/goods/gppricescreen.h"
#include "masters/goods/grossweightwindow.h"
#include "masters/goods/pgoodsscreen.h"
#include "masters/goods/seekgood.h"
#include "masters/reflists/reflists.h"
#include "masters/stoplist/endsalesscreen.h"

namespace sp::masters {

namespace {

// Opens a form set with the entry's rights (none given: every right); nullptr when it refused.
template <class Screen>
QWidget* startScreen(Screen* s, const frame::ScreenArgs& args) {
  const bool ok = args ? s->start(args->pad, args->entry) : s->start();
  if (ok) return s;
  delete s;
  return nullptr;
}

}  // namespace

void registerMastersScreens() {
  auto& r = frame::ScreenRegistry::instance();
  r.registerScreen(QLatin1String(PosgsetScreen::kName),
                   [](const frame::ScreenArgs& a) { return startScreen(new PosgsetScreen, a); });
  registerPosgsetWindows();
  r.registerScreen(QLatin1String(BomScreen::kName),
                   [](const frame::ScreenArgs& a) { return startScreen(new BomScreen, a); });
  registerBomWindows();
  // Opened by the combo form's print button with the code it shows (openComboList).
  r.registerScreen(
      QStringLiteral("pbom"),
      [](const frame::ScreenArgs& a) { return startScreen(new PbomScreen(takeComboListCode()), a); },
      frame::ScreenMode::Modal);
  // Opened by the goods screen with the code it shows (openPackagePrices); no code, no list.
  r.registerScreen(
      QLatin1String(GppriceScreen::kName),
      [](const frame::ScreenArgs& a) -> QWidget* {
        const QString code = takePackagePricesGoods();
        if (code.trimmed().isEmpty()) return nullptr;
        return startScreen(new GppriceScreen(code), a);
      },
      frame::ScreenMode::Modal);
  // The goods form's 包裝價目 asks for it by its window name with the code.
  forms::registerPicker(QStringLiteral("gpprice"), [](const forms::PickRequest& r) {
    openPackagePrices(r.value.toString());
    return QVariant();
  });
  registerGoodsScreen();
  registerEndSales();
  registerPGoods();
  registerAdjustWindows();
  using forms::PickRequest;
  registerGoodsPickers();  // seekgood, lookgood, lookgetg
  // goodsfmt and lookgoodbrs: the caller's cGoodno in, what the window left there out.
  forms::registerPicker(QStringLiteral("goodsfmt"),
                        [](const PickRequest& r) { return QVariant(GoodsSearchDialog::run(r.caller)); });
  forms::registerPicker(QStringLiteral("lookgoodbrs"),
                        [](const PickRequest& r) { return QVariant(GoodsBrowse::run(r)); });
  // ogoodadd: the work table's alias in (its file name as the first extra argument).
  // Without a work table the caller wants the ticked codes: the dialog runs over a work table
  // of its own, which is erased again.
  forms::registerPicker(QStringLiteral("ogoodadd"), [](const PickRequest& r) {
    if (r.value.toString().trimmed().isEmpty()) return QVariant(pickBulkGoods(r.caller));
    BulkGoodsDialog::run(r);
    return QVariant();
  });
  // getgw: the 65-character text in, the answer out.
  forms::registerPicker(QStringLiteral("getgw"),
                        [](const PickRequest& r) { return QVariant(GrossWeightWindow::run(r)); });
  registerCustomerScreens();
  registerReferenceScreens();
  registerCustomerPrintScreens();
  registerCustomerBrowse();
}

}  // namespace sp::masters
