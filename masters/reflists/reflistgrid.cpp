/*
 * Reads and shows numbers by a text mask such as "99999.9999". maskDigits counts the nines on each
 * side of the point; maskedNumber uses the counts to test typed text, and showMasked uses them to
 * fit the decimals.
 */
#include "masters/reflists/reflistgrid.h"

#include <QRegularExpression>
#include <optional>

namespace sp::masters {

MaskDigits maskDigits(const QString& mask) {
  MaskDigits d;
  const int dot = int(mask.indexOf(QLatin1Char('.')));
  const QString whole = dot < 0 ? mask : mask.left(dot);
  const QString dec = dot < 0 ? QString() : mask.mid(dot + 1);
  d.whole = int(whole.count(QLatin1Char('9')));
  d.decimals = int(dec.count(QLatin1Char('9')));
  return d;
}

std::optional<QString> maskedNumber(const QString& typed, const QString& mask) {
  QString t = typed.trimmed();
  t.remove(QLatin1Char(','));
  if (t.isEmpty()) return QStringLiteral("0");
  const MaskDigits d = maskDigits(mask);
  const QRegularExpression re(QStringLiteral("^\\d{0,%1}(\\.\\d{0,%2})?$").arg(d.whole).arg(d.decimals));
  // With a mask without decimals even "12." is refused, which the general pattern would let
  // through.
  if (d.decimals == 0 ? !QRegularExpression(QStringLiteral("^\\d{0,%1}$").arg(d.whole)).match(t).hasMatch()
                      : !re.match(t).hasMatch())
    return std::nullopt;
  // ".5" becomes "0.5" and "12." becomes "12". The order matters for a lone ".": it turns into
  // "0." and then "0", where chopping first would leave nothing.
  if (t.startsWith(QLatin1Char('.'))) t.prepend(QLatin1Char('0'));
  if (t.endsWith(QLatin1Char('.'))) t.chop(1);
  return t;
}

QString showMasked(const QString& number, const QString& mask) {
  if (!mask.contains(QLatin1Char(','))) return number;
  QString n = number.trimmed();
  const bool neg = n.startsWith(QLatin1Char('-'));
  if (neg) n.remove(0, 1);
  const int dot = int(n.indexOf(QLatin1Char('.')));
  QString whole = dot < 0 ? n : n.left(dot);
  QString dec = dot < 0 ? QString() : n.mid(dot + 1);
  const int decimals = maskDigits(mask).decimals;
  // Decimals are cut, not rounded: for two places "1.239" shows .23 and "5" shows .00.
  dec = dec.left(decimals).leftJustified(decimals, QLatin1Char('0'));
  // Working from the right keeps earlier positions valid: "1234567" gets commas at 4 and then 1.
  for (int i = int(whole.size()) - 3; i > 0; i -= 3) whole.insert(i, QLatin1Char(','));
  return (neg ? QStringLiteral("-") : QString()) + whole + (decimals > 0 ? QStringLiteral(".") + dec : QString());
}

}  // namespace sp::masters
