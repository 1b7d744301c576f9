/*
 * Holds each value as a reduced numerator over a positive denominator. Sums and products check
 * every 128-bit step and pass their result through make(), which restores that form, so the other
 * methods can rely on it. Subtraction and division are rewritten as plus() and times().
 */
#include "sales/documents/exactvalue.h"

#include <numeric>

namespace sp::sales {

using namespace exact;

using db::Decimal;
using I128 = __int128;

namespace {

// Gives the absolute value of one argument when the other is 0, so 0/7 reduces to 0/1.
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

// 10^38 is the largest power that fits; a larger n gives nullopt.
std::optional<I128> pow10(int n) {
  I128 p = 1;
  for (int i = 0; i < n; ++i)
    if (!mul(p, 10, &p)) return std::nullopt;
  return p;
}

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
  // The scale is at most 30 here, so the power fits and can be dereferenced unchecked.
  return make(x.mantissa(), *pow10(x.scale())).value_or(ExactValue());
}

std::optional<ExactValue> ExactValue::plus(const ExactValue& o) const {
  // Dividing by the common factor first keeps the terms small: 1/6 + 1/4 has g = 2 and becomes (2
  // + 3) / 12.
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
  // The swapped parts are already reduced, so only the sign must move: the inverse of -2/3 is
  // -3/2.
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
  // Compares r with the rest of the denominator because doubling r could overflow. 1/8 at two
  // decimals gives q = 12 and r = 4 of 8, so 0.13.
  if (r >= den_ - r) ++q;  // half away from zero
  return Decimal::fromScaled(num_ < 0 ? -q : q, decimals);
}

}  // namespace sp::sales
