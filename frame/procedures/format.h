#pragma once
// Numbers, amounts and dates as the screens and prints show them: input masks,
// thousands separators, amounts in Chinese numerals and the date forms.
#include <QDate>
#include <QString>
#include <functional>
#include <optional>

#include "frame/settings/globals.h"
#include "platform/db/decimal.h"

namespace sp::frame {

// Input mask of `width` characters with `decimals` (one digit; "0", blank or a
// non-digit give none): getimk(14, "2") == "99999999999.99".
QString getimk(int width, const QString& decimals);

// Mask with thousands separators: the last `width` characters of
// "9,999,999,999,999,999,999" plus "." and up to seven decimals; a leading ","
// gets a "9" in front. getpiccomma(15, 2) == "9,999,999,999.99".
QString getpiccomma(int width, int decimals);

// The value rounded (halves away from zero) with "," between thousands,
// right-aligned in width + (width - decimals - 2) / 3 characters. A text wider
// than that comes back whole, never cut.
QString getcomma(const db::Decimal& value, int width, int decimals);

// The whole amount in Chinese financial numerals ending in "圓整", negative
// amounts after "＜負＞"; 萬, 億, 兆 and 京 group the digits. Amounts of 10^20 and
// more cannot be spelled and give empty text.
QString capprice(const db::Decimal& amount);

// The closing-date text "0094.12.31" (Republic of China year) as a date; the empty
// (null) date when the text is no valid date, such as the all-"0" text.
QDate getdate(const QString& text);

// Decimals of amounts in `currency`: camodec, or the currency's own decimals when
// setting 288 of the third string is "2" and the lookup knows the currency.
using CurrencyDecimals = std::function<std::optional<int>(const QString& trimmedCode)>;
int getcurdec(const QString& currency, const CurrencyDecimals& lookup);
// The same with the lookup the data layer registered (none: camodec).
int getcurdec(const QString& currency);
void setCurrencyDecimalsLookup(CurrencyDecimals lookup);

// Days in a month; `type` is the date-format setting ("0" Republic of China year,
// "1".."3" calendar year). 0 for a month or year that cannot be read.
int GetMmaxday(const QString& type, const QString& year, const QString& month);

// "JAN. 5 ,2005", "MAY 15 ,2005"; the empty date gives "    ,    ".
QString capdate(const QDate& date);

// Year of the Republic of China calendar (year - 1911).
int rocYear(const QDate& date);
// The year that numbers and periods use: the Republic of China year in the
// Republic of China form, else the calendar year.
int dateYear(const QDate& date, DateMode mode);
int dateYear(const QDate& date);

// Ten-character date text in a date form: "0113.05.20", "05/20/2024",
// "2024/05/20", "20/05/2024". The empty date (or one the form cannot hold) gives
// the form's blank text ("    .  .  ", "  /  /    ", ...).
QString dateText(const QDate& date, DateMode mode);
QString dateText(const QDate& date);  // in the form init chose
// Reads a date typed in a form; blanks around the parts are allowed. The empty
// date for a blank text or one that is no valid date.
QDate parseDateText(const QString& text, DateMode mode);
QDate parseDateText(const QString& text);

}  // namespace sp::frame
