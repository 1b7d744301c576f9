#include "platform/db/decimal.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace sp::db {
namespace {

constexpr int kMaxScale = 18;
constexpr int kMaxPow10 = 38;  // 10^38 is the largest power of ten a signed 128-bit integer holds
constexpr __int128 kMax = static_cast<__int128>(~static_cast<unsigned __int128>(0) >> 1);
using U128 = unsigned __int128;

const __int128* pow10Table() {
  static const auto table = [] {
    std::array<__int128, kMaxPow10 + 1> t{};
    t[0] = 1;
    for (int i = 1; i <= kMaxPow10; ++i) t[i] = t[i - 1] * 10;
    return t;
  }();
  return table.data();
}

// 10^n; past 10^38 no mantissa holds it.
__int128 pow10(long long n) {
  if (n < 0 || n > kMaxPow10) throw DecimalOverflow();
  return pow10Table()[n];
}

// Divides with rounding half away from zero.
__int128 divRound(__int128 a, __int128 b) {
  if (b == 0) return 0;
  bool neg = (a < 0) != (b < 0);
  U128 ua = a < 0 ? -static_cast<U128>(a) : static_cast<U128>(a);
  U128 ub = b < 0 ? -static_cast<U128>(b) : static_cast<U128>(b);
  U128 q = ua / ub, r = ua % ub;
  if (r >= ub - r) ++q;
  return neg ? -static_cast<__int128>(q) : static_cast<__int128>(q);
}

__int128 checkedMul(__int128 a, __int128 b) {
  __int128 r;
  if (__builtin_mul_overflow(a, b, &r) || r < -kMax) throw DecimalOverflow();
  return r;
}

__int128 checkedAdd(__int128 a, __int128 b) {
  __int128 r;
  if (__builtin_add_overflow(a, b, &r) || r < -kMax) throw DecimalOverflow();
  return r;
}

U128 magnitude(__int128 v) { return v < 0 ? -static_cast<U128>(v) : static_cast<U128>(v); }

// A 256-bit product, for the products and quotients whose intermediate does not fit 128 bits.
struct U256 {
  U128 hi = 0, lo = 0;
};

U256 wideMul(U128 a, U128 b) {
  const U128 mask = (static_cast<U128>(1) << 64) - 1;
  const U128 a0 = a & mask, a1 = a >> 64, b0 = b & mask, b1 = b >> 64;
  const U128 p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
  const U128 mid = (p00 >> 64) + (p01 & mask) + (p10 & mask);
  U256 r;
  r.lo = (p00 & mask) | (mid << 64);
  r.hi = p11 + (p01 >> 64) + (p10 >> 64) + (mid >> 64);
  return r;
}

// n / d rounded half away from zero, as a signed mantissa; DecimalOverflow when it does not fit.
// d is below 2^127, so the running remainder never passes 2^128.
__int128 wideDivRound(U256 n, U128 d, bool negative) {
  U256 q;
  U128 r = 0;
  for (int i = 255; i >= 0; --i) {
    const U128 bit = i >= 128 ? (n.hi >> (i - 128)) & 1 : (n.lo >> i) & 1;
    r = (r << 1) | bit;
    if (r >= d) {
      r -= d;
      if (i >= 128) q.hi |= static_cast<U128>(1) << (i - 128);
      else q.lo |= static_cast<U128>(1) << i;
    }
  }
  if (r >= d - r && ++q.lo == 0) ++q.hi;
  if (q.hi != 0 || q.lo > static_cast<U128>(kMax)) throw DecimalOverflow();
  const __int128 v = static_cast<__int128>(q.lo);
  return negative ? -v : v;
}

}  // namespace

Decimal Decimal::fromScaled(__int128 mantissa, int scale) {
  Decimal d;
  if (mantissa < -kMax) throw DecimalOverflow();
  if (scale < 0) {
    // Tens, hundreds ...: whole units at scale 0.
    if (mantissa != 0) mantissa = checkedMul(mantissa, pow10(-static_cast<long long>(scale)));
    scale = 0;
  } else if (scale > kMaxScale) {
    // Keep the scale bounded: round away the digits past the maximum.
    const long long drop = static_cast<long long>(scale) - kMaxScale;
    mantissa = drop > kMaxPow10 ? 0 : divRound(mantissa, pow10(drop));
    scale = kMaxScale;
  }
  d.m_ = mantissa;
  d.scale_ = scale;
  return d;
}

std::optional<Decimal> Decimal::parse(const QString& text) {
  QString t = text.trimmed();
  t.remove(QLatin1Char(','));
  if (t.isEmpty()) return std::nullopt;
  bool neg = false;
  int i = 0;
  if (t[0] == QLatin1Char('-') || t[0] == QLatin1Char('+')) {
    neg = t[0] == QLatin1Char('-');
    i = 1;
  }
  __int128 m = 0;
  int scale = 0, digits = 0;
  bool point = false;
  for (; i < t.size(); ++i) {
    QChar c = t[i];
    if (c == QLatin1Char('.')) {
      if (point) return std::nullopt;
      point = true;
      continue;
    }
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
    if (digits >= 36) return std::nullopt;
    if (point && scale >= kMaxScale) continue;  // digits past the scale limit are dropped
    m = m * 10 + (c.unicode() - '0');
    ++digits;
    if (point) ++scale;
  }
  if (digits == 0) return std::nullopt;
  return fromScaled(neg ? -m : m, scale);
}

Decimal Decimal::fromString(const QString& text) { return parse(text).value_or(Decimal()); }

Decimal Decimal::fromDouble(double v, int scale) {
  if (!std::isfinite(v)) return {};
  return parse(QString::number(v, 'f', scale)).value_or(Decimal());
}

