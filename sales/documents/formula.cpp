#include "sales/documents/formula.h"

#include <numeric>

#include "forms/framework/rights.h"

namespace sp::sales {

using db::Decimal;

namespace {

using I128 = __int128;

I128 abs128(I128 v) { return v < 0 ? -v : v; }

I128 gcd128(I128 a, I128 b) {
  a = abs128(a);
  b = abs128(b);
  while (b != 0) {
    const I128 t = a % b;
    a = b;
    b = t;
  }
  return a;
}

bool mul(I128 a, I128 b, I128* out) { return !__builtin_mul_overflow(a, b, out); }
bool add(I128 a, I128 b, I128* out) { return !__builtin_add_overflow(a, b, out); }

std::optional<I128> pow10(int n) {
  I128 p = 1;
  for (int i = 0; i < n; ++i)
    if (!mul(p, 10, &p)) return std::nullopt;
  return p;
}

// Recursive descent over the restricted language; any fault ends in nullopt.
class Parser {
 public:
  Parser(const QString& text, const Formula::Factors* factors) : t_(text), factors_(factors) {}

  std::optional<ExactValue> run() {
    skip();
    if (i_ >= t_.size()) return std::nullopt;
    auto v = sum();
    skip();
    if (!v || i_ != t_.size()) return std::nullopt;
    return v;
  }

 private:
  static constexpr int kMaxDepth = 200;  // nesting of parentheses and signs

  void skip() {
    while (i_ < t_.size() && (t_.at(i_) == QLatin1Char(' ') || t_.at(i_) == QLatin1Char('\t'))) ++i_;
  }
  bool eat(char c) {
    skip();
    if (i_ < t_.size() && t_.at(i_) == QLatin1Char(c)) {
      ++i_;
      return true;
    }
    return false;
  }
  bool digitAt(int k) const { return k < t_.size() && t_.at(k) >= QLatin1Char('0') && t_.at(k) <= QLatin1Char('9'); }
  bool letterAt(int k) const {
    if (k >= t_.size()) return false;
    const QChar c = t_.at(k);
    return c.isLetterOrNumber() || c == QLatin1Char('_');
  }

  std::optional<ExactValue> sum() {
    auto v = product();
    while (v) {
      if (eat('+')) {
        auto r = product();
        v = r ? v->plus(*r) : std::nullopt;
      } else if (eat('-')) {
        auto r = product();
        v = r ? v->minus(*r) : std::nullopt;
      } else {
        break;
      }
    }
    return v;
  }

  std::optional<ExactValue> product() {
    auto v = unary();
    while (v) {
      if (eat('*')) {
        auto r = unary();
        v = r ? v->times(*r) : std::nullopt;
      } else if (eat('/')) {
        auto r = unary();
        v = r ? v->dividedBy(*r) : std::nullopt;
      } else {
        break;
      }
    }
    return v;
  }

  std::optional<ExactValue> unary() {
    if (++depth_ > kMaxDepth) return std::nullopt;
    std::optional<ExactValue> v;
    if (eat('-')) {
      v = unary();
      if (v) v = v->negated();
    } else {
      v = primary();
    }
    --depth_;
    return v;
  }

  std::optional<ExactValue> primary() {
    skip();
    if (eat('(')) {
      auto v = sum();
      if (!v || !eat(')')) return std::nullopt;
      return v;
    }
    if (digitAt(i_) || (i_ < t_.size() && t_.at(i_) == QLatin1Char('.') && digitAt(i_ + 1))) return number();
    return name();
  }

  std::optional<ExactValue> number() {
    I128 m = 0;
    int scale = 0;
    for (; digitAt(i_); ++i_)
      if (!mul(m, 10, &m) || !add(m, t_.at(i_).unicode() - '0', &m)) return std::nullopt;
    if (i_ < t_.size() && t_.at(i_) == QLatin1Char('.')) {
      ++i_;
      for (; digitAt(i_); ++i_, ++scale)
        if (scale >= 30 || !mul(m, 10, &m) || !add(m, t_.at(i_).unicode() - '0', &m)) return std::nullopt;
    }
    if (letterAt(i_) || (i_ < t_.size() && t_.at(i_) == QLatin1Char('.'))) return std::nullopt;  // 1e5, 1.2.3
    return ExactValue::of(Decimal::fromScaled(m, scale));
  }

