/*
 * Turns amounts and dates into fixed-form text and reads such text back. Unreadable input gives an
 * empty result, a blank form or 0, with no error raised. Dates pass through QDate in calendar
 * years, and the Roc form adds 1911 on reading and takes it off on writing. The overloads without
 * a mode read it from globals(), and getcurdec reads camodec there too, so those globals must be
 * set before these are called.
 */
#include "frame/procedures/format.h"

#include <QStringList>
#include <algorithm>

#include "frame/settings/settings.h"
#include "frame/settings/settingscatalog.h"
#include "platform/text/big5.h"

namespace sp::frame {
namespace {

// Only ASCII digits pass and empty text fails, so callers can hand the text to toInt without
// testing for signs, blanks or full-width digits.
bool allDigits(const QString& s) {
  return !s.isEmpty() &&
         std::all_of(s.begin(), s.end(), [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

// A decimals setting: a digit text, anything else counts as 0.
int decimalsOf(const QString& text) {
  const QString t = text.trimmed();
  return allDigits(t) && t.size() <= 2 ? t.toInt() : 0;
}

QString groupThousands(const QString& digits) {
  QString out;
  const int n = int(digits.size());
  for (int i = 0; i < n; ++i) {
    // A comma goes in where the count of digits still to come is a multiple of three: in 1234567
    // that is before the 2 (six left) and before the 5 (three left).
    if (i > 0 && (n - i) % 3 == 0) out += QLatin1Char(',');
    out += digits.at(i);
  }
  return out;
}

// Holds the one registered lookup. It is empty until setCurrencyDecimalsLookup fills it, and while
// it is empty getcurdec stays with camodec.
CurrencyDecimals& lookupRef() {
  static CurrencyDecimals lookup;
  return lookup;
}

}  // namespace

QString getimk(int width, const QString& decimals) {
  if (width <= 0) return {};
  width = std::min(width, text::kMaxTextLength);
  const int d = decimalsOf(decimals);
  if (d == 0) return QString(width, QLatin1Char('9'));
  return QString(std::max(0, width - d - 1), QLatin1Char('9')) + QLatin1Char('.') + QString(d, QLatin1Char('9'));
}

QString getpiccomma(int width, int decimals) {
  if (width <= 0) return {};
  QString mask = QStringLiteral("9,999,999,999,999,999,999");
  if (decimals > 0) mask += QLatin1Char('.') + QString(std::min(decimals, 7), QLatin1Char('9'));
  mask = mask.right(width);
  // With width 15 and 2 decimals the cut leaves ",999,999,999.99", so the added 9 makes the mask
  // one character longer than width.
  if (mask.startsWith(QLatin1Char(','))) mask.prepend(QLatin1Char('9'));
  return mask;
}

QString getcomma(const db::Decimal& value, int width, int decimals) {
  decimals = std::clamp(decimals, 0, 18);
  const db::Decimal r = value.rounded(decimals);
  const QString plain = r.abs().toString(decimals);
  const int point = int(plain.indexOf(QLatin1Char('.')));
  QString text = groupThousands(point < 0 ? plain : plain.left(point));
  if (point >= 0) text += plain.mid(point);
  if (r.isNegative()) text.prepend(QLatin1Char('-'));
  // The field with its commas, never past the longest text built.
  const long long w = width;
  // Width 12 with 2 decimals gives 12 + 8 / 3 = 14, so 1,234,567.89 gets two blanks in front. The
  // sum is done in long long because a very large int width would overflow before the cap applies.
  const int field = int(std::min<long long>(w + (w - decimals - 2) / 3, text::kMaxTextLength));
  return text.size() >= field ? text : text.rightJustified(field, QLatin1Char(' '));
}

QString capprice(const db::Decimal& amount) {
  static const QString numerals = QStringLiteral("零壹貳參肆伍陸柒捌玖");
  static const QStringList places = {QStringLiteral("仟"), QStringLiteral("佰"), QStringLiteral("拾"), QString()};
  static const QStringList groups = {QString(), QStringLiteral("萬"), QStringLiteral("億"), QStringLiteral("兆"),
                                     QStringLiteral("京")};
  QString digits = amount.abs().rounded(0).toString(0);
  // Rounding has already happened, so an amount that rounds up to 21 digits is refused too; the
  // group units cover five groups of four digits.
  if (digits.size() > groups.size() * 4) return {};
  while (digits.size() % 4 != 0) digits.prepend(QLatin1Char('0'));
  const int groupCount = int(digits.size() / 4);
  QString out;
  // The digits now fill whole groups of four, so p names the place directly: 10500 is read as 0001
  // and 0500 and spells 壹萬伍佰圓整.
  for (int g = 0; g < groupCount; ++g) {
    QString part;
    for (int p = 0; p < 4; ++p) {
      const int d = digits.at(g * 4 + p).digitValue();
      if (d != 0) part += numerals.at(d) + places.at(p);
    }
    // A group unit stands only after a group that wrote something; no 零 anywhere.
    if (!part.isEmpty()) out += part + groups.at(groupCount - 1 - g);
  }
  out += QStringLiteral("圓整");
  if (amount.isNegative()) out.prepend(QStringLiteral("＜負＞"));
  return out;
}

QDate getdate(const QString& text) {
  if (text.size() < 10) return {};
  // The parts are taken by position; the characters between them and any after the tenth are not
  // looked at. 0094.12.31 gives 31 December 2005.
  const QString y = text.mid(0, 4), m = text.mid(5, 2), d = text.mid(8, 2);
  if (!allDigits(y) || !allDigits(m) || !allDigits(d) || y.toInt() < 1) return {};
  const QDate date(y.toInt() + 1911, m.toInt(), d.toInt());
  return date.isValid() ? date : QDate();
}

int getcurdec(const QString& currency, const CurrencyDecimals& lookup) {
  int result = decimalsOf(globals().camodec);
  if (setting::amountDecimals() == setting::AmountDecimals::PerCurrency && lookup) {
    // An unknown currency or a negative answer keeps the camodec value.
    if (auto d = lookup(currency.trimmed()); d && *d >= 0) result = *d;
  }
  return result;
}

int getcurdec(const QString& currency) { return getcurdec(currency, lookupRef()); }

void setCurrencyDecimalsLookup(CurrencyDecimals lookup) { lookupRef() = std::move(lookup); }

int GetMmaxday(const QString& type, const QString& year, const QString& month) {
  const QString y = year.trimmed(), m = month.trimmed();
  if (!allDigits(y) || !allDigits(m) || y.size() > 4) return 0;
  int calendarYear = y.toInt();
  if (dateModeFromSetting(type.trimmed()) == DateMode::Roc) calendarYear += 1911;
  // Year 113 of type "0" becomes 2024, so month 2 has 29 days. Month 13, or a month too long for
  // toInt, makes the date invalid and the result 0.
  const QDate first(calendarYear, m.toInt(), 1);
  return first.isValid() && calendarYear > 0 ? first.daysInMonth() : 0;
}

QString capdate(const QDate& date) {
  if (!date.isValid()) return QStringLiteral("    ,    ");
  static const char* const months[] = {"JAN.", "FEB.", "MAR.", "APR.", "MAY",  "JUN.",
                                       "JUL.", "AUG.", "SEP.", "OCT.", "NOV.", "DEC."};
  return QStringLiteral("%1 %2 ,%3")
      .arg(QLatin1String(months[date.month() - 1]))
      .arg(date.day())
      .arg(date.year(), 4, 10, QLatin1Char('0'));
}

int rocYear(const QDate& date) { return date.year() - 1911; }

int dateYear(const QDate& date, DateMode mode) { return mode == DateMode::Roc ? rocYear(date) : date.year(); }
int dateYear(const QDate& date) { return dateYear(date, globals().dateMode); }

namespace {

QString blankDate(DateMode mode) {
  switch (mode) {
    case DateMode::Roc: return QStringLiteral("    .  .  ");
    case DateMode::Ymd: return QStringLiteral("    /  /  ");
    default: return QStringLiteral("  /  /    ");
  }
}

QChar separator(DateMode mode) { return mode == DateMode::Roc ? QLatin1Char('.') : QLatin1Char('/'); }

}  // namespace

QString dateText(const QDate& date, DateMode mode) {
  if (!date.isValid()) return blankDate(mode);
  const int y = dateYear(date, mode);
  // The year must fit four digits from 1 up; in the Roc form this blanks dates before 1912.
  if (y < 1 || y > 9999) return blankDate(mode);
  const QString yy = QStringLiteral("%1").arg(y, 4, 10, QLatin1Char('0'));
  const QString mm = QStringLiteral("%1").arg(date.month(), 2, 10, QLatin1Char('0'));
  const QString dd = QStringLiteral("%1").arg(date.day(), 2, 10, QLatin1Char('0'));
  const QChar s = separator(mode);
  switch (mode) {
    case DateMode::Mdy: return mm + s + dd + s + yy;
    case DateMode::Dmy: return dd + s + mm + s + yy;
    default: return yy + s + mm + s + dd;
  }
}

QString dateText(const QDate& date) { return dateText(date, globals().dateMode); }

QDate parseDateText(const QString& text, DateMode mode) {
  const QStringList parts = text.split(separator(mode));
  if (parts.size() != 3) return {};
  QString p[3];
  for (int i = 0; i < 3; ++i) {
    p[i] = parts[i].trimmed();
    // Blank parts fail here, which is how a blank form becomes the empty date. The limit of four
    // characters keeps toInt in range.
    if (!allDigits(p[i]) || p[i].size() > 4) return {};
  }
  int y = 0, m = 0, d = 0;
  switch (mode) {
    case DateMode::Mdy: m = p[0].toInt(), d = p[1].toInt(), y = p[2].toInt(); break;
    case DateMode::Dmy: d = p[0].toInt(), m = p[1].toInt(), y = p[2].toInt(); break;
    default: y = p[0].toInt(), m = p[1].toInt(), d = p[2].toInt(); break;
  }
  if (y < 1) return {};
  if (mode == DateMode::Roc) y += 1911;
  const QDate date(y, m, d);
  return date.isValid() ? date : QDate();
}

QDate parseDateText(const QString& text) { return parseDateText(text, globals().dateMode); }

}  // namespace sp::frame
