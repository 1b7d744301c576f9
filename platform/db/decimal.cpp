#include "platform/db/decimal.h"

#include <algorithm>
#include <cmath>

namespace sp::db {
namespace {

constexpr int kMaxScale = 18;

__int128 pow10(int n) {
  __int128 r = 1;
  for (int i = 0; i < n; ++i) r *= 10;
  return r;
}

// Divides with rounding half away from zero.
__int128 divRound(__int128 a, __int128 b) {
  if (b == 0) return 0;
  bool neg = (a < 0) != (b < 0);
  __int128 ua = a < 0 ? -a : a, ub = b < 0 ? -b : b;
  __int128 q = ua / ub, r = ua % ub;
  if (r * 2 >= ub) ++q;
  return neg ? -q : q;
}

}  // namespace

Decimal Decimal::fromScaled(__int128 mantissa, int scale) {
  Decimal d;
  d.m_ = mantissa;
  d.scale_ = scale;
  // Keep the scale bounded: drop trailing zeros past the maximum.
  while (d.scale_ > kMaxScale) {
    d.m_ = divRound(d.m_, 10);
    --d.scale_;
  }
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
  if (scale >= scale_) return m_ * pow10(scale - scale_);
  return divRound(m_, pow10(scale_ - scale));
}

Decimal Decimal::rounded(int decimals) const {
  if (decimals >= scale_) return *this;
  return fromScaled(scaledTo(decimals), decimals);
}

Decimal Decimal::truncated(int decimals) const {
  if (decimals >= scale_) return *this;
  return fromScaled(m_ / pow10(scale_ - decimals), decimals);
}

Decimal Decimal::operator+(const Decimal& o) const {
  int s = std::max(scale_, o.scale_);
  return fromScaled(scaledTo(s) + o.scaledTo(s), s);
}

Decimal Decimal::operator-(const Decimal& o) const {
  int s = std::max(scale_, o.scale_);
  return fromScaled(scaledTo(s) - o.scaledTo(s), s);
}

Decimal Decimal::operator*(const Decimal& o) const { return fromScaled(m_ * o.m_, scale_ + o.scale_); }

Decimal Decimal::divided(const Decimal& o, int decimals) const {
  if (o.m_ == 0) return {};
  // (m_/10^s) / (o.m_/10^os) = m_ * 10^(os + decimals - s) / o.m_ at scale `decimals`
  int shift = o.scale_ + decimals - scale_;
  __int128 num = m_, den = o.m_;
  if (shift >= 0) num *= pow10(shift);
  else den *= pow10(-shift);
  return fromScaled(divRound(num, den), decimals);
}

std::strong_ordering Decimal::operator<=>(const Decimal& o) const {
  int s = std::max(scale_, o.scale_);
  __int128 a = scaledTo(s), b = o.scaledTo(s);
  if (a < b) return std::strong_ordering::less;
  if (a > b) return std::strong_ordering::greater;
  return std::strong_ordering::equal;
}

QString Decimal::toString(int decimals) const {
  __int128 v = scaledTo(decimals);
  bool neg = v < 0;
  if (neg) v = -v;
  QString digits;
  do {
    digits.prepend(QChar('0' + static_cast<int>(v % 10)));
    v /= 10;
  } while (v > 0);
  if (decimals > 0) {
    while (digits.size() <= decimals) digits.prepend(QLatin1Char('0'));
    digits.insert(digits.size() - decimals, QLatin1Char('.'));
  }
  if (neg && std::any_of(digits.begin(), digits.end(), [](QChar c) { return c > QLatin1Char('0') && c <= QLatin1Char('9'); }))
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

long long Decimal::toLongLong() const { return static_cast<long long>(m_ / pow10(scale_)); }

double Decimal::toDouble() const { return toString().toDouble(); }

}  // namespace sp::db
