#pragma once
// Cell kinds of the one-grid lists beyond plain text: a check box (1/0, a click only while the
// list is open), a code whose letters become upper case, a number typed against a mask
// ("99999.9999", "999,999,999,999" shown with thousands separators), a code checked when it is
// typed (kept in the cell when refused), and a button cell.
#include <QString>
#include <optional>

namespace sp::masters {

enum class CellKind { Text, Check, Upper, Masked, Checked, Button };

// Digits before and after the point that a mask allows.
struct MaskDigits {
  int whole = 0, decimals = 0;
};
MaskDigits maskDigits(const QString& mask);
// The typed text as a number the mask allows ("1,234.5" -> "1234.5"); nullopt when it does not fit.
std::optional<QString> maskedNumber(const QString& typed, const QString& mask);
// The number shown in the mask's form: "1234567" -> "1,234,567" when the mask has separators.
QString showMasked(const QString& number, const QString& mask);

}  // namespace sp::masters
