/*
 * Shows the browse of all receipts and writes the picked number to the opener's cCashino. run()
 * takes its rows from the cursor the opener names in cTfileBrs, copied by rowsOf, or else from
 * pages read from the database. Both public constructors lead to one private constructor, which
 * hooks the pick handlers. run() returns whatever cCashino holds at the end, so quitting gives
 * back the earlier value.
 */
#include "receivables/cashreceipts/receiptbrowse.h"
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

// An empty cursor of the columns the pages read.
std::unique_ptr<db::Cursor> pageRows(const forms::SortedPages* pages) {
  return pages ? pages->query.cursor() : nullptr;
}

}  // namespace

// ---- lookcashibrs

masters::BrowseSpec ReceiptBrowse::spec() {
  using forms::GridColumn;
  auto remark = [](const db::Cursor& c) -> QVariant { return c.text(F("remark")).trimmed(); };
  // cashino must stay the first column, because the pick handler reads the number from column 0.
  // datetext is the date as text: rowsOf adds it to a given cursor, and the paged list brings its
  // own.
  return {F("lookcashibrs"),
          U("應收沖帳資料瀏覽"),
          {{U("沖帳序號"), F("cashino"), 10},
           {U("沖帳日期"), F("datetext"), 10},
           {U("客戶代號"), F("ctmno"), 10},
           {U("客戶名稱"), F("ctmname"), 24},
           {U("帳款月份"), F("monthsec"), 6},
           {U("幣別"), F("curtype"), 4},
           amountColumn("沖帳總計"),
           GridColumn(U("備註"), remark, 24),
           {U("專案代號"), F("caseno"), 10},
           {U("專案名稱"), F("casename"), 16},
           {U("部門代號"), F("deptno"), 6},
           {U("部門名稱"), F("deptname"), 14},
           {U("業務代號"), F("salesno"), 10},
           {U("業務名稱"), F("salesname"), 10}},
          {{U("沖帳序號"), F("cashino")},
           {U("沖帳日期"), F("datetext")},
           {U("客戶代號"), F("ctmno")},
           {U("客戶名稱"), F("ctmname")},
           {U("帳款月份"), F("monthsec")}}};
}

// Copies the rows into memory with datetext added as the last field, so the source's column
// indexes still fit the copy. A list without datadate gets empty date texts.
std::unique_ptr<db::Cursor> ReceiptBrowse::rowsOf(const db::Cursor& list) {
  QList<db::FieldDef> types = list.fieldDefs();
  types << db::C(F("datetext"), 10);
  auto out = db::Cursor::inMemory(types);
  const int dateCol = list.columnIndex(F("datadate"));
  // Reading moves the cursor although the list is const, so its record number is kept and restored
  // afterwards; if that record cannot be reached, the cursor goes to the first row.
  db::Cursor& src = const_cast<db::Cursor&>(list);
  const int keep = src.recno();
  for (bool more = src.first(); more; more = src.next()) {
    out->append();
    for (int i = 0; i < list.columnCount(); ++i) out->setValue(i, src.value(i));
    out->setValue(F("datetext"), dateCol >= 0 ? frame::dateText(src.value(dateCol).toDate()) : QString());
  }
  if (keep == 0 || !src.goRecno(keep)) src.first();
  out->first();
  return out;
}

ReceiptBrowse::ReceiptBrowse(std::unique_ptr<db::Cursor> list, forms::FormSet* opener)
    : ReceiptBrowse(std::move(list), nullptr, opener) {}

// The private constructor takes pages by rvalue reference, so std::move here only casts. pageRows
// can still read the pointer whichever argument is evaluated first.
ReceiptBrowse::ReceiptBrowse(std::unique_ptr<forms::SortedPages> pages, forms::FormSet* opener)
    : ReceiptBrowse(pageRows(pages.get()), std::move(pages), opener) {}

ReceiptBrowse::ReceiptBrowse(std::unique_ptr<db::Cursor> list, std::unique_ptr<forms::SortedPages>&& pages,
                             forms::FormSet* opener)
    : SortableBrowse(spec(), std::move(list), std::move(pages), opener), opener_(opener) {
  setModal(true);
  // The row's number (blank past the last row) goes to the opener; quit leaves it.
  auto pickRow = pickGrid()->onPick;
  // The handler set by the base class is kept and called last, so the opener has its number before
  // the base does its own part.
  pickGrid()->onPick = [this, pickRow] {
    const QModelIndex cur = pickGrid()->grid()->currentIndex();
    setCashino(opener_, cashinoText(cur.isValid() ? db::toText(pickGrid()->model()->value(cur.row(), 0)) : QString()));
    pickRow();
  };
  onPickNone = [this] {
    setCashino(opener_, cashinoText(QString()));
    setKeyValue(QString());
    release();
  };
}

QString ReceiptBrowse::run(forms::FormSet* opener) {
  if (!opener) return QString();
  forms::setDecimalVariables();
  const QString alias = opener->prop(F("cTfileBrs")).toString().trimmed();
  // An alias with no open cursor behind it is treated like no alias, and the paged list is used.
  if (db::Cursor* given = alias.isEmpty() ? nullptr : opener->cursor(alias)) {
    ReceiptBrowse w(rowsOf(*given), opener);
    if (w.start()) w.exec();
    return cashinoOf(opener);
  }
  QString err;
  auto pages = receiptBrowsePages(opener->database(), &err);
  // A failed read is only logged; the opener's cCashino comes back unchanged.
  if (!pages) {
    qWarning("lookcashibrs: %s", qPrintable(err));
    return cashinoOf(opener);
  }
  ReceiptBrowse w(std::move(pages), opener);
  if (w.start()) w.exec();
  return cashinoOf(opener);
}

}  // namespace sp::receivables
