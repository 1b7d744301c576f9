/*
 * Builds and reads the fixed-width texts that carry requests and answers of the quantity and price
 * calculators, and chooses the calculator from the settings. Writers join padded slots and readers
 * cut them out again at positions counted from 1, so a changed width must be followed in the
 * positions of the matching reader. An answer counts only if it begins with Y; any other text
 * reads as no answer. The row list works differently and separates its rows with # marks.
 */
#include "sales/documents/calctexts.h"

namespace sp::sales {

using db::Decimal;

namespace {

constexpr int kGoodno = 20;
constexpr int kQtySlot = 13;
constexpr int kFactorSlot = 10;
constexpr int kUnit = 4;
constexpr int kPriceSlot = 14;
constexpr int kRowNumber = 10;
constexpr int kRowOp = 4;
constexpr int kThreeUnitFactorDec = 4;
constexpr int kThreeUnitQtyDec = 3;
constexpr int kFixedDec = 4;  // the discount answer and the row list

// The goods code fills 1 to 20. The factors take three slots of 13 and two of 10, 59 characters in
// all, so they end at 79 and the next slot starts at 80.
constexpr int kRequestFactors = 21;  // pqty1 .. pquan2 from here in both requests

QString factorSlots(const LineFactors& f, const FactorDecimals& dec) {
  // The decimals are picked by index name and not by slot position: the first slot uses nC and the
  // fourth uses nA.
  return CalcTexts::slot(f.pqty1, kQtySlot, dec[nC]) + CalcTexts::slot(f.pqty2, kQtySlot, dec[nD]) +
         CalcTexts::slot(f.pqty4, kQtySlot, dec[nE]) + CalcTexts::slot(f.pquan1, kFactorSlot, dec[nA]) +
         CalcTexts::slot(f.pquan2, kFactorSlot, dec[nB]);
}

// The five factors read from consecutive slots starting at `pos`: 13, 13, 13, 10, 10.
LineFactors readFactors(const QString& t, int pos) {
  LineFactors f;
  // From position 21 the five slots start at 21, 34, 47, 60 and 70.
  f.pqty1 = CalcTexts::number(t, pos, kQtySlot);
  f.pqty2 = CalcTexts::number(t, pos + 13, kQtySlot);
  f.pqty4 = CalcTexts::number(t, pos + 26, kQtySlot);
  f.pquan1 = CalcTexts::number(t, pos + 39, kFactorSlot);
  f.pquan2 = CalcTexts::number(t, pos + 49, kFactorSlot);
  return f;
}

// Only the first character is tested, so an empty text or a small y is not an acceptance.
bool accepted(const QString& text) { return text.startsWith(QLatin1Char('Y')); }

// Positions outside the text give a blank, so a request that is too short reads with a blank edit
// state.
QChar charAt(const QString& t, int pos) { return pos >= 1 && pos <= t.size() ? t.at(pos - 1) : QLatin1Char(' '); }

}  // namespace

QuantityCalculatorChoice chooseQuantityCalculator(frame::setting::QuantityCalc qtycalc,
                                                  frame::setting::PriceCalc pricecalc) {
  using Quantity = frame::setting::QuantityCalc;
  // Tested first because the row calculator is allowed with every price formula; the BarsQuantity
  // refusal below concerns the other two.
  if (qtycalc == Quantity::Rows) return {QuantityCalculator::Rows, {}};
  if (pricecalc == frame::setting::PriceCalc::BarsQuantity)
    return {std::nullopt, QString::fromUtf8(kPriceFormulaBarsQtyCalc)};
  return {qtycalc == Quantity::ThreeUnit ? QuantityCalculator::ThreeUnit : QuantityCalculator::Formula, {}};
}

QuantityCalculatorChoice chooseQuantityCalculator(const frame::Globals& g) {
  return chooseQuantityCalculator(frame::setting::quantityCalc(g), frame::setting::priceCalc(g));
}

PriceCalculator choosePriceCalculator(frame::setting::PriceCalc pricecalc) {
  return pricecalc == frame::setting::PriceCalc::Discount ? PriceCalculator::Discount : PriceCalculator::Formula;
}

PriceCalculator choosePriceCalculator(const frame::Globals& g) {
  return choosePriceCalculator(frame::setting::priceCalc(g));
}

FactorDecimals factorDecimals(const frame::setting::FactorBlock& block) {
  FactorDecimals d{};
  for (int i = 0; i < 5; ++i) d[i] = block.factors[i].decimals;
  return d;
}

// Gives up decimals one by one until the number fits, each time from the full value. In a width of
// 10, 1234567.8912 at four decimals needs 12 characters and comes out as 1234567.89. A number too
// wide even without decimals turns into asterisks, which value reads as 0.
QString CalcTexts::slot(const Decimal& value, int width, int decimals) {
  int dec = std::max(0, decimals);
  QString s = value.toString(dec);
  while (s.size() > width && dec > 0) s = value.toString(--dec);
  if (s.size() > width) return QString(width, QLatin1Char('*'));  // keeps every later slot in place
  return s.rightJustified(width, QLatin1Char(' '));
}

// Cuts or pads on the right, counting QString characters and not Big5 bytes.
QString CalcTexts::field(const QString& text, int width) {
  return text.left(width).leftJustified(width, QLatin1Char(' '));
}

// A start outside the text gives an empty string, and a slot that runs past the end comes back
// shorter. Padding blanks are kept.
QString CalcTexts::slice(const QString& text, int pos, int width) {
  if (pos < 1 || pos > text.size()) return QString();
  return text.mid(pos - 1, width);
}

// Reads a number from the front and stops at the first character that does not fit, without
// reporting an error: -12.50 followed by letters gives -12.5, 1,234 gives 1, and a text without
// digits gives 0.
Decimal CalcTexts::value(const QString& text) {
  int i = 0;
  const int n = text.size();
  auto digit = [&](int k) { return k < n && text.at(k) >= QLatin1Char('0') && text.at(k) <= QLatin1Char('9'); };
  while (i < n && text.at(i) == QLatin1Char(' ')) ++i;
  bool neg = false;
  if (i < n && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+')))
    neg = text.at(i++) == QLatin1Char('-');
  // A 128-bit integer holds any number of 36 digits, so the mantissa cannot overflow under the
  // limit below.
  __int128 m = 0;
  int scale = 0, digits = 0;
  constexpr int kMaxDigits = 36;  // far beyond any slot; keeps the mantissa in range
  for (; digit(i); ++i)
    if (digits < kMaxDigits) m = m * 10 + (text.at(i).unicode() - '0'), ++digits;
  if (i < n && text.at(i) == QLatin1Char('.'))
    for (++i; digit(i); ++i)
      if (digits < kMaxDigits) m = m * 10 + (text.at(i).unicode() - '0'), ++digits, ++scale;
  // For 12.50 the mantissa is 1250 and the scale 2, so the value is exact with no floating point
  // involved.
  return Decimal::fromScaled(neg ? -m : m, scale);
}

Decimal CalcTexts::number(const QString& text, int pos, int width) { return value(slice(text, pos, width)); }

// ---- quantity request ---------------------------------------------------------------

QString CalcTexts::threeUnitRequest(const QuantityRequest& r, int qtyDecimals) {
  const FactorDecimals dec{kThreeUnitFactorDec, kThreeUnitFactorDec, qtyDecimals, qtyDecimals, qtyDecimals};
  // The units start at 80, 84 and 88, the quantity fills 92 to 104 and the edit state stands at
  // 105. The reader looks for that state at kQuantityRequestLength, so the constant has to agree
  // with this sum.
  return field(r.goodno, kGoodno) + factorSlots(r.factors, dec) + field(r.punit1, kUnit) + field(r.punit2, kUnit) +
         field(r.unit, kUnit) + slot(r.tradeqty, kQtySlot, qtyDecimals) + QString(r.editState);
}

QString CalcTexts::formulaRequest(const QuantityRequest& r, const FactorDecimals& dec) {
  // The 25 blanks stand in for the units and the quantity. They keep the edit state at the same
  // place as in the three-unit request, so one reader serves both, finding blank units and a
  // quantity of 0.
  return field(r.goodno, kGoodno) + factorSlots(r.factors, dec) + QString(3 * kUnit + kQtySlot, QLatin1Char(' ')) +
         QString(r.editState);
}

CalcTexts::QuantityRequest CalcTexts::readQuantityRequest(const QString& t) {
  QuantityRequest r;
  r.goodno = slice(t, 1, kGoodno);
  r.factors = readFactors(t, kRequestFactors);
  r.punit1 = slice(t, 80, kUnit);
  r.punit2 = slice(t, 84, kUnit);
  r.unit = slice(t, 88, kUnit);
  r.tradeqty = number(t, 92, kQtySlot);
  r.editState = charAt(t, kQuantityRequestLength);
  return r;
}

// ---- quantity answer ----------------------------------------------------------------

QString CalcTexts::threeUnitAnswer(const QuantityAnswer& a) {
  const FactorDecimals dec{kThreeUnitFactorDec, kThreeUnitFactorDec, kThreeUnitQtyDec, kThreeUnitQtyDec,
                           kThreeUnitQtyDec};
  // The Y takes position 1 and the quantity 2 to 14, so the factors start at 15, where
  // readQuantityAnswer looks for them.
  return QStringLiteral("Y") + slot(a.quantity, kQtySlot, kThreeUnitQtyDec) + factorSlots(a.factors, dec);
}

QString CalcTexts::formulaAnswer(const QuantityAnswer& a, int qtyDecimals, const FactorDecimals& dec) {
  return QStringLiteral("Y") + slot(a.quantity, kQtySlot, qtyDecimals) + factorSlots(a.factors, dec);
}

std::optional<CalcTexts::QuantityAnswer> CalcTexts::readQuantityAnswer(const QString& t) {
  if (!accepted(t)) return std::nullopt;
  return QuantityAnswer{number(t, 2, kQtySlot), readFactors(t, 15)};
}

// ---- price request and answer -------------------------------------------------------

QString CalcTexts::priceRequest(const PriceRequest& r, const FactorDecimals& dec, int priceDecimals) {
  // The list price fills 80 to 93 and the edit state follows at 94, the place readPriceRequest
  // takes from kPriceRequestLength.
  return field(r.goodno, kGoodno) + factorSlots(r.factors, dec) + slot(r.listPrice, kPriceSlot, priceDecimals) +
         QString(r.editState);
}

CalcTexts::PriceRequest CalcTexts::readPriceRequest(const QString& t) {
  PriceRequest r;
  r.goodno = slice(t, 1, kGoodno);
  r.factors = readFactors(t, kRequestFactors);
  r.listPrice = number(t, 80, kPriceSlot);
  r.editState = charAt(t, kPriceRequestLength);
  return r;
}

QString CalcTexts::priceAnswer(const PriceAnswer& a, int priceDecimals, const FactorDecimals& dec) {
  // The price slot is one character wider than the quantity slot, so the factors start at 16 here
  // and not at 15.
  return QStringLiteral("Y") + slot(a.price, kPriceSlot, priceDecimals) + factorSlots(a.factors, dec);
}

std::optional<CalcTexts::PriceAnswer> CalcTexts::readPriceAnswer(const QString& t) {
  if (!accepted(t)) return std::nullopt;
  return PriceAnswer{number(t, 2, kPriceSlot), readFactors(t, 16)};
}

// ---- discount answer ----------------------------------------------------------------

QString CalcTexts::discountAnswer(const DiscountAnswer& a) {
  // Both numbers start with four decimals whatever the settings say; the price fills 2 to 15 and
  // the rate 16 to 25.
  return QStringLiteral("Y") + slot(a.price, kPriceSlot, kFixedDec) + slot(a.rate, kFactorSlot, kFixedDec);
}

std::optional<CalcTexts::DiscountAnswer> CalcTexts::readDiscountAnswer(const QString& t) {
  if (!accepted(t)) return std::nullopt;
  return DiscountAnswer{number(t, 2, kPriceSlot), number(t, 16, kFactorSlot)};
}

// ---- row list -----------------------------------------------------------------------

QString CalcTexts::rowList(const QList<Row>& rows) {
  // No rows give an empty text and not a lone mark.
  if (rows.isEmpty()) return QString();
  // Each mark closes one row and opens the next. A row is 24 characters plus its mark, so two rows
  // make 51 characters.
  QString s = QStringLiteral("#");
  for (const Row& r : rows)
    s += slot(r.length, kRowNumber, kFixedDec) + slot(r.pieces, kRowNumber, kFixedDec) + field(r.op, kRowOp) +
         QLatin1Char('#');
  return s;
}

// Takes what stands between two neighbouring marks as a row, so an op must not contain # itself.
// Text before the first mark is ignored.
QList<CalcTexts::Row> CalcTexts::readRowList(const QString& text) {
  QList<Row> rows;
  int from = text.indexOf(QLatin1Char('#'));
  while (from >= 0) {
    const int next = text.indexOf(QLatin1Char('#'), from + 1);
    // A last row without its closing mark is left out.
    if (next < 0) break;
    const QString row = text.mid(from + 1, next - from - 1);
    rows.append({number(row, 1, kRowNumber), number(row, 11, kRowNumber), slice(row, 21, kRowOp).trimmed()});
    from = next;
  }
  return rows;
}

}  // namespace sp::sales
