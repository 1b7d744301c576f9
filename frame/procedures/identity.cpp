/*
 * Checks identity numbers by their weighted digit sums, writes cost values in a substitution code,
 * and lists how the flag strings differ from a snapshot. The first two work from their arguments
 * alone. chksysMark works on globals(): INIT must run before COMP, and COMP leaves the snapshot as
 * it is, so each COMP lists the changes since the last INIT.
 */
#include "frame/procedures/identity.h"

#include <QStringList>

#include "frame/messages/msgbox.h"
#include "frame/settings/globals.h"
#include "frame/settings/settings.h"
#include "frame/settings/settingscatalog.h"
#include "platform/text/big5.h"

namespace sp::frame {
namespace {

bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// Empty text passes here, so the callers test the length first.
bool allDigits(const QString& s) {
  for (QChar c : s)
    if (!isDigit(c)) return false;
  return true;
}

// Right for values up to 99; the largest product passed in is 9 * 4 = 36.
int digitSum(int v) { return v / 10 + v % 10; }

// Since April 2023 a weighted sum divisible by 5 suffices (it used to be 10).
bool businessNumberOk(const QString& n) {
  if (n.size() != 8 || !allDigits(n)) return false;
  static const int weights[8] = {1, 2, 1, 2, 1, 2, 4, 1};
  int sum = 0;
  for (int i = 0; i < 8; ++i) sum += digitSum(n.at(i).digitValue() * weights[i]);
  if (sum % 5 == 0) return true;
  // A seventh digit 7 gives 28, whose 2 + 8 = 10 may also count as 1.
  return n.at(6) == QLatin1Char('7') && (sum + 1) % 5 == 0;
}

bool personalNumberOk(const QString& n) {
  if (n.size() != 10) return false;
  static const QString letters = QStringLiteral("ABCDEFGHJKLMNPQRSTUVXYWZIO");  // codes 10 .. 35
  const int index = int(letters.indexOf(n.at(0).toUpper()));
  // The ASCII test is needed because toUpper turns a few other letters, such as the dotless i,
  // into A to Z.
  if (index < 0 || n.at(0).unicode() > 0x7f || !allDigits(n.mid(1))) return false;
  const int code = 10 + index;
  int sum = code / 10 + 9 * (code % 10);
  // A123456789 has code 10, which adds 1 + 9 * 0; the next eight digits add 120 and the last adds
  // 9, giving 130, which passes.
  for (int i = 1; i <= 8; ++i) sum += n.at(i).digitValue() * (9 - i);
  sum += n.at(9).digitValue();
  return sum % 10 == 0;
}

// The character that covers each byte of s in Big5, so that a position names a byte.
QStringList charsByByte(const QString& s) {
  QStringList out;
  for (int i = 0; i < s.size();) {
    const int len = s.at(i).isHighSurrogate() && i + 1 < s.size() ? 2 : 1;
    const QString ch = s.mid(i, len);
    const int bytes = text::big5Width(ch);
    // A two-byte character is entered twice, so an index here matches the same index in the toBig5
    // bytes.
    for (int b = 0; b < bytes; ++b) out.append(ch);
    i += len;
  }
  return out;
}

QString compareString(const QString& before, const QString& after) {
  const QByteArray ob = text::toBig5(before), nb = text::toBig5(after);
  const QStringList oc = charsByByte(before), nc = charsByByte(after);
  QString part;
  if (ob.size() != nb.size()) part += QStringLiteral("原長:%1新長:%2,").arg(ob.size()).arg(nb.size());
  const int n = int(std::max(ob.size(), nb.size()));
  for (int p = 0; p < n; ++p) {
    const bool hasOld = p < ob.size(), hasNew = p < nb.size();
    if (hasOld && hasNew && ob.at(p) == nb.at(p)) continue;
    const QString o = hasOld && p < oc.size() ? oc.at(p) : QStringLiteral("^");
    const QString c = hasNew && p < nc.size() ? nc.at(p) : QStringLiteral("^");
    // Both characters go in with one arg call, so a percent sign in the first is not taken for a
    // place marker.
    part += QStringLiteral("%1:%2/%3,").arg(p + 1, 4).arg(o, c);
  }
  return part;
}

}  // namespace

bool chkid(const QString& kind, const QString& number) {
  const QString n = number.trimmed();
  if (kind == QLatin1String("C")) return businessNumberOk(n);
  if (kind == QLatin1String("P")) return personalNumberOk(n);
  return false;
}

QString ntop(const db::Decimal& value, const QString& code, const QString& decimals) {
  const QString d = decimals.trimmed();
  const int places = d.size() == 1 && isDigit(d.at(0)) ? d.at(0).digitValue() : 0;
  const QString codes = code.left(13).leftJustified(13, QLatin1Char(' '));
  static const QString symbols = QStringLiteral("0123456789.+-");
  const QString written = value.rounded(places).toString(places);
  // Each character is replaced once, so a code character that is itself a symbol stays.
  QString out;
  for (QChar c : written) {
    const int i = int(symbols.indexOf(c));
    // The blank fill guarantees all 13 places, so a short code writes blanks for the symbols it
    // lacks. With code "ABCDEFGHIJ." the value 12.5 at one decimal becomes "BC.F".
    out += i < 0 ? c : codes.at(i);
  }
  return out;
}

QString chksysMark(const QString& mode) {
  Globals& g = globals();
  const QString m = mode.trimmed().toUpper();
  static const int order[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 0};
  if (m == QLatin1String("INIT")) {
    for (int n : order) *g.snapshotString(n) = *g.flagString(n);
    return QStringLiteral("INIT");
  }
  if (m != QLatin1String("COMP")) return QStringLiteral("INIT");
  QString diff;
  for (int n : order) {
    const QString part = compareString(*g.snapshotString(n), *g.flagString(n));
    if (part.isEmpty()) continue;
    diff += (n == 1 ? QStringLiteral("<參 >") : QStringLiteral("<參%1>").arg(n)) + part;
  }
  // The text for no change is set only inside this branch; otherwise an unchanged state returns
  // empty text.
  if (setting::is(setting::markdiffshow, '!')) {
    if (diff.isEmpty()) diff = QStringLiteral("參數無異動");
    msgbox(QStringLiteral("S") + diff);
  }
  return diff;
}

}  // namespace sp::frame
