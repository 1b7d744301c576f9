#pragma once
// Stored quantity and price formulas, and the rows expression of the rows calculator,
// are arithmetic only: decimal numbers, the factor names nA to nE (any letter case),
// + - * /, unary minus and parentheses. Nothing in them runs, and no function is known:
// a site formula is outside text. Unlike the report language, a division by zero is an
// error here, not 0, and values are exact fractions until the one rounding at the end,
// so 1/3*3 is 1.
//
// The calculators' rules live here as well, without a window:
//   ThreeUnitCalculator  `getoqty`   large x factor 1 + middle x factor 2 + small
//   FormulaCalculator    `getoqtyw`  formula over five named factors (quantity)
//                        `getpricew` the same formula block shape, times a list price
//   RowsCalculator       `getoqtyf`  rows of length x pieces joined by their operators
#include <QList>
#include <QString>
#include <array>
#include <optional>
#include "sales/documents/exactvalue.h"

#include "frame/settings/settingscatalog.h"
#include "platform/db/decimal.h"
#include "sales/documents/calctexts.h"

namespace sp::sales {

// The message of every formula fault (also a result that does not fit its line field).
inline constexpr char kFormulaError[] = "W自訂公式錯誤,請修改!";
// A row of the rows calculator outside its slot in the row list (10 wide, 4 decimals).
inline constexpr char kRowTooWide[] = "W長度及支數最大為99999.9999,請修改!";

class Formula {
 public:
  // The factor values in the order nA, nB, nC, nD, nE.
  using Factors = std::array<db::Decimal, 5>;

  // The formula text without surrounding blanks, with the names nA..nE. nullopt is a
  // formula error: empty text, anything but the arithmetic above, an unknown name, a
  // division by zero, or a value beyond 128 bits.
  static std::optional<ExactValue> evaluate(const QString& text, const Factors& factors);
  // The same language with no names (the rows expression).
  static std::optional<ExactValue> evaluate(const QString& text);
};

// True when `value` written with `decimals` decimals takes at most `width` characters
// (sign and point included), as a numeric line field of that width holds it.
bool fitsWidth(const db::Decimal& value, int width, int decimals);

// Outcome of try / OK of a calculator: ok, or the message to show (the dialog stays open).
struct CalcOutcome {
  bool ok = false;
  QString message;        // empty when ok
  db::Decimal value;      // the result box (quantity, or formula value for prices)
  db::Decimal converted;  // `getpricew`: the converted price box
  db::Decimal detail;     // `getoqtyf`: the detail quantity box
  QString answer;         // OK only: the text handed back to the form
};

// ---- `getoqty` --------------------------------------------------------------------
// ---- `getoqtyw` and `getpricew` -----------------------------------------------------
// ---- `getoqtyf` ---------------------------------------------------------------------

// What the calculators share: the widths of the line's fields, a failed outcome, the edit states.
namespace calcparts {
inline constexpr int kQtyField = 13, kQtyFieldDec = 3;      // `tradeqty`, `pqty1` N(13,3)
inline constexpr int kPriceField = 14, kPriceFieldDec = 4;  // `saleprice` N(14,4)
inline constexpr int kCoefField = 11, kCoefFieldDec = 5;    // `pquan1` N(11,5)
inline constexpr int kRowSlot = 10, kRowSlotDec = 4;        // the row list's numbers
CalcOutcome failed(const char* message);
bool editableState(QChar c);
}  // namespace calcparts

}  // namespace sp::sales
