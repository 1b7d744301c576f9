#pragma once
// How field values look in C++ and how they are stored.
// In C++: C/M -> QString (right-trimmed for C), N -> Decimal, I -> qlonglong, D -> QDate (null = empty date),
// T -> QDateTime (invalid = empty), L -> bool, B -> double.
// Stored: C/M text, N an integer count of 10^-d units (exact on both backends), I integer,
// D "yyyy-MM-dd" or "" (sorts and compares as dates), T "yyyy-MM-dd HH:mm:ss" or "", L 0/1, B real.
#include <QDate>
#include <QVariant>

#include "platform/db/decimal.h"
#include "platform/db/schema.h"

namespace sp::db {

QVariant blankValue(const FieldDef& f);
// Any value brought to the field's C++ form: text cut to the width by Big5 bytes, numbers rounded to the decimals.
QVariant normalize(const FieldDef& f, const QVariant& v);
// Numbers go as 64-bit counts of units; DecimalOverflow for one that does not fit.
QVariant toStorage(const FieldDef& f, const QVariant& normalized);
// A number in the field's stored form, as toStorage(f, normalize(f, d)) gives it.
QVariant toStorage(const FieldDef& f, const Decimal& d);
QVariant fromStorage(const FieldDef& f, const QVariant& stored);
bool sameValue(const FieldDef& f, const QVariant& a, const QVariant& b);
// -1, 0, 1 in the order of the tables: Big5 bytes for text, the empty date first.
int compareValues(const FieldDef& f, const QVariant& a, const QVariant& b);
bool isBlank(const FieldDef& f, const QVariant& v);

// A code or document number as its C(width) key field stores it: cut to the width by Big5 bytes,
// trailing blanks dropped, leading blanks kept. Keys are looked up, posted and compared in this form
// only: under the blank head of a fresh install a number is " 00033", which is not "00033".
// A width of 0 cuts nothing (a key already within its field, of a width the caller does not know).
QString keyText(const QString& s, int width = 10);
// Whether two keys name the same row: their stored forms are equal.
bool sameKey(const QString& a, const QString& b, int width = 10);

// "yyyy-MM-dd" of a valid date, as QDate::toString(Qt::ISODate) gives it, without its formatting
// machinery (a save stores a date in every line).
QString isoDate(const QDate& d);

// Reading helpers for values of any type.
Decimal toDecimal(const QVariant& v);
QString toText(const QVariant& v);

}  // namespace sp::db
