#pragma once
// Values as report expressions see them. A value is a QVariant holding one of:
// QString (text), sp::db::Decimal (number, always exact), QDate (date),
// QDateTime, bool (logical), or nothing (null). Sources may hand over ints and
// doubles; normalize() turns them into Decimal before any arithmetic.
#include <QDate>
#include <QString>
#include <QVariant>
#include <optional>

#include "platform/db/decimal.h"

namespace sp::report {

using Decimal = sp::db::Decimal;

enum class ValueType { Null, Text, Number, Date, DateTime, Logical };

ValueType typeOf(const QVariant& v);
QVariant normalize(const QVariant& v);
QVariant number(const Decimal& d);
bool isNumberVariant(const QVariant& v);

// How dates are written: the Taiwan calendar (year minus 1911) with ".", or one of the
// "/" forms; Iso is yyyy-MM-dd and serves files meant for other programs.
enum class DateStyle { Roc, Mdy, Ymd, Dmy, Iso };

QString formatDate(const QDate& d, DateStyle style);
QDate parseDate(const QString& text, DateStyle style);  // invalid on failure; blank gives null date

Decimal toDecimal(const QVariant& v);                // text is read as a number; unreadable text counts 0
QString toText(const QVariant& v, DateStyle style);  // display form, no padding
bool isEmptyValue(const QVariant& v);                // EMPTY(): blank text, 0, null date, .F., null

// STR(n, len, dec): right-aligned in len characters, rounded half away from zero; when the
// number does not fit, decimals are dropped first, then the field is filled with "*".
QString xbaseStr(const Decimal& n, int len = 10, int dec = 0);

// A number as STR and TRANSFORM write it ("1,234.50", "-12", "(7)" for a negative in brackets),
// blanks around it allowed; nullopt for any other text (a code with leading zeros, "*****").
std::optional<Decimal> shownNumber(const QString& text);

// The spreadsheet number format of a number picture ("@Z 9,999.99" gives "#,##0.00;-#,##0.00;"),
// or of what a printed number shows; empty when the mask is no number picture ("@R 99-99", "@!").
QString sheetNumberFormat(const QString& mask);
// The same from a number as printed: its thousands marks, its decimals ("1,234.50": "#,##0.00").
QString sheetFormatOfShown(const QString& shown);

// TRANSFORM(value, mask): xBase picture masks ("999,999.99", "@Z 9,999", "@R 99-99", "@!").
QString transform(const QVariant& v, const QString& mask, DateStyle style);

}  // namespace sp::report