  // nA .. nE, any letter case; a longer word (a function, another field) is unknown.
  std::optional<ExactValue> name() {
    if (!factors_ || i_ + 1 >= t_.size() || letterAt(i_ + 2)) return std::nullopt;
    if (t_.at(i_).toLower() != QLatin1Char('n')) return std::nullopt;
    const char16_t c = t_.at(i_ + 1).toLower().unicode();
    if (c < u'a' || c > u'e') return std::nullopt;
    i_ += 2;
    return ExactValue::of((*factors_)[c - u'a']);
  }

  const QString& t_;
  const Formula::Factors* factors_;
  int i_ = 0;
  int depth_ = 0;
};

}  // namespace

// ---- ExactValue ---------------------------------------------------------------------

std::optional<ExactValue> ExactValue::make(I128 num, I128 den) {
  constexpr I128 kMin = I128(1) << 127;  // has no positive counterpart
  if (den == 0 || num == kMin || den == kMin) return std::nullopt;
  if (den < 0) {
    num = -num;
    den = -den;
  }
  const I128 g = gcd128(num, den);
  ExactValue v;
  v.num_ = g > 1 ? num / g : num;
  v.den_ = g > 1 ? den / g : den;
  return v;
}

ExactValue ExactValue::of(const Decimal& d) {
  // Box and field values carry a few decimals; anything finer than 30 is rounded away.
  constexpr int kMaxScale = 30;
  const Decimal x = d.scale() > kMaxScale ? d.rounded(kMaxScale) : d;
  return make(x.mantissa(), *pow10(x.scale())).value_or(ExactValue());
}

std::optional<ExactValue> ExactValue::plus(const ExactValue& o) const {
  const I128 g = gcd128(den_, o.den_);
  I128 a, b, n, d;
  if (!mul(num_, o.den_ / g, &a) || !mul(o.num_, den_ / g, &b) || !add(a, b, &n) || !mul(den_ / g, o.den_, &d))
    return std::nullopt;
  return make(n, d);
}

std::optional<ExactValue> ExactValue::minus(const ExactValue& o) const { return plus(o.negated()); }

std::optional<ExactValue> ExactValue::times(const ExactValue& o) const {
  // Cross-cancel first so products stay small.
  const I128 g1 = std::max<I128>(gcd128(num_, o.den_), 1), g2 = std::max<I128>(gcd128(o.num_, den_), 1);
  I128 n, d;
  if (!mul(num_ / g1, o.num_ / g2, &n) || !mul(den_ / g2, o.den_ / g1, &d)) return std::nullopt;
  return make(n, d);
}

std::optional<ExactValue> ExactValue::dividedBy(const ExactValue& o) const {
  if (o.num_ == 0) return std::nullopt;
  ExactValue inv;
  inv.num_ = o.den_;
  inv.den_ = o.num_;
  if (inv.den_ < 0) inv.num_ = -inv.num_, inv.den_ = -inv.den_;
  return times(inv);
}

ExactValue ExactValue::negated() const {
  ExactValue v = *this;
  v.num_ = -v.num_;
  return v;
}

std::optional<Decimal> ExactValue::rounded(int decimals) const {
  const auto p = pow10(decimals);
  I128 scaled;
  if (!p || !mul(abs128(num_), *p, &scaled)) return std::nullopt;
  I128 q = scaled / den_;
  const I128 r = scaled % den_;
  if (r >= den_ - r) ++q;  // half away from zero
  return Decimal::fromScaled(num_ < 0 ? -q : q, decimals);
}

// ---- Formula ------------------------------------------------------------------------

std::optional<ExactValue> Formula::evaluate(const QString& text, const Factors& factors) {
  return Parser(text, &factors).run();
}

std::optional<ExactValue> Formula::evaluate(const QString& text) { return Parser(text, nullptr).run(); }

bool fitsWidth(const Decimal& value, int width, int decimals) { return value.toString(decimals).size() <= width; }

namespace {

constexpr int kQtyField = 13, kQtyFieldDec = 3;      // `tradeqty`, `pqty1` N(13,3)
constexpr int kPriceField = 14, kPriceFieldDec = 4;  // `saleprice` N(14,4)
constexpr int kCoefField = 11, kCoefFieldDec = 5;    // `pquan1` N(11,5)
constexpr int kRowSlot = 10, kRowSlotDec = 4;        // the row list's numbers

CalcOutcome failed(const char* message) {
  CalcOutcome o;
  o.message = QString::fromUtf8(message);
  return o;
}

bool editableState(QChar c) {
  const std::optional<forms::EditState> s = forms::editStateOf(c.unicode());
  return s == forms::EditState::Add || s == forms::EditState::Edit;
}

}  // namespace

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

Decimal ThreeUnitCalculator::compute() const {
  return (values.pqty1 * values.pquan1 + values.pqty2 * values.pquan2 + values.pqty4).rounded(qtyDec_);
}

CalcOutcome ThreeUnitCalculator::tryIt() {
  const Decimal q = compute();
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

// ---- `getoqtyw` and `getpricew` -----------------------------------------------------

namespace {

FormulaCalculator::Box box(const frame::setting::Factor& f, int index, const Decimal& value) {
  static const char* const kLabels[] = {"(nA)", "(nB)", "(nC)", "(nD)", "(nE)"};
  FormulaCalculator::Box b;
  b.name = f.name;
  b.label = QLatin1String(kLabels[index]);
  b.decimals = f.decimals;
  b.width = index <= nB ? 10 : 13;
  b.shown = !f.name.trimmed().isEmpty();
  b.value = b.shown ? value.rounded(b.decimals) : Decimal(1);
  return b;
}

}  // namespace

FormulaCalculator FormulaCalculator::quantity(const QString& request, const frame::setting::FactorBlock& block,
                                              int qtyDecimals) {
  FormulaCalculator c;
  const CalcTexts::QuantityRequest r = CalcTexts::readQuantityRequest(request);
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
    if (!q || !fitsWidth(*q, kQtyField, kQtyFieldDec)) return failed(kFormulaError);
    o.value = *q;
  } else {
    // The price multiplies the exact value; only the results are rounded.
    const auto shown = v->rounded(priceDec_);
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
  if (o.ok) {
    result = o.value;
    converted = o.converted;
  }
  return o;
}

CalcOutcome FormulaCalculator::ok() {
  if (!editable_) return {};  // only cancel is enabled
  CalcOutcome o = tryIt();
  if (!o.ok) return o;
  FactorDecimals dec{};
  Formula::Factors f = factors();
  for (int i = 0; i < 5; ++i) dec[i] = boxes[i].decimals;
  const LineFactors line = LineFactors::fromFactorOrder(f);
  o.answer = kind_ == Kind::Quantity ? CalcTexts::formulaAnswer({o.value, line}, qtyDec_, dec)
                                     : CalcTexts::priceAnswer({o.converted, line}, priceDec_, dec);
  return o;
}

// ---- `getoqtyf` ---------------------------------------------------------------------

RowsCalculator::RowsCalculator(const QString& rem1, const Decimal& pquan1, const Decimal& tradeqty,
                               const Decimal& pqty1, int qtyDecimals)
    : coefficient(pquan1), quantity(tradeqty), detail(pqty1), qtyDec_(qtyDecimals) {
  if (rem1.trimmed().isEmpty()) return;
  for (const CalcTexts::Row& r : CalcTexts::readRowList(rem1)) {
    Row row{r.length, r.pieces, r.op, {}};
    row.subtotal = subtotalOf(row);
    rows.append(row);
  }
}

Decimal RowsCalculator::subtotalOf(const Row& r) const { return (r.length * r.pieces).rounded(qtyDec_); }

Decimal RowsCalculator::detailOf(const QList<Row>& list) const {
  Decimal sum;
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
