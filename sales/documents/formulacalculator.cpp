/*
 * Runs the formula dialog's rules without a window. quantity() and price() read a request into the
 * same five boxes, and the kind they set decides how compute() rounds and checks the result.
 * tryIt() stores a good result in the public fields, and ok() goes through tryIt() again before
 * writing the answer, so an edited box can't leave an outdated result in it.
 */
#include "sales/documents/formulacalculator.h"
#include "sales/documents/formula.h"

#include <numeric>

namespace sp::sales {

using namespace calcparts;

using db::Decimal;
using I128 = __int128;

namespace {

FormulaCalculator::Box box(const frame::setting::Factor& f, int index, const Decimal& value) {
  static const char* const kLabels[] = {"(nA)", "(nB)", "(nC)", "(nD)", "(nE)"};
  FormulaCalculator::Box b;
  b.name = f.name;
  b.label = QLatin1String(kLabels[index]);
  b.decimals = f.decimals;
  b.width = index <= nB ? 10 : 13;
  b.shown = !f.name.trimmed().isEmpty();
  // A hidden factor of 1 drops out of a product: with nC hidden, nA*nB*nC equals nA*nB.
  b.value = b.shown ? value.rounded(b.decimals) : Decimal(1);
  return b;
}

}  // namespace

FormulaCalculator FormulaCalculator::quantity(const QString& request, const frame::setting::FactorBlock& block,
                                              int qtyDecimals) {
  FormulaCalculator c;
  const CalcTexts::QuantityRequest r = CalcTexts::readQuantityRequest(request);
  // The values must be in the same nA to nE order as block.factors, because the loop pairs them by
  // index.
  const auto values = r.factors.inFactorOrder();
  for (int i = 0; i < 5; ++i) c.boxes[i] = box(block.factors[i], i, values[i]);
  c.formula = block.formula;
  c.kind_ = Kind::Quantity;
  c.qtyDec_ = qtyDecimals;
  c.editable_ = editableState(r.editState);
  return c;
}

FormulaCalculator FormulaCalculator::price(const QString& request, const frame::setting::FactorBlock& block,
                                           int qtyDecimals, int priceDecimals) {
  FormulaCalculator c;
  const CalcTexts::PriceRequest r = CalcTexts::readPriceRequest(request);
  const auto values = r.factors.inFactorOrder();
  for (int i = 0; i < 5; ++i) c.boxes[i] = box(block.factors[i], i, values[i]);
  c.formula = block.formula;
  c.listPrice = r.listPrice.rounded(priceDecimals);
  c.kind_ = Kind::Price;
  c.qtyDec_ = qtyDecimals;
  c.priceDec_ = priceDecimals;
  c.editable_ = editableState(r.editState);
  return c;
}

void FormulaCalculator::setValue(int factor, const Decimal& v) {
  // An index outside the five boxes is ignored.
  if (factor < 0 || factor >= 5) return;
  boxes[factor].value = v.rounded(boxes[factor].decimals);
}

Formula::Factors FormulaCalculator::factors() const {
  Formula::Factors f;
  for (int i = 0; i < 5; ++i) f[i] = boxes[i].value;
  return f;
}

CalcOutcome FormulaCalculator::compute() const {
  const auto v = Formula::evaluate(formula.trimmed(), factors());
  if (!v) return failed(kFormulaError);
  CalcOutcome o;
  if (kind_ == Kind::Quantity) {
    const auto q = v->rounded(qtyDec_);
    // The width is tested with the field's three decimals, whatever qtyDec_ is: 1234567890 would
    // be written 1234567890.000, 14 characters for 13 places, and is refused.
    if (!q || !fitsWidth(*q, kQtyField, kQtyFieldDec)) return failed(kFormulaError);
    o.value = *q;
  } else {
    // The price multiplies the exact value; only the results are rounded.
    const auto shown = v->rounded(priceDec_);
    // With formula 1/3, list price 300 and two decimals, the result box shows 0.33 but the price
    // is 100.00, not 99.00.
    const auto p = v->times(listPrice);
    const auto price = p ? p->rounded(priceDec_) : std::nullopt;
    if (!shown || !price || !fitsWidth(*price, kPriceField, kPriceFieldDec)) return failed(kFormulaError);
    o.value = *shown;
    o.converted = *price;
  }
  o.ok = true;
  return o;
}

CalcOutcome FormulaCalculator::tryIt() {
  CalcOutcome o = compute();
  // After a fault the earlier results stay in the boxes.
  if (o.ok) {
    result = o.value;
    converted = o.converted;
  }
  return o;
}

CalcOutcome FormulaCalculator::ok() {
  // This outcome has ok false and an empty message, which sets it apart from a formula error.
  if (!editable_) return {};  // only cancel is enabled
  CalcOutcome o = tryIt();
  if (!o.ok) return o;
  FactorDecimals dec{};
  Formula::Factors f = factors();
  for (int i = 0; i < 5; ++i) dec[i] = boxes[i].decimals;
  const LineFactors line = LineFactors::fromFactorOrder(f);
  // The quantity answer carries the formula value, the price answer the converted price. Each
  // factor is passed with its own box's decimals.
  o.answer = kind_ == Kind::Quantity ? CalcTexts::formulaAnswer({o.value, line}, qtyDec_, dec)
                                     : CalcTexts::priceAnswer({o.converted, line}, priceDec_, dec);
  return o;
}

}  // namespace sp::sales
