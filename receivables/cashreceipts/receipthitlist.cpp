/*
 * Lists the rows of the opener's selected cursor in a modal grid and writes a picked receipt
 * number into the opener. run builds the window, hooks up page reading when it is given pages,
 * blocks in exec and then asks the opener for the number, so the opener itself carries the result
 * back.
 */
#include "receivables/cashreceipts/receipthitlist.h"
#include "receivables/cashreceipts/lookcashin.h"

#include <QBoxLayout>
#include <QTableView>

#include "forms/framework/controls/support.h"
#include "forms/framework/search/pagedquery.h"
#include "frame/procedures/format.h"
#include "frame/settings/globals.h"
#include "platform/db/values.h"
#include "platform/text/big5.h"
#include "platform/text/literals.h"
#include "receivables/cashreceipts/cashsearch.h"

namespace sp::receivables {

using sp::text::F;
using sp::text::U;
using namespace receiptlist;

using sp::text::F;
using sp::text::U;

namespace {

void noCloseBox(QWidget* w) {
  // CustomizeWindowHint has to be set for Qt to honour the choice of title-bar buttons; the close
  // bit is then cleared.
  w->setWindowFlags((w->windowFlags() | Qt::CustomizeWindowHint) & ~Qt::WindowCloseButtonHint);
}

}  // namespace

// ---- lookcashin

ReceiptHitList::ReceiptHitList(forms::FormSet* opener)
    : FormSet(F("lookcashin"), U("收款沖帳瀏覽視窗"), opener), opener_(opener) {
  setModal(true);
  forms::setDecimalVariables();
  alias_ = opener ? opener->selectedAlias() : QString();
  grid_ = new forms::PickGrid(this);
  body()->addWidget(grid_, 1);
  // The alias is fixed at construction and copied into the source, so the grid looks its cursor up
  // by name on each call and answers null when the opener had none selected.
  const QString alias = alias_;
  grid_->setSource([this, alias]() -> db::Cursor* { return alias.isEmpty() ? nullptr : cursor(alias); },
                   {{U("收款單號"), F("cashino"), 10},
                    {U("沖帳日期"), F("datadate"), 10},
                    {U("客戶代號"), F("ctmno"), 10},
                    {U("客  戶  名  稱"), F("ctmname"), 24},
                    amountColumn("沖帳金額")});
  grid_->onPick = [this] { pick(); };
  grid_->onQuit = [this] {
    setKeyValue(QString());
    release();
  };
  resize(620, 380);
  noCloseBox(this);
}

void ReceiptHitList::pick() {
  const QModelIndex cur = grid_->grid()->currentIndex();
  // Without a current cell the first row is taken.
  const int row = cur.isValid() ? cur.row() : 0;
  // An empty list has no row: the number stays as it was.
  if (row >= grid_->model()->rowCount()) return;
  const QString no = cashinoText(db::toText(grid_->model()->value(row, 0)));
  setCashino(opener_, no);
  setKeyValue(no);
  release();
}

QString ReceiptHitList::run(forms::FormSet* opener, forms::PagedQuery* pages) {
  ReceiptHitList w(opener);
  if (w.start()) {
    // Must come before exec, which does not return until the window is done.
    if (pages && !w.alias_.isEmpty()) forms::readsOnAsItScrolls(*w.grid_, w.cursor(w.alias_), *pages);
    w.exec();
  }
  return cashinoOf(opener);
}

}  // namespace sp::receivables
