/*
 * Walks the bill's lines once and adds up amounts and quantities, then derives the tax from the
 * finished sum, not line by line.
 */
#include "pos/rules/billtotals.h"

#include "platform/db/cursor.h"

namespace sp::pos {

namespace {

// Keeps the lines cursor on its row while a pass walks the lines.
class KeepPosition {
 public:
  explicit KeepPosition(db::Cursor& c) : c_(c), pos_(c.position()) {}
  // Without a valid row at the start, the cursor is sent to count(), one past the last row,
  // instead of staying where the walk ended.
  ~KeepPosition() {
    if (pos_ >= 0) c_.go(pos_);
    else c_.go(c_.count());
  }

 private:
  db::Cursor& c_;
  int pos_;
};

}  // namespace

Decimal BillTotals::lineAmount(const Decimal& qty, const Decimal& price, int amountDecimals) {
  return (qty * price).rounded(amountDecimals);
}

Decimal BillTotals::tax(const Decimal& amount, const QString& taxKind, int amountDecimals) {
  if (taxKind.trimmed() != QString::fromUtf8(kTriplicate)) return Decimal(0);
  // The rate is built from text to keep it an exact decimal: 200 gives a tax of 10.
  return (amount * Decimal::fromString(QStringLiteral("0.05"))).rounded(amountDecimals);
}

Totals BillTotals::compute(db::Cursor& lines, const QString& taxKind, const Decimals& d) {
  Totals t;
  KeepPosition keep(lines);
  for (bool ok = lines.first(); ok; ok = lines.next()) {
    const Decimal qty = lines.num(QStringLiteral("tradeqty"));
    // Each line is rounded before it is added, so the sum agrees with the line amounts shown.
    t.amount += lineAmount(qty, lines.num(QStringLiteral("saleprice")), d.amount);
    t.qty += qty.rounded(d.qty);
    ++t.lines;
  }
  t.qty = t.qty.rounded(d.qty);
  t.tax = tax(t.amount, taxKind, d.amount);
  t.total = t.amount + t.tax;
  return t;
}

}  // namespace sp::pos
