/*
 * Works out a line's shipped quantity from rows of length times pieces joined by operators. Each
 * row keeps a rounded subtotal that the setters refresh; expression() joins the subtotals, value()
 * evaluates them, and tryIt() multiplies by the coefficient. ok() does the same on a copy without
 * the zero-length rows and hands back the result.
 */
#include "sales/documents/rowscalculator.h"
#include "sales/documents/exactvalue.h"
#include "sales/documents/formula.h"

#include <numeric>

namespace sp::sales {

using namespace calcparts;

using db::Decimal;
using I128 = __int128;

// ---- `getoqtyf` ---------------------------------------------------------------------

RowsCalculator::RowsCalculator(const QString& rem1, const Decimal& pquan1, const Decimal& tradeqty,
                               const Decimal& pqty1, int qtyDecimals)
    : coefficient(pquan1), quantity(tradeqty), detail(pqty1), qtyDec_(qtyDecimals) {
  // With no stored rows the quantity and detail stay as the line had them until tryIt() runs.
  // Subtotals are worked out afresh from length and pieces.
  if (rem1.trimmed().isEmpty()) return;
  for (const CalcTexts::Row& r : CalcTexts::readRowList(rem1)) {
    Row row{r.length, r.pieces, r.op, {}};
    row.subtotal = subtotalOf(row);
    rows.append(row);
  }
}

// With 0 decimals, 1.2 long times 3 pieces is 3.6 and gives a subtotal of 4, which is what the
// expression uses.
Decimal RowsCalculator::subtotalOf(const Row& r) const { return (r.length * r.pieces).rounded(qtyDec_); }

Decimal RowsCalculator::detailOf(const QList<Row>& list) const {
  Decimal sum;
  // Rounded row by row before adding: two rows of 1.4 pieces at 0 decimals give 2, not 3.
  for (const Row& r : list) sum += r.pieces.rounded(qtyDec_);
  return sum;
}

void RowsCalculator::addRow() { rows.append(Row{}); }

void RowsCalculator::deleteRow(int i) {
  if (i >= 0 && i < rows.size()) rows.removeAt(i);
}

void RowsCalculator::setLength(int i, const Decimal& v) {
  if (i < 0 || i >= rows.size()) return;
  rows[i].length = v;
  rows[i].subtotal = subtotalOf(rows[i]);
}

void RowsCalculator::setPieces(int i, const Decimal& v) {
  if (i < 0 || i >= rows.size()) return;
  rows[i].pieces = v;
  rows[i].subtotal = subtotalOf(rows[i]);
}

void RowsCalculator::setOp(int i, const QString& op) {
  if (i >= 0 && i < rows.size()) rows[i].op = op.left(4);
}

void RowsCalculator::enterOp(int i) {
  if (i >= 0 && i < rows.size() && rows[i].op.trimmed().isEmpty()) rows[i].op = defaultOp.left(4);
}

QString RowsCalculator::expression() const {
  QString e;
  for (const Row& r : rows) {
    e += CalcTexts::slot(r.subtotal, kRowSlot, kRowSlotDec);
    if (!r.op.trimmed().isEmpty()) e += CalcTexts::field(r.op, 4);
  }
  return e;
}

ExactValue RowsCalculator::value() const { return Formula::evaluate(expression().trimmed()).value_or(ExactValue()); }

CalcOutcome RowsCalculator::tryIt() {
  const auto v = value().times(coefficient);
  const auto q = v ? v->rounded(qtyDec_) : std::nullopt;
  const Decimal d = detailOf(rows);
  // Both figures are checked before either is stored, so a failed try leaves quantity and detail
  // unchanged.
  if (!q || !fitsWidth(*q, kQtyField, kQtyFieldDec) || !fitsWidth(d, kQtyField, kQtyFieldDec))
    return failed(kFormulaError);
  quantity = *q;
  detail = d;
  CalcOutcome o;
  o.ok = true;
  o.value = quantity;
  o.detail = detail;
  return o;
}

CalcOutcome RowsCalculator::ok(Result* result) {
  QList<Row> kept;
  for (const Row& r : rows)
    if (!r.length.isZero()) kept.append(r);
  for (const Row& r : kept)
    if (!fitsWidth(r.length, kRowSlot, kRowSlotDec) || !fitsWidth(r.pieces, kRowSlot, kRowSlotDec))
      return failed(kRowTooWide);
  if (!fitsWidth(coefficient, kCoefField, kCoefFieldDec)) return failed(kFormulaError);
  // The copy replaces this object only after tryIt() succeeds, which keeps the zero-length rows on
  // screen when the answer is refused.
  RowsCalculator after = *this;
  after.rows = kept;
  CalcOutcome o = after.tryIt();
  if (!o.ok) return o;
  *this = after;
  QList<CalcTexts::Row> list;
  for (const Row& r : rows) list.append({r.length, r.pieces, r.op});
  if (result) *result = Result{true, quantity, coefficient, detail, CalcTexts::rowList(list)};
  return o;
}

}  // namespace sp::sales
