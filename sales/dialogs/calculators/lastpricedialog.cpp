/*
 * Shows a grid over the cursor that was selected in the calling form and hands one row's sale
 * price back. The constructor notes that cursor's alias, build() binds the grid to it, and
 * created() puts the current cell on the first row. Picking and quitting end alike: the price or
 * kNoPriceChosen goes to answer_, to the caller's nSaleprice property and to the key value, and
 * then the dialog is released.
 */
#include "sales/dialogs/calculators/lastpricedialog.h"
#include "sales/dialogs/calculators/calcdialogs.h"

#include <QApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <algorithm>
#include <array>

#include "forms/framework/controls/support.h"
#include "forms/framework/screens/formlayout.h"
#include "forms/framework/screens/hook.h"
#include "forms/framework/screens/linegrid.h"
#include "forms/framework/search/pickers.h"
#include "forms/framework/search/seekwindow.h"
#include "frame/messages/msgbox.h"
#include "frame/procedures/format.h"
#include "frame/settings/decimals.h"
#include "frame/settings/globals.h"
#include "frame/settings/settings.h"
#include "frame/settings/settingscatalog.h"
#include "masters/adjustwindow.h"
#include "platform/db/cursor.h"
#include "platform/db/values.h"
#include "sales/dialogs/calculators/ratedialogs.h"
#include "sales/dialogs/document/smalldialogs.h"
#include "sales/dialogs/goods/bigphoto.h"

namespace sp::sales {

using db::Decimal;
using forms::CommandButton;
using forms::EditState;
using forms::Field;
using forms::FormBuilder;
using forms::FormLayout;
using forms::FormSet;
using forms::Row;
using forms::Section;
namespace st = frame::setting;

// ---- lookprice

LastPriceDialog::LastPriceDialog(FormSet* caller)
    : FormSet(QStringLiteral("lookprice"), QStringLiteral("最近銷貨售價"), caller),
      caller_(caller),
      alias_(caller ? caller->selectedAlias() : QString()) {
  scrPrg = QStringLiteral("Scr_stdforms");
  // Set before anything is shown, so a dialog that ends without pick() or cancel() still reads as
  // no price chosen.
  setKeyValue(QVariant::fromValue(kNoPriceChosen));
}

void LastPriceDialog::build() {
  grid_ = new forms::PickGrid(this);
  grid_->setObjectName(QStringLiteral("showgrid1"));
  const int pd = unitPriceDecimals();
  const int qd = quantityDecimals();
  const QList<forms::GridColumn> cols{
      {QStringLiteral("銷貨日期"), QStringLiteral("tradedate"), 10},
      {QStringLiteral("銷貨單號"), QStringLiteral("tradeno"), 10},
      {QStringLiteral("客戶代號"), QStringLiteral("ctmno"), 10},
      {QStringLiteral("客戶名稱"), QStringLiteral("ctmname"), 20},
      forms::GridColumn(QStringLiteral("售    價"), QStringLiteral("saleprice"), 14).withDecimals(pd),
      forms::GridColumn(QStringLiteral("數        量"), QStringLiteral("tradeqty"), 13).withDecimals(qd),
  };
  const QString alias = alias_;
  // The source looks the cursor up by alias on each call instead of keeping a pointer; an empty
  // alias, as with a null caller, gives no cursor.
  grid_->setSource([this, alias] { return alias.isEmpty() ? nullptr : cursor(alias); }, cols);
  grid_->onPick = [this] { pick(); };
  grid_->onQuit = [this] { cancel(); };
  grid_->setMinimumSize(640, 260);
  FormLayout form;
  form.sections = {Section{{}, {{Field::control(grid_)}}}};
  FormBuilder(this).build(form);
}

void LastPriceDialog::created() {
  if (grid_->model()->rowCount() > 0) grid_->grid()->setCurrentIndex(grid_->model()->index(0, 0));
}

void LastPriceDialog::pick() {
  db::Cursor* list = alias_.isEmpty() ? nullptr : cursor(alias_);
  // With no current cell the first row is taken, so row 0 stands in for a missing selection and
  // the test below still covers an empty list.
  const int row = grid_->grid()->currentIndex().isValid() ? grid_->grid()->currentIndex().row() : 0;
  // An empty list has no price to take: the same as leaving it.
  if (!list || list->isEmpty() || row < 0 || row >= list->count()) {
    cancel();
    return;
  }
  // The grid row serves directly as the cursor position, so the grid must show the records in
  // cursor order.
  list->go(row);
  answer_ = list->num(QStringLiteral("saleprice"));
  if (caller_) caller_->setProp(QStringLiteral("nSaleprice"), QVariant::fromValue(answer_));
  setKeyValue(QVariant::fromValue(answer_));
  release();
}

void LastPriceDialog::cancel() {
  // The same three places as in pick() are overwritten, so a price left in nSaleprice by an
  // earlier run cannot pass for a new choice.
  answer_ = kNoPriceChosen;
  if (caller_) caller_->setProp(QStringLiteral("nSaleprice"), QVariant::fromValue(answer_));
  setKeyValue(QVariant::fromValue(answer_));
  release();
}

}  // namespace sp::sales
