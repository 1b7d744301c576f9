/*
 * Fills the calculator's boxes from a request text and turns them back into a quantity and an
 * answer text. The constructor reads and rounds the request, compute() totals the boxes, and
 * tryIt() keeps that total as the result; ok() goes through tryIt() and adds the answer.
 */
#include "sales/documents/threeunitcalculator.h"
#include "sales/documents/formula.h"

#include <numeric>

namespace sp::sales {

using namespace calcparts;

using db::Decimal;
using I128 = __int128;

// ---- `getoqty` ----------------------------------------------------------------------

ThreeUnitCalculator::ThreeUnitCalculator(const QString& request, int qtyDecimals) : qtyDec_(qtyDecimals) {
  const CalcTexts::QuantityRequest r = CalcTexts::readQuantityRequest(request);
  values = r.factors;
  values.pqty1 = values.pqty1.rounded(qtyDec_);
  values.pqty2 = values.pqty2.rounded(qtyDec_);
  values.pqty4 = values.pqty4.rounded(qtyDec_);
  units[0] = r.punit1;
  units[1] = r.punit2;
  units[2] = r.unit;
  result = r.tradeqty.rounded(qtyDec_);
  goodno = r.goodno;
  editable_ = editableState(r.editState);
}

// With factors 12 and 6, 2 large, 1 middle and 3 small give 24 + 6 + 3 = 33.
Decimal ThreeUnitCalculator::compute() const {
  return (values.pqty1 * values.pquan1 + values.pqty2 * values.pquan2 + values.pqty4).rounded(qtyDec_);
}

CalcOutcome ThreeUnitCalculator::tryIt() {
  const Decimal q = compute();
  // A total too wide for the field leaves result unchanged.
  if (!fitsWidth(q, kQtyField, kQtyFieldDec)) return failed(kFormulaError);
  result = q;
  CalcOutcome o;
  o.ok = true;
  o.value = q;
  return o;
}

CalcOutcome ThreeUnitCalculator::ok() {
  if (!editable_) return {};  // only cancel is enabled
  CalcOutcome o = tryIt();
  if (o.ok) o.answer = CalcTexts::threeUnitAnswer({o.value, values});
  return o;
}

}  // namespace sp::sales
