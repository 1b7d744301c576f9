#pragma once
// Exact decimal numbers for money, quantities and rates: a 128-bit mantissa
// with a decimal scale, never binary floating point.
#include <QMetaType>
#include <QString>
#include <compare>
#include <cstdint>
#include <optional>
#include <stdexcept>

#include "platform/db/decimaloverflow.h"

namespace sp::db {

class Decimal {
 public:
  Decimal() = default;
  Decimal(int v) : m_(v) {}        // NOLINT: plain integers convert freely
  Decimal(long long v) : m_(v) {}  // NOLINT
  // A scale below 0 is brought to 0, above 18 rounded to 18.
  static Decimal fromScaled(__int128 mantissa, int scale);
  // Parses "123", "-1.50", "+0.125", " 7 "; commas are ignored. nullopt on anything else.
  static std::optional<Decimal> parse(const QString& text);
  // Like parse, but an unreadable text counts as zero (as a blank numeric field does).
  static Decimal fromString(const QString& text);
  static Decimal fromDouble(double v, int scale = 6);  // only for values typed by hand or read from outside

  int scale() const { return scale_; }
  __int128 mantissa() const { return m_; }
  // The value as an integer count of 10^-scale units, rounded half away from zero;
  // DecimalOverflow when that count does not fit.
  __int128 scaledTo(int scale) const;

  // Half away from zero; negative decimals round to tens, hundreds ... (ROUND(1234, -2) is 1200).
  Decimal rounded(int decimals) const;
  Decimal truncated(int decimals) const;  // toward zero
  Decimal abs() const { return m_ < 0 ? Decimal::fromScaled(-m_, scale_) : *this; }
  bool isZero() const { return m_ == 0; }
  bool isNegative() const { return m_ < 0; }
  int sign() const { return m_ < 0 ? -1 : (m_ > 0 ? 1 : 0); }

  Decimal operator+(const Decimal& o) const;
  Decimal operator-(const Decimal& o) const;
  Decimal operator-() const { return fromScaled(-m_, scale_); }
  Decimal operator*(const Decimal& o) const;
  // +, -, * and divided throw DecimalOverflow when the result does not fit at its scale
  // (the larger scale of a sum, the sum of scales of a product up to 18, `decimals` of a quotient).
  // Division to `decimals` places, half away from zero; division by zero gives 0.
  Decimal divided(const Decimal& o, int decimals = 8) const;
  Decimal& operator+=(const Decimal& o) { return *this = *this + o; }
  Decimal& operator-=(const Decimal& o) { return *this = *this - o; }

  std::strong_ordering operator<=>(const Decimal& o) const;
  bool operator==(const Decimal& o) const { return (*this <=> o) == 0; }

  // Plain text: "-12.5" (trailing zeros of the scale removed) or with fixed decimals.
  QString toString() const;
  QString toString(int decimals) const;
  long long toLongLong() const;  // truncated toward zero, held at the limits of long long
  double toDouble() const;       // for display and charts only

 private:
  __int128 m_ = 0;
  int scale_ = 0;
};

}  // namespace sp::db

Q_DECLARE_METATYPE(sp::db::Decimal)