__int128 Decimal::scaledTo(int scale) const {
  if (m_ == 0) return 0;
  const long long shift = static_cast<long long>(scale) - scale_;
  if (shift >= 0) return checkedMul(m_, pow10(shift));
  // Dropping more digits than a mantissa has leaves nothing (|m| < 10^39 / 2).
  if (-shift > kMaxPow10) return 0;
  return divRound(m_, pow10(-shift));
}

Decimal Decimal::rounded(int decimals) const {
  if (decimals >= scale_) return *this;
  return fromScaled(scaledTo(decimals), decimals);
}

Decimal Decimal::truncated(int decimals) const {
  if (decimals >= scale_) return *this;
  const long long drop = static_cast<long long>(scale_) - decimals;
  return fromScaled(drop > kMaxPow10 ? 0 : m_ / pow10(drop), decimals);
}

Decimal Decimal::operator+(const Decimal& o) const {
  int s = std::max(scale_, o.scale_);
  return fromScaled(checkedAdd(scaledTo(s), o.scaledTo(s)), s);
}

Decimal Decimal::operator-(const Decimal& o) const {
  int s = std::max(scale_, o.scale_);
  return fromScaled(checkedAdd(scaledTo(s), -o.scaledTo(s)), s);
}

Decimal Decimal::operator*(const Decimal& o) const {
  const int s = scale_ + o.scale_;
  __int128 p;
  if (!__builtin_mul_overflow(m_, o.m_, &p) && p >= -kMax) return fromScaled(p, s);
  // The digits past 18 places may be what does not fit: round them away on the full product.
  const bool negative = (m_ < 0) != (o.m_ < 0);
  const U256 wide = wideMul(magnitude(m_), magnitude(o.m_));
  if (s <= kMaxScale) throw DecimalOverflow();
  return fromScaled(wideDivRound(wide, static_cast<U128>(pow10(s - kMaxScale)), negative), kMaxScale);
}

Decimal Decimal::divided(const Decimal& o, int decimals) const {
  if (o.m_ == 0) return {};
  decimals = std::min(decimals, kMaxScale);
  // (m_/10^s) / (o.m_/10^os) = m_ * 10^(os + decimals - s) / o.m_ at scale `decimals`
  const long long shift = static_cast<long long>(o.scale_) + decimals - scale_;
  const bool negative = (m_ < 0) != (o.m_ < 0);
  if (shift < 0) {
    // Rounding the whole quotient m_ / o.m_ to 10^-shift is exact: the half is a whole number.
    if (-shift > kMaxPow10) return fromScaled(0, decimals);
    const U128 q = magnitude(m_) / magnitude(o.m_);
    const __int128 r = divRound(static_cast<__int128>(q), pow10(-shift));
    return fromScaled(negative ? -r : r, decimals);
  }
  const __int128 f = pow10(shift);  // shift <= 36
  __int128 num;
  if (!__builtin_mul_overflow(m_, f, &num) && num >= -kMax) return fromScaled(divRound(num, o.m_), decimals);
  return fromScaled(wideDivRound(wideMul(magnitude(m_), static_cast<U128>(f)), magnitude(o.m_), negative), decimals);
}

std::strong_ordering Decimal::operator<=>(const Decimal& o) const {
  if (scale_ == o.scale_)
    return m_ < o.m_ ? std::strong_ordering::less
                     : (m_ > o.m_ ? std::strong_ordering::greater : std::strong_ordering::equal);
  if (sign() != o.sign()) return sign() <=> o.sign();
  // Same sign: compare magnitudes at the larger scale, wide enough never to overflow.
  const int s = std::max(scale_, o.scale_);
  const U256 a = wideMul(magnitude(m_), static_cast<U128>(pow10(s - scale_)));
  const U256 b = wideMul(magnitude(o.m_), static_cast<U128>(pow10(s - o.scale_)));
  std::strong_ordering c = a.hi != b.hi ? a.hi <=> b.hi : a.lo <=> b.lo;
  if (m_ < 0) c = 0 <=> c;
  return c;
}

QString Decimal::toString(int decimals) const {
  if (decimals < 0) return rounded(decimals).toString(0);
  // More places than the scale are zeros written out, never a larger mantissa.
  __int128 v = scaledTo(std::min(decimals, scale_));
  const int zeros = decimals > scale_ ? decimals - scale_ : 0;
  bool neg = v < 0;
  U128 u = magnitude(v);
  QString digits;
  do {
    digits.prepend(QChar('0' + static_cast<int>(u % 10)));
    u /= 10;
  } while (u > 0);
  if (zeros > 0) digits += QString(zeros, QLatin1Char('0'));
  if (decimals > 0) {
    while (digits.size() <= decimals) digits.prepend(QLatin1Char('0'));
    digits.insert(digits.size() - decimals, QLatin1Char('.'));
  }
  if (neg &&
      std::any_of(digits.begin(), digits.end(), [](QChar c) { return c > QLatin1Char('0') && c <= QLatin1Char('9'); }))
    digits.prepend(QLatin1Char('-'));
  return digits;
}

QString Decimal::toString() const {
  QString s = toString(scale_);
  if (s.contains(QLatin1Char('.'))) {
    while (s.endsWith(QLatin1Char('0'))) s.chop(1);
    if (s.endsWith(QLatin1Char('.'))) s.chop(1);
  }
  if (s == QLatin1String("-0")) s = QStringLiteral("0");
  return s;
}

long long Decimal::toLongLong() const {
  const __int128 whole = m_ / pow10(scale_);
  constexpr long long lo = std::numeric_limits<long long>::min(), hi = std::numeric_limits<long long>::max();
  return whole < lo ? lo : (whole > hi ? hi : static_cast<long long>(whole));
}

double Decimal::toDouble() const { return toString().toDouble(); }

}  // namespace sp::db
