/*
 * Formats the numbers first and gives the name what is left, so the widths follow the decimals
 * passed in d.
 */
#include "pos/rules/polelines.h"

#include <algorithm>

#include "platform/text/big5.h"

namespace sp::pos {

PoleLines poleLines(const QString& goodName, const Decimal& qty, const Decimal& amount, const Decimal& total,
                    const Decimals& d) {
  const QString q = qty.toString(d.qty);
  const QString a = amount.toString(d.amount);
  // The widths are minimums: an amount of 9 characters leaves the name 30 - 1 - 5 - 1 - 9 = 14
  // bytes.
  const int qw = std::max<int>(5, q.size());
  const int aw = std::max<int>(7, a.size());
  // 16 bytes for the name, less when a number took the room.
  const int nameWidth = std::max(0, kPoleWidth - 1 - qw - 1 - aw);
  PoleLines p;
  p.line1 = text::big5Pad(goodName.trimmed(), nameWidth) + QLatin1Char('X') + q.rightJustified(qw, QLatin1Char(' ')) +
            QLatin1Char(' ') + a.rightJustified(aw, QLatin1Char(' '));
  // The label takes 5 of the 30 bytes in Big5, leaving 25 for the total.
  const QString label = QStringLiteral("小計:");
  const QString t = total.toString(d.amount);
  p.line2 = label + t.rightJustified(std::max<int>(0, kPoleWidth - text::big5Width(label)), QLatin1Char(' '));
  return p;
}

}  // namespace sp::pos
