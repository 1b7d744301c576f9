/*
 * Evaluates arithmetic formulas over exact decimals by recursive descent, and converts the values
 * exchanged with the formula window to and from fixed-position text. Within the parser, expression
 * calls term, term calls factor, and factor calls expression again for a bracket; they share one
 * read position, and an empty optional at any level ends the whole evaluation. The texts are cut
 * by Big5 position, so toText and fromText of each struct must keep the same order and widths.
 */
#include "masters/goods/grossweight.h"

#include <cmath>

#include "platform/text/big5.h"

namespace sp::masters {

using db::Decimal;

namespace {

constexpr int kWorkDecimals = 10;
constexpr int kMaxIntegerDigits = 15;
const Decimal kLimit = Decimal::fromScaled(static_cast<__int128>(1000000000000000LL), 0);  // 10^15

// Recursive descent over the formula; every value kept below 10^15 at 10 decimals, so that no
// product or quotient of two of them leaves the decimal's 128 bits.
class Parser {
 public:
  // Keeps only a reference, so the string must outlive the parser; evaluateFormula holds it in a
  // local.
  explicit Parser(const QString& s) : s_(s) {}

  std::optional<Decimal> run() {
    auto v = expression();
    skipBlanks();
    // Text left over is an error: "2 3" yields 2 and stops before the 3, so it has no value.
    if (!v || pos_ != s_.size()) return std::nullopt;
    return v;
  }

 private:
  void skipBlanks() {
    while (pos_ < s_.size() && (s_[pos_] == QLatin1Char(' ') || s_[pos_] == QLatin1Char('\t'))) ++pos_;
  }
  bool take(char c) {
    skipBlanks();
    if (pos_ < s_.size() && s_[pos_] == QLatin1Char(c)) {
      ++pos_;
      return true;
    }
    return false;
  }
  // Rounds first and compares afterwards, so a value that rounds up to 10^15 is refused as well.
  static std::optional<Decimal> bounded(const Decimal& v) {
    const Decimal r = v.rounded(kWorkDecimals);
    if (r.abs() >= kLimit) return std::nullopt;
    return r;
  }
  // A rough check in double before the exact operation. Its bound is twice kLimit, so the
  // imprecision of double cannot refuse a result that bounded would accept.
  static bool tooLarge(double approx) { return !std::isfinite(approx) || std::fabs(approx) >= 2e15; }

  std::optional<Decimal> expression() {
    auto v = term();
    // The loop makes the operators left-associative: 10-4-3 is first 6, then 3.
    while (v) {
      if (take('+')) {
        auto r = term();
        if (!r) return std::nullopt;
        v = bounded(*v + *r);
      } else if (take('-')) {
        auto r = term();
        if (!r) return std::nullopt;
        v = bounded(*v - *r);
      } else {
        break;
      }
    }
    return v;
  }

  std::optional<Decimal> term() {
    auto v = factor();
    while (v) {
      if (take('*')) {
        auto r = factor();
        if (!r || tooLarge(v->toDouble() * r->toDouble())) return std::nullopt;
        v = bounded(*v * *r);
      } else if (take('/')) {
        auto r = factor();
        // The zero test must stand before the division. Quotients are cut to 10 decimals, so 1/3*3
        // gives 0.9999999999, which the caller's rounding to 4 decimals turns into 1.0000.
        if (!r || r->isZero() || tooLarge(v->toDouble() / r->toDouble())) return std::nullopt;
        v = bounded(v->divided(*r, kWorkDecimals));
      } else {
        break;
      }
    }
    return v;
  }

  std::optional<Decimal> factor() {
    if (++depth_ > 200) return std::nullopt;  // "-(-(-(..." cannot exhaust the stack
    std::optional<Decimal> v;
    // A sign applies to the next factor only, so -2*3 is (-2)*3 and 2*-3 is accepted.
    if (take('-')) {
      v = factor();
      if (v) v = -*v;
    } else if (take('+')) {
      v = factor();
    } else if (take('(')) {
      v = expression();
      if (v && !take(')')) v.reset();
    } else {
      v = number();
    }
    --depth_;
    return v;
  }

  std::optional<Decimal> number() {
    skipBlanks();
    const int start = pos_;
    // Leading zeros and decimals are not counted: 0012.5 has two integer digits.
    int intDigits = 0;
    bool point = false;
    for (; pos_ < s_.size(); ++pos_) {
      const QChar c = s_[pos_];
      if (c == QLatin1Char('.') && !point) point = true;
      else if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
        intDigits += !point && (intDigits > 0 || c != QLatin1Char('0'));
      else break;
    }
    if (intDigits > kMaxIntegerDigits) return std::nullopt;
    auto v = Decimal::parse(s_.mid(start, pos_ - start));  // nothing, or a lone point, is no number
    if (!v) return std::nullopt;
    return bounded(*v);
  }

  const QString& s_;
  int pos_ = 0;
  int depth_ = 0;
};

}  // namespace

std::optional<Decimal> evaluateFormula(const QString& formula) {
  const QString s = formula.trimmed();
  if (s.isEmpty()) return std::nullopt;
  return Parser(s).run();
}

// Pads but does not cut; a longer text would shift the positions after it, so tryFormula refuses
// such values.
QString gwNumberText(const Decimal& v) { return v.toString(4).rightJustified(kGwNumberWidth, QLatin1Char(' ')); }

QString GwPassed::toText() const {
  return text::big5Pad(formula, kGwFormulaWidth) + QString::number(editState % 10) + gwNumberText(unitgw);
}

GwPassed GwPassed::fromText(const QString& t) {
  GwPassed p;
  p.formula = text::rtrim(text::big5Mid(t, 1, kGwFormulaWidth));
  const QString state = text::big5Mid(t, kGwFormulaWidth + 1, 1);
  // A missing or non-digit state becomes 0, which GrossWeightCalc treats as not editable.
  p.editState = state.isEmpty() || !state[0].isDigit() ? 0 : state[0].digitValue();
  p.unitgw = Decimal::fromString(text::big5Mid(t, kGwFormulaWidth + 2, kGwNumberWidth)).rounded(4);
  return p;
}

QString GwAnswer::toText() const {
  if (!confirmed) return QStringLiteral(" ");
  return QStringLiteral("Y") + gwNumberText(unitgw) + text::big5Pad(formula, kGwFormulaWidth);
}

GwAnswer GwAnswer::fromText(const QString& t) {
  GwAnswer a;
  if (!t.startsWith(QLatin1Char('Y'))) return a;
  a.confirmed = true;
  a.unitgw = Decimal::fromString(text::big5Mid(t, 2, kGwNumberWidth)).rounded(4);
  a.formula = text::rtrim(text::big5Mid(t, 2 + kGwNumberWidth, kGwFormulaWidth));
  return a;
}

}  // namespace sp::masters
