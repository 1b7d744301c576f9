#pragma once
// The calculator of the help bar: the desktop's own when one is installed, else the small
// calculator of this program, which works out an arithmetic formula exactly with the report
// evaluator's numbers.
#include <QString>

#include "platform/db/decimal.h"

namespace sp::forms {

struct CalcResult {
  bool ok = false;
  db::Decimal value;
  QString message;  // why the formula was refused
};

// Numbers, + - * /, parentheses and blanks; a division by zero is refused.
CalcResult calculate(const QString& formula);

// The desktop calculator program found on this computer; empty when there is none.
QString desktopCalculator();

}  // namespace sp::forms
