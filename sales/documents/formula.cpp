/*
 * Evaluates formula text while parsing it, without building a tree. Precedence comes from the call
 * chain: sum() takes its terms from product(), which takes factors from unary(), which ends in
 * primary(). All of them advance the one position i_, and a nullopt from a deeper level stops the
 * loops above it. A Parser serves a single run, since its position and depth are not reset.
 */
#include "sales/documents/formula.h"
#include "sales/documents/exactvalue.h"

#include <numeric>

#include "forms/framework/screens/rights.h"

namespace sp::sales {

using namespace exact;

using db::Decimal;

namespace {

// Recursive descent over the restricted language; any fault ends in nullopt.
class Parser {
 public:
  // Keeps a reference to the text and the bare pointer to the factors, so both must outlive the
  // parser.
  Parser(const QString& text, const Formula::Factors* factors) : t_(text), factors_(factors) {}

  std::optional<ExactValue> run() {
    skip();
    if (i_ >= t_.size()) return std::nullopt;
    auto v = sum();
    skip();
    // Text left over is a fault too: "2 3" reads 2, stops at the 3 and fails.
    if (!v || i_ != t_.size()) return std::nullopt;
    return v;
  }

 private:
  static constexpr int kMaxDepth = 200;  // nesting of parentheses and signs

  void skip() {
    while (i_ < t_.size() && (t_.at(i_) == QLatin1Char(' ') || t_.at(i_) == QLatin1Char('\t'))) ++i_;
  }
  // Blanks are skipped even when the character does not match; the position otherwise stays put,
  // so callers can try one operator after another.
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
    // Folding into v as it goes makes operators group from the left: 8-3-2 is (8-3)-2 = 3.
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
    // Parentheses come back through here as well, so this one count bounds the whole recursion and
    // protects the stack from long outside text. Failing without lowering depth_ is harmless, as
    // the parse is then over.
    if (++depth_ > kMaxDepth) return std::nullopt;
    std::optional<ExactValue> v;
    // The sign binds tighter than * and /, and may follow an operator, as in 2*-3. There is no
    // unary plus.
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
    // ".5" counts as a number, while a lone "." falls through to name() and fails.
    if (digitAt(i_) || (i_ < t_.size() && t_.at(i_) == QLatin1Char('.') && digitAt(i_ + 1))) return number();
    return name();
  }

  std::optional<ExactValue> number() {
    I128 m = 0;
    // Digits gather in one integer while scale counts those after the point: 12.50 becomes 1250
    // with scale 2. The limit of 30 matches ExactValue::of(), so no typed digit is rounded away.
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
    // Without factors every name is an error. The character after the pair must not continue a
    // word, so "nA*2" passes and "nAB" does not.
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

// ---- Formula ------------------------------------------------------------------------

std::optional<ExactValue> Formula::evaluate(const QString& text, const Factors& factors) {
  return Parser(text, &factors).run();
}

std::optional<ExactValue> Formula::evaluate(const QString& text) { return Parser(text, nullptr).run(); }

// At width 13 with 3 decimals, 123456789.000 just fits, and its negative is one character too
// long.
bool fitsWidth(const Decimal& value, int width, int decimals) { return value.toString(decimals).size() <= width; }

namespace calcparts {

CalcOutcome failed(const char* message) {
  CalcOutcome o;
  o.message = QString::fromUtf8(message);
  return o;
}

bool editableState(QChar c) {
  const std::optional<forms::EditState> s = forms::editStateOf(c.unicode());
  // An empty optional equals neither state, so an unknown character counts as not editable.
  return s == forms::EditState::Add || s == forms::EditState::Edit;
}

}  // namespace calcparts

// ---- `getoqtyw` and `getpricew` -----------------------------------------------------

}  // namespace sp::sales
