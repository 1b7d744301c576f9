/*
 * Reads the current bill line for the panel and puts the edited values back. Both ways of closing
 * the panel find the line by its number, renumber the lines, recompute the totals and make the
 * same row current again. Only apply() writes quantity and price, and it does so before the totals
 * are taken.
 */
#include "pos/rules/qtypanel.h"

#include "platform/db/cursor.h"
#include "platform/text/big5.h"
#include "pos/rules/entrymodes.h"

namespace sp::pos {

namespace {

// Writes to the row the cursor stands on, so the caller positions it first. gamount is recomputed
// only where the lines have that column.
void writeLine(db::Cursor& l, const Decimal& qty, const Decimal& price, int amountDecimals) {
  l.setValue(QStringLiteral("tradeqty"), qty);
  l.setValue(QStringLiteral("saleprice"), price);
  if (l.columnIndex(QStringLiteral("gamount")) >= 0)
    l.setValue(QStringLiteral("gamount"), BillTotals::lineAmount(qty, price, amountDecimals));
}

// The row of the line numbered lineNo, searched from the first; -1 when none.
int rowOfLine(OrderBill& bill, const Decimal& lineNo) {
  // The search moves the cursor: it stays on the row found, or on the last row when none matches.
  db::Cursor& l = bill.lines();
  for (int r = 0; r < l.count(); ++r) {
    l.go(r);
    if (l.num(QStringLiteral("line_no")) == lineNo) return r;
  }
  return -1;
}

}  // namespace

Decimal QtyPanel::total(const Decimal& qty, const Decimal& price, const Decimals& d) {
  return BillTotals::lineAmount(qty, price, d.amount);
}

QString QtyPanel::lineText(const QString& goodName, const Decimal& qty, const Decimals& d) {
  return text::big5Left(goodName.trimmed(), 12) + QStringLiteral("  X ") + qty.toString(d.price).trimmed();
}

std::optional<QtyPanel::Values> QtyPanel::load(OrderBill& bill, const QString& goodName) {
  if (bill.currentRow() < 0) return std::nullopt;
  db::Cursor& l = bill.lines();
  const Decimals d = bill.decimals();
  Values v;
  v.qty = l.num(QStringLiteral("tradeqty"));
  v.price = l.num(QStringLiteral("saleprice"));
  v.total = total(v.qty, v.price, d);
  v.lineNo = l.num(QStringLiteral("line_no"));
  v.lineText = lineText(goodName, v.qty, d);
  return v;
}

Decimal QtyPanel::take(const QString& typed, const Decimal& box, int decimals) {
  // Typing 0 over a box of 3 therefore keeps 3.
  const Decimal n = leadingNumber(typed);
  if (n.isZero() && !box.isZero()) return box.rounded(decimals);
  return n.rounded(decimals);
}

// Lines numbered 1, 3, 4 become 1, 2, 3; only the last two are written and reported through
// lineEdited(). The cursor ends on the last row, so callers set the current line again.
void QtyPanel::renumber(OrderBill& bill) {
  db::Cursor& l = bill.lines();
  for (int r = 0; r < l.count(); ++r) {
    l.go(r);
    const Decimal want(r + 1);
    if (l.num(QStringLiteral("line_no")) == want) continue;
    l.setValue(QStringLiteral("line_no"), want);
    bill.lineEdited(r);
  }
}

bool QtyPanel::apply(OrderBill& bill, const Decimal& lineNo, const Decimal& qty, const Decimal& price) {
  const int row = rowOfLine(bill, lineNo);
  if (row < 0) {
    bill.setCurrentRow(0);
    return false;
  }
  bill.lines().go(row);
  writeLine(bill.lines(), qty, price, bill.decimals().amount);
  bill.lineEdited(row);
  renumber(bill);
  bill.billtotals();
  bill.goLineNo(Decimal(row + 1));  // the line keeps its place, now numbered by it
  return true;
}

bool QtyPanel::settle(OrderBill& bill, const Decimal& lineNo) {
  const int row = rowOfLine(bill, lineNo);
  if (row < 0) {
    bill.setCurrentRow(0);
    return false;
  }
  renumber(bill);
  bill.billtotals();
  bill.goLineNo(Decimal(row + 1));  // the line keeps its place, now numbered by it
  return true;
}

}  // namespace sp::pos
