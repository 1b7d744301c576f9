#pragma once
#include <QList>
#include <QString>
#include <array>
#include <optional>

#include "frame/settings/settingscatalog.h"
#include "platform/db/decimal.h"
#include "sales/documents/calctexts.h"

namespace sp::sales {

// An exact fraction. Arithmetic that would leave 128 bits fails (nullopt) rather than
// lose digits: such a value fits no line field anyway.
class ExactValue {
 public:
  ExactValue() = default;
  static ExactValue of(const db::Decimal& d);

  std::optional<ExactValue> plus(const ExactValue& o) const;
  std::optional<ExactValue> minus(const ExactValue& o) const;
  std::optional<ExactValue> times(const ExactValue& o) const;
  std::optional<ExactValue> dividedBy(const ExactValue& o) const;  // nullopt on 0
  ExactValue negated() const;
  std::optional<ExactValue> times(const db::Decimal& d) const { return times(of(d)); }

  // Half away from zero; nullopt when the scaled value leaves 128 bits.
  std::optional<db::Decimal> rounded(int decimals) const;
  bool isZero() const { return num_ == 0; }

 private:
  static std::optional<ExactValue> make(__int128 num, __int128 den);
  __int128 num_ = 0;
  __int128 den_ = 1;
};

// Exact 128-bit steps that report an overflow instead of wrapping.
namespace exact {
using I128 = __int128;
inline I128 abs128(I128 v) { return v < 0 ? -v : v; }
inline bool mul(I128 a, I128 b, I128* out) { return !__builtin_mul_overflow(a, b, out); }
inline bool add(I128 a, I128 b, I128* out) { return !__builtin_add_overflow(a, b, out); }
}  // namespace exact

}  // namespace sp::sales
