#pragma once
// The customer pole display's two lines after an add: the new line (name, quantity, amount)
// and the bill's total, 30 bytes each as the display counts them (Big5, a Chinese character
// taking two).
#include <QString>

#include "platform/db/decimal.h"
#include "pos/rules/orderbill.h"

namespace sp::pos {

inline constexpr int kPoleWidth = 30;

struct PoleLines {
  QString line1, line2;
};

// Line 1: the name filled or cut to 16 bytes, "X", the quantity right-aligned in 5, a blank and
// the amount right-aligned in 7. A quantity or amount wider than its place takes the room from
// the name, so the numbers are never cut. Line 2: "小計:" and the total ending at byte 30.
PoleLines poleLines(const QString& goodName, const Decimal& qty, const Decimal& amount, const Decimal& total,
                    const Decimals& d);

}  // namespace sp::pos
