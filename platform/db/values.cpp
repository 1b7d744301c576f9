/*
 * Carries field values between three forms: whatever a caller hands in, the field's own C++ type,
 * and what the database column holds. The field's type picks the conversion in a switch, and no
 * state is kept between calls. On the way in, a value goes through normalize and then toStorage,
 * which expects the normalized form; on the way out, fromStorage undoes the encoding and turns
 * NULL into the field's blank. Comparisons work on the C++ form, and blankness is equality with
 * blankValue. Numeric amounts travel as a whole count of units, with the field's decimals saying
 * where the point goes.
 */
#include "platform/db/values.h"

#include <QDate>
#include <QDateTime>
#include <limits>

#include "platform/text/big5.h"

namespace sp::db {

// The typed blank matters to callers: normalize and fromStorage put it in place of nulls, and
// isBlank compares against it, so a changed blank here changes what all three mean.
QVariant blankValue(const FieldDef& f) {
  switch (f.type) {
    case FieldType::Char:
    case FieldType::Memo: return QString();
    case FieldType::Numeric: return QVariant::fromValue(Decimal());
    case FieldType::Integer: return QVariant::fromValue<qlonglong>(0);
    case FieldType::Date: return QDate();
    case FieldType::DateTime: return QDateTime();
    case FieldType::Logical: return false;
    case FieldType::Double: return 0.0;
  }
  return {};
}

// Null and invalid count as zero. A value that already is a Decimal comes back as it is, before
// the switch could send it through text; a double is taken to 8 decimals to shed binary noise.
Decimal toDecimal(const QVariant& v) {
  if (!v.isValid() || v.isNull()) return {};
  if (v.canConvert<Decimal>() && v.metaType() == QMetaType::fromType<Decimal>()) return v.value<Decimal>();
  switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong: return Decimal(v.toLongLong());
    case QMetaType::Bool: return Decimal(v.toBool() ? 1 : 0);
    case QMetaType::Double:
    case QMetaType::Float: return Decimal::fromDouble(v.toDouble(), 8);
    default: return Decimal::fromString(v.toString());
  }
}

QString toText(const QVariant& v) {
  if (v.metaType() == QMetaType::fromType<Decimal>()) return v.value<Decimal>().toString();
  // An invalid date becomes an empty text here, so isoDate sees valid dates only.
  if (v.metaType().id() == QMetaType::QDate) return v.toDate().isValid() ? isoDate(v.toDate()) : QString();
  return v.toString();
}

