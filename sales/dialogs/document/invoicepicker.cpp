/*
 * Shows the rows of the caller's selected cursor in a grid and answers one invoice number. Picking
 * and quitting both leave their result in three places, chosen_, the caller's cInvono and the key
 * value, and then release the window; quitting leaves a blank in each.
 */
#include "sales/dialogs/document/invoicepicker.h"
#include "sales/dialogs/document/importpickers.h"

#include <QHash>
#include <QTableView>
#include <memory>

#include "forms/framework/controls/buttons.h"
#include "forms/framework/controls/keyfield.h"
#include "forms/framework/controls/support.h"
#include "forms/framework/screens/formlayout.h"
#include "forms/framework/search/pickers.h"
#include "frame/data/lookups.h"
#include "frame/procedures/format.h"
#include "platform/db/values.h"
#include "platform/text/big5.h"
#include "platform/text/literals.h"
#include "sales/dialogs/goods/barcodewindow.h"
#include "sales/documents/documentmoney.h"

namespace sp::sales {

using sp::text::F;
using sp::text::U;
using namespace pickerparts;

using sp::text::F;
using sp::text::U;

// ---- lookinvo

InvoicePicker::InvoicePicker(forms::FormSet* caller)
    : FormSet(F("lookinvo"), U("INVOICE NO.選擇視窗"), caller), caller_(caller) {
  setModal(true);
  scrPrg = F(kStdHook);
  // The alias is fixed at opening, but the source looks the cursor up by it at each call, and
  // gives null when nothing was selected.
  alias_ = caller ? caller->selectedAlias() : QString();
  grid_ = new forms::PickGrid(this);
  const QString alias = alias_;
  grid_->setSource([this, alias]() -> db::Cursor* { return alias.isEmpty() ? nullptr : cursor(alias); },
                   {{F("INVOICE NO"), F("invono"), 14},
                    {U("日 期"), F("datadate"), 10},
                    {U("客戶代號"), F("ctmno"), 10},
                    {U("客戶名稱"), F("ctmname"), 30}});
  grid_->onPick = [this] { pick(); };
  grid_->onQuit = [this] {
    chosen_.clear();
    // Clearing the variable keeps the number of an earlier pick from being taken for this one.
    if (caller_) caller_->setProp(F("cInvono"), QString());
    setKeyValue(QString());
    release();
  };
  // A double-click picks on the number and the date only.
  QObject::disconnect(grid_->grid(), &QTableView::doubleClicked, grid_, nullptr);
  connect(grid_->grid(), &QTableView::doubleClicked, this, [this](const QModelIndex& idx) {
    if (idx.column() > 1) return;
    // pick() works on the current index, so the clicked row is made current first.
    grid_->grid()->setCurrentIndex(grid_->model()->index(idx.row(), 0));
    pick();
  });
  forms::FormLayout form;
  form.sections = {forms::Section{{}, {{forms::Field::control(grid_)}}}};
  forms::FormBuilder(this).build(form);
  setWindowFlags((windowFlags() | Qt::CustomizeWindowHint) & ~Qt::WindowCloseButtonHint);
}

// With no current row the first one is taken; on an empty list row 0 is already past the end, so
// nothing happens and the window stays open.
void InvoicePicker::pick() {
  const QModelIndex cur = grid_->grid()->currentIndex();
  const int row = cur.isValid() ? cur.row() : 0;
  if (row >= grid_->model()->rowCount()) return;
  // Column 0 must remain the invoice number. It is shown 14 wide, but the answer is cut to
  // kNumberWidth, 10.
  chosen_ = text::big5Left(db::toText(grid_->model()->value(row, 0)), kNumberWidth);
  if (caller_) caller_->setProp(F("cInvono"), chosen_);
  setKeyValue(chosen_);
  release();
}

}  // namespace sp::sales