namespace {

// Text is tried as ISO first, then as eight digits, so "2024-03-15" and "20240315" give the same
// day. Text that fits neither yields an invalid date, which is the empty date, and no error is
// raised.
QDate toDate(const QVariant& v) {
  if (v.metaType().id() == QMetaType::QDate) return v.toDate();
  if (v.metaType().id() == QMetaType::QDateTime) return v.toDateTime().date();
  const QString s = v.toString().trimmed();
  if (s.isEmpty()) return {};
  QDate d = QDate::fromString(s, Qt::ISODate);
  if (!d.isValid()) d = QDate::fromString(s, QStringLiteral("yyyyMMdd"));
  return d;
}

// A plain date becomes midnight of that day. Text has to match the stored pattern with its
// seconds; anything else comes back invalid, which means empty.
QDateTime toDateTime(const QVariant& v) {
  if (v.metaType().id() == QMetaType::QDateTime) return v.toDateTime();
  if (v.metaType().id() == QMetaType::QDate)
    return v.toDate().isValid() ? QDateTime(v.toDate(), QTime(0, 0)) : QDateTime();
  const QString s = v.toString().trimmed();
  if (s.isEmpty()) return {};
  return QDateTime::fromString(s, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

}  // namespace

QVariant normalize(const FieldDef& f, const QVariant& v) {
  if (!v.isValid() || v.isNull()) {
    // A null date or datetime is the empty value; other nulls become blanks too.
    return blankValue(f);
  }
  switch (f.type) {
    case FieldType::Char: return keyText(toText(v), f.width);
    case FieldType::Memo: return toText(v);
    case FieldType::Numeric: return QVariant::fromValue(toDecimal(v).rounded(f.decimals));
    // Goes by way of Decimal so that a fractional value is rounded to a whole number, not cut off.
    case FieldType::Integer: return QVariant::fromValue<qlonglong>(toDecimal(v).rounded(0).toLongLong());
    case FieldType::Date: return toDate(v);
    case FieldType::DateTime: return toDateTime(v);
    case FieldType::Logical:
      // Text needs its own test because QVariant's toBool takes most non-empty text as true, "F"
      // and "N" included. Here the listed spellings are true and all other text is false.
      if (v.metaType().id() == QMetaType::QString) {
        const QString s = v.toString().trimmed().toUpper();
        return s == QLatin1String("T") || s == QLatin1String(".T.") || s == QLatin1String("Y") ||
               s == QLatin1String("1") || s == QLatin1String("TRUE");
      }
      return v.toBool();
    case FieldType::Double:
      return v.metaType() == QMetaType::fromType<Decimal>() ? v.value<Decimal>().toDouble() : v.toDouble();
  }
  return v;
}

QString isoDate(const QDate& d) {
  int y = 0, m = 0, day = 0;
  d.getDate(&y, &m, &day);
  // The digit arithmetic below has room for four year digits, so a year outside 0 to 9999 is left
  // to Qt, as is an invalid date.
  if (!d.isValid() || y < 0 || y > 9999) return d.toString(Qt::ISODate);
  // For the year 2024 the four digits come out as 2024/1000 = 2, 2024/100%10 = 0, 2024/10%10 = 2
  // and 2024%10 = 4.
  const char16_t text[10] = {char16_t(u'0' + y / 1000),
                             char16_t(u'0' + y / 100 % 10),
                             char16_t(u'0' + y / 10 % 10),
                             char16_t(u'0' + y % 10),
                             u'-',
                             char16_t(u'0' + m / 10),
                             char16_t(u'0' + m % 10),
                             u'-',
                             char16_t(u'0' + day / 10),
                             char16_t(u'0' + day % 10)};
  // The length is given because the array has no terminating zero.
  return QString(reinterpret_cast<const QChar*>(text), 10);
}

QVariant toStorage(const FieldDef& f, const QVariant& n) {
  switch (f.type) {
    case FieldType::Char:
    case FieldType::Memo: {
      const QString t = n.toString();
      return t.isNull() ? QStringLiteral("") : t;  // a null text would bind as NULL
    }
    case FieldType::Numeric: {
      // Stored as a 64-bit count of units: a count past it is an overflow, never a wrapped amount.
      const __int128 m = toDecimal(n).scaledTo(f.decimals);
      // Checked while still 128 bits wide, since the cast below would hide an overflow. The lower
      // bound is the negated maximum, so the smallest 64-bit value is refused too.
      if (m > std::numeric_limits<qlonglong>::max() || m < -std::numeric_limits<qlonglong>::max())
        throw DecimalOverflow();
      return QVariant::fromValue<qlonglong>(static_cast<qlonglong>(m));
    }
    case FieldType::Integer: return QVariant::fromValue<qlonglong>(n.toLongLong());
    case FieldType::Date: {
      const QDate d = n.toDate();
      // The empty date is stored as an empty text, not NULL, and sorts before the dates.
      return d.isValid() ? isoDate(d) : QStringLiteral("");
    }
    case FieldType::DateTime: {
      const QDateTime t = n.toDateTime();
      if (!t.isValid()) return QStringLiteral("");
      // By hand, as isoDate: every invoice number a bill takes is logged with its time.
      const QDate d = t.date();
      const QTime c = t.time();
      if (d.year() < 0 || d.year() > 9999) return t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
      const char16_t time[9] = {u' ', char16_t(u'0' + c.hour() / 10),   char16_t(u'0' + c.hour() % 10),
                                u':', char16_t(u'0' + c.minute() / 10), char16_t(u'0' + c.minute() % 10),
                                u':', char16_t(u'0' + c.second() / 10), char16_t(u'0' + c.second() % 10)};
      QString text = isoDate(d);
      // Nine characters, the leading blank included, complete "yyyy-MM-dd HH:mm:ss"; toDateTime
      // reads back this very pattern.
      text.append(reinterpret_cast<const QChar*>(time), 9);
      return text;
    }
    case FieldType::Logical: return QVariant::fromValue<qlonglong>(n.toBool() ? 1 : 0);
    case FieldType::Double: return n.toDouble();
  }
  return n;
}

QVariant toStorage(const FieldDef& f, const Decimal& d) {
  // Other field types take the general route, because a Decimal is not their C++ form.
  if (f.type != FieldType::Numeric) return toStorage(f, normalize(f, QVariant::fromValue(d)));
  // Rounds before scaling: 12.347 in a field of 2 decimals becomes 12.35 and is stored as 1235.
  const __int128 m = d.rounded(f.decimals).scaledTo(f.decimals);
  if (m > std::numeric_limits<qlonglong>::max() || m < -std::numeric_limits<qlonglong>::max()) throw DecimalOverflow();
  return QVariant::fromValue<qlonglong>(static_cast<qlonglong>(m));
}

QVariant fromStorage(const FieldDef& f, const QVariant& s) {
  if (s.isNull() || !s.isValid()) return blankValue(f);
  switch (f.type) {
    case FieldType::Char: return sp::text::rtrim(s.toString());
    case FieldType::Memo: return s.toString();
    case FieldType::Numeric: {
      // An integer count of units; a plain decimal text also reads (columns computed by a query).
      if (s.metaType().id() == QMetaType::QString) return QVariant::fromValue(Decimal::fromString(s.toString()));
      // The type of the stored value decides how it is read: the integer 1235 with 2 decimals is
      // 12.35, while the double 12.35 is already the amount and must not be scaled again.
      if (s.metaType().id() == QMetaType::Double)
        return QVariant::fromValue(Decimal::fromDouble(s.toDouble(), f.decimals));
      return QVariant::fromValue(Decimal::fromScaled(s.toLongLong(), f.decimals));
    }
    case FieldType::Integer: return QVariant::fromValue<qlonglong>(s.toLongLong());
    case FieldType::Date: return toDate(s);
    case FieldType::DateTime: return toDateTime(s);
    // The text "true" converts to the integer 0, so it has to be matched by itself.
    case FieldType::Logical: return s.toLongLong() != 0 || s.toString() == QLatin1String("true");
    case FieldType::Double: return s.toDouble();
  }
  return s;
}

// Expects both values in the field's C++ form, as normalize or fromStorage gives them.
int compareValues(const FieldDef& f, const QVariant& a, const QVariant& b) {
  switch (f.type) {
    case FieldType::Char:
    case FieldType::Memo: return sp::text::big5Compare(a.toString(), b.toString());
    case FieldType::Numeric: {
      auto c = toDecimal(a) <=> toDecimal(b);
      return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    case FieldType::Integer: {
      qlonglong x = a.toLongLong(), y = b.toLongLong();
      return x < y ? -1 : (x > y ? 1 : 0);
    }
    case FieldType::Date: {
      QDate x = a.toDate(), y = b.toDate();
      // With an empty date on either side the order is settled here: a date after an empty one
      // gives 1, the reverse -1, two empty ones 0.
      if (!x.isValid() || !y.isValid()) return x.isValid() ? 1 : (y.isValid() ? -1 : 0);
      return x < y ? -1 : (x > y ? 1 : 0);
    }
    case FieldType::DateTime: {
      QDateTime x = a.toDateTime(), y = b.toDateTime();
      if (!x.isValid() || !y.isValid()) return x.isValid() ? 1 : (y.isValid() ? -1 : 0);
      return x < y ? -1 : (x > y ? 1 : 0);
    }
    case FieldType::Logical: return int(a.toBool()) - int(b.toBool());
    case FieldType::Double: {
      double x = a.toDouble(), y = b.toDouble();
      return x < y ? -1 : (x > y ? 1 : 0);
    }
  }
  return 0;
}

bool sameValue(const FieldDef& f, const QVariant& a, const QVariant& b) {
  // Memos are compared as Unicode text, so sameness does not depend on their Big5 order.
  if (f.type == FieldType::Memo) return a.toString() == b.toString();
  return compareValues(f, a, b) == 0;
}

bool isBlank(const FieldDef& f, const QVariant& v) { return sameValue(f, v, blankValue(f)); }

// Cuts first and trims after, because the cut can bare new trailing blanks: "AB  CD" at width 4
// becomes "AB  " and then "AB".
QString keyText(const QString& s, int width) { return sp::text::rtrim(width > 0 ? sp::text::big5Left(s, width) : s); }

bool sameKey(const QString& a, const QString& b, int width) { return keyText(a, width) == keyText(b, width); }

}  // namespace sp::db
