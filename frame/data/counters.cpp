/*
 * Hands out document numbers and codes from counter tables kept in the database. numberPlan turns
 * a kind, a date and the settings into a plan, and takeNumber passes it to takeOneRow, for a
 * counter in a single row, or to takePeriod, for one row per day or month. groupserial serves
 * codes typed as "?" and a prefix. Numbers are taken under a file lock on the counter table, so
 * reading and writing back form one step, and refusals are shown after that lock has ended.
 * Numbers already stored in the target table can push a counter forward.
 */
#include "frame/data/counters.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QVariant>

#include "frame/data/workspace.h"
#include "frame/messages/msgbox.h"
#include "frame/settings/globals.h"
#include "frame/settings/settings.h"
#include "frame/settings/settingscatalog.h"
#include "platform/db/database.h"
#include "platform/db/values.h"
#include "platform/text/big5.h"

namespace sp::frame {
namespace {

using db::Database;

// Every document key a per-period number goes into is ten characters.
constexpr int kDocumentKeyWidth = 10;
constexpr int kMaxDigits = 18;  // what a qlonglong serial holds

// The greatest serial of that many digits: 5 gives 99999 and 0 gives 0. With kMaxDigits the result
// still leaves room in a qlonglong for adding one.
qlonglong capacity(int digits) {
  qlonglong c = 1;
  for (int i = 0; i < digits; ++i) c *= 10;
  return c - 1;
}

// The value of the leading digits after leading blanks; a blank or any other text reads as 0.
qlonglong leadingValue(const QString& s) {
  int i = 0;
  while (i < s.size() && s[i] == QLatin1Char(' ')) ++i;
  // Reading stops at the first character that is no digit, so "  12a" gives 12, and after
  // kMaxDigits digits, so the value cannot overflow.
  qlonglong v = 0;
  for (int n = 0; i < s.size() && s[i] >= QLatin1Char('0') && s[i] <= QLatin1Char('9') && n < kMaxDigits; ++i, ++n)
    v = v * 10 + (s[i].unicode() - '0');
  return v;
}

// True for empty text as well, so callers that need digits test the length too. Comparing with '0'
// to '9' refuses the digits of other scripts, which QChar::isDigit would accept.
bool allDigits(const QString& s) {
  for (QChar c : s)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
  return true;
}

// Fills up but does not cut: 42 in five digits is 00042, while 100000 stays six characters.
// Callers therefore compare with capacity before they store a number.
QString padded(qlonglong v, int digits) { return QString::number(v).rightJustified(digits, QLatin1Char('0')); }

// The head of a one-row number is one character; a missing head is a blank.
QString oneCharHead(const QString& head) { return head.isEmpty() ? QStringLiteral(" ") : head.left(1); }

// A null argument means the program's connection. That can be null too, so each caller tests the
// result.
Database* pick(Database* db) { return db ? db : database(); }

// What the statements need about one table column. def and field point into definitions owned
// elsewhere, and table and column are ready to go into SQL text.
struct Target {
  const db::TableDef* def = nullptr;
  const db::FieldDef* field = nullptr;
  QString table;   // qualified
  QString column;  // quoted
  QString name;    // table name, for the lock
};

bool resolve(Database& d, const QString& table, const QString& field, Target* t, QString* error) {
  // The lower-case name serves as the lock name too, so "SEQNO" and "seqno" take the same lock.
  t->name = table.trimmed().toLower();
  t->def = d.tableDef(t->name);
  if (!t->def) {
    *error = QStringLiteral("no table %1").arg(table);
    return false;
  }
  t->field = t->def->field(field.trimmed());
  if (!t->field) {
    *error = QStringLiteral("no field %1.%2").arg(table, field);
    return false;
  }
  t->table = d.qualified(*t->def);
  t->column = Database::quote(t->field->name);
  return true;
}

// Values of `col` that are exactly `prefixLen` characters (bound as the first value when not 0)
// followed by `digits` digits.
QString shapeWhere(const QString& col, int prefixLen, int digits) {
  QStringList w;
  // A prefix of 4 and 3 digits demand a length of 7, the bound prefix in characters 1 to 4 and a
  // digit in each of 5, 6 and 7. With no prefix there is no "?", so the callers must then leave
  // that bind out.
  w << QStringLiteral("length(%1) = %2").arg(col).arg(prefixLen + digits);
  if (prefixLen > 0) w << QStringLiteral("substr(%1, 1, %2) = ?").arg(col).arg(prefixLen);
  for (int k = prefixLen + 1; k <= prefixLen + digits; ++k)
    w << QStringLiteral("substr(%1, %2, 1) BETWEEN '0' AND '9'").arg(col).arg(k);
  return w.join(QStringLiteral(" AND "));
}

// The statements of the counters, each made once for its table, column and shape. A kept text
// stays the same characters, so the connection finds its prepared statement by them without
// making or hashing the text again. The texts hold only the tables' places and the shapes (the
// values are bound), so they are few.
enum class Sql {
  ReadRow,        // one-row table: row id and the column of the first row
  AppendRow,      // one-row table: the blank row
  WriteRow,       // one-row table: the column of a row
  HighestStored,  // the highest stored number of a shape
  // Like HighestStored but without the range, used on the counter table itself.
  GreatestOfShape,
  // Binds the new value first, then the prefix when there is one.
  UpdateOfShape,
  // The first row of a new period.
  InsertValue,
  // Changes just the rows that still hold the value being given back.
  GiveBackValue,
  UsedOfShape,  // the stored codes of a shape from a serial on
};

// Holds the prefix length but not the prefix, which is bound. One text thus serves every head and
// period of the same length.
struct SqlKey {
  Sql kind;
  QString table, column;
  int prefixLen, digits;
  bool operator==(const SqlKey&) const = default;
};

// Uses the same five members as the comparison, so equal keys hash alike.
size_t qHash(const SqlKey& k, size_t seed = 0) {
  return qHashMulti(seed, static_cast<int>(k.kind), k.table, k.column, k.prefixLen, k.digits);
}

QString makeSql(const Database& d, const SqlKey& k) {
  const QString& c = k.column;
  switch (k.kind) {
    case Sql::ReadRow:
      return QStringLiteral("SELECT \"_rowid\", %1 FROM %2 ORDER BY \"_rowid\"%3").arg(c, k.table, d.limit(1));
    case Sql::AppendRow: return QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(k.table);
    case Sql::WriteRow: return QStringLiteral("UPDATE %1 SET %2 = ? WHERE \"_rowid\" = ?").arg(k.table, c);
    case Sql::HighestStored:
      // The range lets the key's index do the work; the shape test makes it exact.
      return QStringLiteral("SELECT %1 FROM %2 WHERE %1 BETWEEN ? AND ? AND %3 ORDER BY %1 DESC%4")
          .arg(c, k.table, shapeWhere(c, k.prefixLen, k.digits), d.limit(1));
    case Sql::GreatestOfShape:
      return QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY %1 DESC%4")
          .arg(c, k.table, shapeWhere(c, k.prefixLen, k.digits), d.limit(1));
    case Sql::UpdateOfShape:
      return QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3").arg(k.table, c, shapeWhere(c, k.prefixLen, k.digits));
    case Sql::InsertValue: return QStringLiteral("INSERT INTO %1 (%2) VALUES (?)").arg(k.table, c);
    case Sql::GiveBackValue: return QStringLiteral("UPDATE %1 SET %2 = ? WHERE %2 = ?").arg(k.table, c);
    case Sql::UsedOfShape:
      return QStringLiteral("SELECT %1 FROM %2 WHERE %1 BETWEEN ? AND ? AND %3")
          .arg(c, k.table, shapeWhere(c, k.prefixLen, k.digits));
  }
  return {};
}

QString sql(const Database& d, Sql kind, const Target& t, int prefixLen = 0, int digits = 0) {
  // One cache per thread, so no lock is needed around it.
  thread_local QHash<SqlKey, QString> made;
  SqlKey key{kind, t.table, t.column, prefixLen, digits};
  auto it = made.constFind(key);
  if (it == made.constEnd()) {
    const QString text = makeSql(d, key);
    it = made.insert(key, text);
  }
  return *it;
}

// The highest serial among the stored numbers prefix + `digits` digits, -1 when there is none.
bool highestStored(Database& d, const Target& stored, const QString& prefix, int digits, qlonglong* serial,
                   QString* error) {
  *serial = -1;
  // Prefix "A" with 5 digits gives the range A00000 to A99999. All matches have equal length, so
  // the greatest text is also the greatest number. The prefix is bound once more for the shape
  // test.
  QVariantList binds{prefix + QString(digits, QLatin1Char('0')), prefix + QString(digits, QLatin1Char('9'))};
  if (!prefix.isEmpty()) binds << prefix;
  QList<QVariantList> rows;
  if (!d.select(sql(d, Sql::HighestStored, stored, static_cast<int>(prefix.size()), digits), binds, &rows)) {
    *error = d.lastError();
    return false;
  }
  if (!rows.isEmpty()) *serial = db::toText(rows.first().value(0)).mid(prefix.size()).toLongLong();
  return true;
}

// Moves *serial past the highest stored number of the same shape, when the caller names where
// its numbers are stored.
bool movePastStored(Database& d, const CounterOptions& options, const Target& stored, const QString& prefix, int digits,
                    qlonglong* serial, CounterResult* r, QString* error) {
  // Recorded before any correction, so the caller can compare what the counter alone would have
  // given with the final number.
  r->counted = prefix + padded(*serial, digits);
  if (!options.pastStored) return true;
  qlonglong highest = -1;
  if (!highestStored(d, stored, prefix, digits, &highest, error)) return false;
  r->highestStored = highest;
  // An equal number counts as used too: with a counter at 7 and a highest stored 12 the serial
  // becomes 13, and with a highest of 7 it becomes 8. A lower one changes nothing.
  if (highest >= *serial) {
    *serial = highest + 1;
    r->corrected = true;
  }
  return true;
}

// Shows a refusal once the lock is given back. Inside a save's open transaction nothing is shown:
// a message waiting there would hold the tables against every workstation; the caller shows it.
CounterResult refused(const QString& message, const Database* d) {
  CounterResult r;
  r.status = CounterStatus::Refused;
  r.detail = message;
  // A null database has no open transaction, so the message is shown in that case as well.
  if (!d || !d->inTransaction()) {
    msgbox(message);
    r.shown = true;
  }
  return r;
}

// Unlike refused, this shows nothing; the text goes back to the caller in detail.
CounterResult failed(const QString& detail) {
  CounterResult r;
  r.status = CounterStatus::Failed;
  r.detail = detail;
  return r;
}

// The first row of a one-row table: its row id (0 when the table has none) and the field's value.
struct OneRow {
  // Keeps references, so the database and the target must outlive it. The callers declare their
  // Target before it.
  OneRow(Database& db, const Target& target) : d(db), t(target) {}
  Database& d;
  const Target& t;
  // Zero stands for a missing row, and write depends on the id that read or ensure put here.
  qlonglong rowid = 0;
  QVariant value;
  QString error;

  bool read() {
    QList<QVariantList> rows;
    if (!d.select(sql(d, Sql::ReadRow, t), {}, &rows)) {
      error = d.lastError();
      return false;
    }
    rowid = rows.isEmpty() ? 0 : rows.first().value(0).toLongLong();
    // A missing row reads as the field's blank value. leadingValue turns that into 0, so the first
    // number handed out is 1.
    value = rows.isEmpty() ? db::blankValue(*t.field) : db::fromStorage(*t.field, rows.first().value(1));
    return true;
  }
  // Appends the blank row when the table has none; only under the lock, so that two never appear.
  bool ensure() {
    if (!read()) return false;
    if (rowid) return true;
    if (!d.exec(sql(d, Sql::AppendRow, t))) {
      error = d.lastError();
      return false;
    }
    // The second read fetches the id of the row just added, which write needs.
    return read();
  }
  bool write(const QVariant& v) {
    // The value is normalized for the field before it is stored, as elsewhere in the counters.
    // Without a row id this would update nothing, so callers run read or ensure first.
    if (!d.exec(sql(d, Sql::WriteRow, t), {db::toStorage(*t.field, db::normalize(*t.field, v)), rowid})) {
      error = d.lastError();
      return false;
    }
    return true;
  }
};

bool resolveStored(Database& d, const CounterOptions& o, Target* stored, QString* error) {
  // Leaves the target empty when no stored numbers are to be checked. movePastStored does not
  // touch it then.
  if (!o.pastStored) return true;
  return resolve(d, o.pastStored->table, o.pastStored->field, stored, error);
}

}  // namespace

// Serves a counter whose single row holds the last number given, head included. Peek tells the
// next number, Take stores it, and GiveBack steps back by one if nobody has taken a later number
// since.
CounterResult takeOneRow(const QString& table, const QString& field, const QString& head, int digits, CounterMode mode,
                         const CounterOptions& options) {
  Database* d = pick(options.db);
  if (!d) return failed(QStringLiteral("no database"));
  // Beyond 18 digits a serial would no longer fit the arithmetic in capacity and leadingValue.
  if (digits < 1 || digits > kMaxDigits) return failed(QStringLiteral("serial length %1").arg(digits));
  Target t, stored;
  QString error;
  if (!resolve(*d, table, field, &t, &error) || !resolveStored(*d, options, &stored, &error)) return failed(error);
  if (t.field->type != db::FieldType::Char) return failed(QStringLiteral("%1.%2 is no text").arg(table, field));
  const QString h = oneCharHead(head);
  // Widths are counted in Big5 bytes, so a head of two bytes with 5 digits needs a field of at
  // least 7.
  if (text::big5Width(h) + digits > t.field->width) return refused(QString::fromUtf8(kMsgNumberTooLong), d);
  const QString full =
      QString::fromUtf8(t.name == QLatin1String("baseqno") ? kMsgCodeNumberFull : kMsgDocumentNumberFull);

  // Shared by the lambdas below. Its error text is read once the lock has ended, to tell the row's
  // own failures from those of the lock.
  OneRow row(*d, t);
  CounterResult r;
  QString refusal;
  // The next serial from the stored value, past the highest stored number when asked.
  auto next = [&](qlonglong* serial) {
    *serial = leadingValue(row.value.toString().mid(1, digits)) + 1;
    // The first character of the stored value is skipped as the head: "A00041" gives 42. The new
    // head does not have to match the stored one, so the serial runs on across heads.
    return movePastStored(*d, options, stored, h, digits, serial, &r, &row.error);
  };

  bool ok = false;
  switch (mode) {
    case CounterMode::Peek: {
      if (!row.read()) return failed(row.error);
      // Peek takes the lock only to create a missing row. Otherwise it reads freely and reserves
      // nothing, so a later Take may return a higher number.
      if (!row.rowid && !d->withFileLock({t.name}, [&] { return row.ensure(); }))
        return failed(row.error.isEmpty() ? d->lastError() : row.error);
      qlonglong serial = 0;
      if (!next(&serial)) return failed(row.error);
      if (serial > capacity(digits)) return refused(full, d);
      r.status = CounterStatus::Ok;
      r.number = h + padded(serial, digits);
      return r;
    }
    case CounterMode::Take:
      ok = d->withFileLock({t.name}, [&] {
        qlonglong serial = 0;
        // ensure reads the row again inside the lock, so two workstations cannot both start from
        // the same stored value.
        if (!row.ensure() || !next(&serial)) return false;
        if (serial > capacity(digits)) {
          // Returning false ends the locked step without a write. The text kept here tells a full
          // counter from a database error afterwards.
          refusal = full;
          return false;
        }
        r.number = h + padded(serial, digits);
        // The whole number is stored, head included: taking with head "B" after "A00041" leaves
        // "B00042" in the row.
        return row.write(r.number);
      });
      break;
    case CounterMode::GiveBack: {
      const QString prev = text::rtrim(options.previous);
      // Set before the lock, so the early exits inside it only need to return true to report that
      // nothing was given back.
      r.status = CounterStatus::NotGivenBack;
      ok = d->withFileLock({t.name}, [&] {
        // Only reads: a missing row holds no number to give back, so none is created for it.
        if (!row.read()) return false;
        const QString serial = prev.mid(1);
        // The row must still hold exactly the number being returned. If another number was taken
        // after it, stepping back would hand that one out again.
        if (!row.rowid || prev.size() != 1 + digits || !allDigits(serial) || row.value.toString() != prev) return true;
        const qlonglong v = serial.toLongLong();
        // Serial 0 has no number before it.
        if (v < 1) return true;
        // Giving back "A00042" stores "A00041", so the next Take gives 42 again.
        if (!row.write(prev.left(1) + padded(v - 1, digits))) return false;
        r.status = CounterStatus::Ok;
        r.number = prev;
        return true;
      });
      if (ok) return r;
      break;
    }
  }
  // A message box inside the lock would block the other workstations until someone answered it.
  if (!refusal.isEmpty()) return refused(refusal, d);
  if (!ok) return failed(row.error.isEmpty() ? d->lastError() : row.error);
  r.status = CounterStatus::Ok;
  return r;
}

// Five serial digits after the head. A refusal and a failure both come back as empty text, so a
// caller that must tell them apart should use takeOneRow.
QString getbotno(const QString& table, const QString& field, const QString& head, CounterMode mode,
                 const CounterOptions& options) {
  const CounterResult r = takeOneRow(table, field, head, 5, mode, options);
  return r.ok() ? r.number : QString();
}

// The same with six serial digits.
QString getbotno2(const QString& table, const QString& field, const QString& head, CounterMode mode,
                  const CounterOptions& options) {
  const CounterResult r = takeOneRow(table, field, head, 6, mode, options);
  return r.ok() ? r.number : QString();
}

// The counter table stores the period and the serial without the head. With head "A", period
// "2403" and 4 digits, a row "24030006" leads to the number "A24030007" and is changed to
// "24030007". A new period starts at 1, because no row of its shape exists yet.
CounterResult takePeriod(const QString& table, const QString& field, const QString& head, const QString& period,
                         int digits, CounterMode mode, const CounterOptions& options) {
  Database* d = pick(options.db);
  if (!d) return failed(QStringLiteral("no database"));
  if (digits < 1 || digits > kMaxDigits) return failed(QStringLiteral("serial length %1").arg(digits));
  Target t, stored;
  QString error;
  if (!resolve(*d, table, field, &t, &error) || !resolveStored(*d, options, &stored, &error)) return failed(error);
  if (t.field->type != db::FieldType::Char) return failed(QStringLiteral("%1.%2 is no text").arg(table, field));
  // The number must fit where it will be stored: the width of the named field, or ten characters
  // when no field is named.
  const int keyWidth = options.pastStored ? stored.field->width : kDocumentKeyWidth;
  // Two separate limits. The counter field holds period and serial, while the document key holds
  // the head as well.
  if (text::big5Width(period) + digits > t.field->width ||
      text::big5Width(head) + text::big5Width(period) + digits > keyWidth)
    return refused(QString::fromUtf8(kMsgNumberTooLong), d);

  // Only rows of this period's exact shape: a monthly YYMM never reads a daily YYMMDD row.
  const int periodLen = static_cast<int>(period.size());
  // Matches shapeWhere, which writes no "?" for an empty prefix.
  const QVariantList whereBinds = period.isEmpty() ? QVariantList{} : QVariantList{period};
  CounterResult r;
  QString refusal;
  // Gives the highest stored text of this period, or empty text when the period has no row yet.
  auto greatest = [&](QString* value) {
    QList<QVariantList> rows;
    if (!d->select(sql(*d, Sql::GreatestOfShape, t, periodLen, digits), whereBinds, &rows)) {
      error = d->lastError();
      return false;
    }
    *value = rows.isEmpty() ? QString() : db::toText(rows.first().value(0));
    return true;
  };
  auto next = [&](qlonglong* serial) {
    QString value;
    if (!greatest(&value)) return false;
    *serial = (value.isEmpty() ? 0 : value.mid(period.size()).toLongLong()) + 1;
    // The head belongs to the prefix here, unlike in the counter table, because the documents
    // store complete numbers.
    return movePastStored(*d, options, stored, head + period, digits, serial, &r, &error);
  };

  bool ok = false;
  switch (mode) {
    case CounterMode::Peek: {
      qlonglong serial = 0;
      // No lock and no new row: a period without a row simply counts from 0.
      if (!next(&serial)) return failed(error);
      if (serial > capacity(digits)) return refused(QString::fromUtf8(kMsgDocumentNumberFull), d);
      r.status = CounterStatus::Ok;
      r.number = head + period + padded(serial, digits);
      return r;
    }
    case CounterMode::Take:
      ok = d->withFileLock({t.name}, [&] {
        qlonglong serial = 0;
        if (!next(&serial)) return false;
        if (serial > capacity(digits)) {
          refusal = QString::fromUtf8(kMsgDocumentNumberFull);
          return false;
        }
        // Stored without the head, so different heads of one period draw from the same serial.
        const QString value = period + padded(serial, digits);
        // Every row of the period's shape follows (more than one only in tables written by hand).
        if (!d->exec(sql(*d, Sql::UpdateOfShape, t, periodLen, digits), QVariantList{value} + whereBinds)) {
          error = d->lastError();
          return false;
        }
        // No row changed means this is the first number of the period, so its row is added. The
        // lock held around both statements keeps two workstations from adding it twice.
        if (d->lastRowsAffected() == 0 && !d->exec(sql(*d, Sql::InsertValue, t), {value})) {
          error = d->lastError();
          return false;
        }
        r.number = head + value;
        return true;
      });
      break;
    case CounterMode::GiveBack: {
      const QString prev = text::rtrim(options.previous);
      // Cuts the number back into the stored form: "A24030007" with head "A" gives "24030007", and
      // removing the period leaves "0007".
      const QString value = prev.mid(head.size());
      const QString serial = value.mid(period.size());
      r.status = CounterStatus::NotGivenBack;
      if (!prev.startsWith(head + period) || serial.size() != digits || !allDigits(serial) || serial.toLongLong() < 1)
        return r;
      ok = d->withFileLock({t.name}, [&] {
        QString current;
        if (!greatest(&current)) return false;
        // Only the latest number of the period can go back. An older one leaves the counter alone
        // and the status at NotGivenBack.
        if (current != value) return true;
        // Returning serial 1 leaves a row with serial 0, from which the next Take gives 1 again.
        if (!d->exec(sql(*d, Sql::GiveBackValue, t), {period + padded(serial.toLongLong() - 1, digits), value})) {
          error = d->lastError();
          return false;
        }
        r.status = CounterStatus::Ok;
        r.number = prev;
        return true;
      });
      if (ok) return r;
      break;
    }
  }
  // Reached by Take and by a GiveBack whose locked step failed; Peek has returned earlier.
  if (!refusal.isEmpty()) return refused(refusal, d);
  if (!ok) return failed(error.isEmpty() ? d->lastError() : error);
  r.status = CounterStatus::Ok;
  return r;
}

// The text form of takePeriod, with empty text for anything but success.
QString getbotn(const QString& table, const QString& field, const QString& head, CounterMode mode,
                const QString& period, int runLength, const CounterOptions& options) {
  const CounterResult r = takePeriod(table, field, head, period, runLength, mode, options);
  return r.ok() ? r.number : QString();
}

// Reserves a block of serials in one step and returns the last one used before it. With "A00041"
// stored and a block of 5 it returns 41 and stores 46, so the caller owns 42 to 46. The answer -1
// means nothing was reserved, since 0 is a valid result for a new counter.
qlonglong getbotnlot2(const QString& table, const QString& field, const QString& head, int blockSize, int runLength,
                      db::Database* db) {
  Database* d = pick(db);
  // A block of 0 is accepted: it reserves nothing, but still writes the row with the given head.
  if (!d || blockSize < 0 || runLength < 1 || runLength > kMaxDigits) return -1;
  Target t;
  QString error;
  if (!resolve(*d, table, field, &t, &error) || t.field->type != db::FieldType::Char) return -1;
  // The head keeps its place even when blank, so the serial is read back from the same characters.
  const QString h = oneCharHead(head);
  if (text::big5Width(h) + runLength > t.field->width) {
    refused(QString::fromUtf8(kMsgNumberTooLong), d);
    return -1;
  }
  OneRow row(*d, t);
  qlonglong last = -1;
  bool full = false;
  const bool ok = d->withFileLock({t.name}, [&] {
    if (!row.ensure()) return false;
    last = leadingValue(row.value.toString().mid(1, runLength));
    // The whole block must fit, or none of it is reserved: with 5 digits and 99997 stored, a block
    // of 2 passes and a block of 3 is refused.
    if (last + blockSize > capacity(runLength)) {
      full = true;
      return false;
    }
    return row.write(h + padded(last + blockSize, runLength));
  });
  // Shown after the lock has ended, like the refusals in takeOneRow.
  if (full)
    refused(QString::fromUtf8(t.name == QLatin1String("baseqno") ? kMsgCodeNumberFull : kMsgDocumentNumberFull), d);
  return ok ? last : -1;
}

// Counts in a numeric field, without head or padding. Numbers start at 1 for a blank row, which
// leaves 0 free to mean that none was taken.
qlonglong getusesno(const QString& table, const QString& field, db::Database* db) {
  Database* d = pick(db);
  if (!d) return 0;
  Target t;
  QString error;
  if (!resolve(*d, table, field, &t, &error) || t.field->type != db::FieldType::Numeric) return 0;
  // The decimals and their point take room from the whole digits: a width of 8 with 2 decimals
  // leaves 5 digits, so the limit is 99999.
  const qlonglong most = capacity(qMin(t.field->width - (t.field->decimals ? t.field->decimals + 1 : 0), kMaxDigits));
  OneRow row(*d, t);
  qlonglong value = 0;
  bool full = false;
  const bool ok = d->withFileLock({t.name}, [&] {
    if (!row.ensure()) return false;
    const qlonglong current = db::toDecimal(row.value).toLongLong();
    // The counter stops at its limit and does not start over at 1.
    if (current >= most) {
      full = true;
      return false;
    }
    value = current + 1;
    return row.write(QVariant::fromValue(db::Decimal(value)));
  });
  if (full) refused(QString::fromUtf8(kMsgMealNumberFull), d);
  return ok ? value : 0;
}

// ---- A one-row counter set by hand ----

std::optional<QString> oneRowValue(const QString& table, const QString& field, db::Database* db, QString* error) {
  Database* d = pick(db);
  QString err;
  Target t;
  if (!d) err = QStringLiteral("no database");
  else if (resolve(*d, table, field, &t, &err)) {
    OneRow row(*d, t);
    // Looks without a lock and without creating the row, so a missing row gives the field's blank
    // value, not an error.
    if (row.read()) {
      if (t.field->type == db::FieldType::Numeric) return db::toDecimal(row.value).toString();
      return text::rtrim(db::toText(row.value));
    }
    err = row.error;
  }
  // The error pointer is optional and is written only on the failing path.
  if (error) *error = err;
  return std::nullopt;
}

// Puts a value into the counter row by hand, creating the row when it is missing. The value is
// checked in full before the lock is taken, so bad input leaves the table alone.
bool setOneRowValue(const QString& table, const QString& field, const QString& value, db::Database* db,
                    QString* error) {
  Database* d = pick(db);
  QString err;
  Target t;
  auto fail = [&](const QString& why) {
    if (error) *error = why;
    return false;
  };
  if (!d) return fail(QStringLiteral("no database"));
  if (!resolve(*d, table, field, &t, &err)) return fail(err);
  QVariant v;
  if (t.field->type == db::FieldType::Numeric) {
    const QString digits = value.trimmed();
    // Signs and decimal points fail the digit test, so a counter cannot become negative or
    // fractional. Blank input passes and is stored as 0.
    if (!allDigits(digits) || digits.size() > t.field->width - (t.field->decimals ? t.field->decimals + 1 : 0))
      return fail(QStringLiteral("%1.%2: not a number of its width").arg(table, field));
    v = QVariant::fromValue(
        db::Decimal::parse(digits.isEmpty() ? QStringLiteral("0") : digits).value_or(db::Decimal()));
  } else if (t.field->type == db::FieldType::Char) {
    // Trailing blanks do not count towards the width, and they are dropped before storing.
    if (text::big5Width(text::rtrim(value)) > t.field->width)
      return fail(QStringLiteral("%1.%2: longer than %3").arg(table, field).arg(t.field->width));
    v = text::rtrim(value);
  } else {
    return fail(QStringLiteral("%1.%2 is no counter").arg(table, field));
  }
  OneRow row(*d, t);
  // Both steps run under the same lock as a Take, so a value set by hand cannot fall between
  // another workstation's read and write.
  if (d->withFileLock({t.name}, [&] { return row.ensure() && row.write(v); })) return true;
  return fail(row.error.isEmpty() ? d->lastError() : row.error);
}

// ---- Numbers by kind ----

NumberSettings numberSettings(NumberKind kind) {
  NumberSettings s;
  switch (kind) {
    // Both kinds share one scheme and one head. numberPlan tells them apart later, for the daily
    // form.
    case NumberKind::Bill:
    case NumberKind::SalesDocument:
      s.scheme = setting::stored(setting::billnoscheme);
      s.head = setting::stored(setting::billnohead);
      break;
    case NumberKind::CashReceipt:
      s.scheme = setting::stored(setting::cashnoscheme);
      s.head = setting::stored(setting::cashnohead);
      break;
    // Has no settings of its own; numberPlan gives it a fixed form.
    case NumberKind::AdvanceReceipt: break;
    case NumberKind::InvoicePurchase:
      s.scheme = setting::stored(setting::recpsetscheme);
      s.head = setting::stored(setting::recpsethead);
      break;
    case NumberKind::GoodsCode:
      s.scheme = setting::stored(setting::goodnoscheme);
      s.head = setting::stored(setting::goodnohead);
      break;
    case NumberKind::CustomerCode:
      s.scheme = setting::stored(setting::ctmnoscheme);
      s.head = setting::stored(setting::ctmnohead);
      break;
  }
  // Set for every kind, because any per-period plan may need it.
  s.taiwanYear = setting::dateForm() == setting::DateForm::TaiwanYear;
  return s;
}

QString periodText(const QDate& date, PeriodForm form, bool taiwanYear) {
  // The Taiwan year counts from 1911, so 2024 becomes 113.
  const int year = date.year() - (taiwanYear ? 1911 : 0);
  // The last two digits of the year: 113 gives "13". Adding 100 before the second remainder keeps
  // a year below zero from giving a negative number: -1 becomes 99.
  const QString yy = padded(((year % 100) + 100) % 100, 2);
  const QString mm = padded(date.month(), 2), dd = padded(date.day(), 2);
  switch (form) {
    case PeriodForm::YYMMDD: return yy + mm + dd;
    case PeriodForm::YYMM: return yy + mm;
    // A Taiwan year is filled to four digits here, so 113 reads "0113" and the text stays eight
    // characters long.
    case PeriodForm::YYYYMMDD: return padded(((year % 10000) + 10000) % 10000, 4) + mm + dd;
  }
  return {};
}

// Only decides where a number comes from and touches no counter, so a plan can be made and
// inspected without using up a number.
NumberPlan numberPlan(NumberKind kind, const QDate& date, const NumberSettings& settings) {
  // An invalid date falls back to the working date, and that to the clock, so a period can be
  // formed in each case.
  QDate day = date.isValid() ? date : globals().xtoday;
  if (!day.isValid()) day = QDate::currentDate();
  // Only the first character of the setting counts, and an empty one is treated as a blank.
  const QChar scheme = settings.scheme.isEmpty() ? QLatin1Char(' ') : settings.scheme.at(0);
  const QString head = oneCharHead(settings.head);
  NumberPlan p;
  // Keeps the head, which a one-row counter stores together with its serial.
  auto oneRow = [&](const char* table, const char* field, int digits) {
    p.source = NumberPlan::Source::OneRow;
    p.table = QString::fromLatin1(table);
    p.field = QString::fromLatin1(field);
    p.head = head;
    p.digits = digits;
  };
  // Takes the head as an argument because the daily forms with a full year pass none. The column
  // is "seqno" in each per-period table.
  auto perPeriod = [&](const char* table, const QString& h, PeriodForm form, int digits) {
    p.source = NumberPlan::Source::PerPeriod;
    p.table = QString::fromLatin1(table);
    p.field = QStringLiteral("seqno");
    p.head = h;
    p.period = periodText(day, form, settings.taiwanYear);
    p.digits = digits;
  };
  // Names the table and field whose existing numbers the counter must pass, so numbers entered
  // there without the counter are not given twice.
  auto stored = [&](const char* table, const char* field) {
    p.pastStored = StoredNumbers{QString::fromLatin1(table), QString::fromLatin1(field)};
  };
  // Documents read billnoscheme's digits (cashnoscheme shares them), codes their own schemes.
  using Documents = setting::BillNumbering;
  const Documents documents = setting::option<Documents>(scheme.unicode());
  const bool typed = documents == Documents::Typed;
  const bool daily = documents == Documents::Daily;
  const bool monthly = scheme.unicode() >= setting::digitOf(Documents::Monthly);  // and every value above it
  const setting::GoodsNumbering goods = setting::option<setting::GoodsNumbering>(scheme.unicode());
  const setting::CustomerNumbering customers = setting::option<setting::CustomerNumbering>(scheme.unicode());
  switch (kind) {
    case NumberKind::Bill:
    case NumberKind::SalesDocument:
      // Leaves before a table or stored numbers are named, since a typed number needs neither.
      if (typed) break;
      // The ordering screen's day counts to 999 with the head; the back office's to 99 without it.
      if (daily && kind == NumberKind::Bill) perPeriod("oseqno", head, PeriodForm::YYMMDD, 3);
      else if (daily) perPeriod("oseqno", QString(), PeriodForm::YYYYMMDD, 2);
      else if (monthly) perPeriod("oseqno", head, PeriodForm::YYMM, 4);
      else oneRow("seqno", "outseqno", 5);
      // Applies to each of the four forms above, as all of them end up in the same field.
      stored("outp", "tradeno");
      break;
    case NumberKind::CashReceipt:
      if (typed) break;
      // The daily form has no head: eight date digits and two serial digits already make ten
      // characters.
      if (daily) perPeriod("chiseqno", QString(), PeriodForm::YYYYMMDD, 2);
      else if (monthly) perPeriod("chiseqno", head, PeriodForm::YYMM, 4);
      else oneRow("seqno", "ocashseqno", 5);
      stored("cashin", "cashino");
      break;
    case NumberKind::AdvanceReceipt:
      // Ignores scheme and head, so this kind is numbered daily whatever the settings say.
      perPeriod("preoseqno", QString(), PeriodForm::YYYYMMDD, 2);
      stored("preout", "cashino");
      break;
    case NumberKind::InvoicePurchase:
      // No stored numbers are named here, so this counter runs on its own row alone.
      if (!typed) oneRow("seqno", "recpseqno", 5);
      break;
    case NumberKind::GoodsCode:
      // Only the source is set. Group codes need a typed prefix and are made by groupserial, not
      // by takeNumber.
      if (goods == setting::GoodsNumbering::Group) p.source = NumberPlan::Source::Group;
      else if (goods != setting::GoodsNumbering::Typed) {
        oneRow("baseqno", "goodseqno", 5);
        stored("goods", "goodno");
      }
      break;
    case NumberKind::CustomerCode:
      if (customers == setting::CustomerNumbering::Group) p.source = NumberPlan::Source::Group;
      else if (customers != setting::CustomerNumbering::Typed) {
        // Six digits for the Serial6 scheme, five for the remaining ones.
        oneRow("baseqno", "ctmseqno", customers == setting::CustomerNumbering::Serial6 ? 6 : 5);
        stored("ctm", "ctmno");
      }
      break;
  }
  return p;
}

// Reads the settings on each call, so a changed scheme applies from the next number.
NumberPlan numberPlan(NumberKind kind, const QDate& date) { return numberPlan(kind, date, numberSettings(kind)); }

CounterResult takeNumber(const NumberPlan& plan, CounterMode mode, db::Database* db, const QString& previous) {
  CounterOptions o{db, previous, plan.pastStored};
  switch (plan.source) {
    case NumberPlan::Source::OneRow: return takeOneRow(plan.table, plan.field, plan.head, plan.digits, mode, o);
    case NumberPlan::Source::PerPeriod:
      return takePeriod(plan.table, plan.field, plan.head, plan.period, plan.digits, mode, o);
    case NumberPlan::Source::Typed:
    case NumberPlan::Source::Group: break;
  }
  // Typed and group plans take nothing here: the result says Typed and carries no number.
  CounterResult r;
  r.status = CounterStatus::Typed;
  return r;
}

// To give a number back, pass the date it was taken for. takePeriod compares the number with that
// date's period and leaves the counter alone when they differ.
CounterResult nextNumber(NumberKind kind, CounterMode mode, const QDate& date, db::Database* db,
                         const QString& previous) {
  return takeNumber(numberPlan(kind, date), mode, db, previous);
}

// ---- Group serials ----

CounterResult groupserial(CodeGroup group, const QString& typed, db::Database* db) {
  // Goods and customers have separate settings for the number of serial digits.
  const int digits = setting::number(group == CodeGroup::Goods ? setting::goodnodigits : setting::ctmnodigits);
  return groupserial(group, typed, digits, db);
}

// Turns "?AB" into the next free code of the group AB. With 4 digits and "0041" stored for AB it
// gives "AB0042". Each prefix has its own row in the group table, which is added on first use.
CounterResult groupserial(CodeGroup group, const QString& typed, int serialLength, db::Database* db) {
  CounterResult r;
  // Text without the leading mark is a finished code. It is returned as typed, before a database
  // is looked for.
  if (!typed.trimmed().startsWith(QLatin1Char('?'))) {
    r.status = CounterStatus::Typed;
    r.number = typed;
    return r;
  }
  const QString prefix = typed.trimmed().mid(1).trimmed();
  const int n = qBound(0, serialLength, kMaxDigits);
  // The full code may take 20 characters for goods and 10 for customers, and prefix and serial
  // share that room.
  const int width = group == CodeGroup::Goods ? 20 : 10;
  Database* d = pick(db);
  if (text::big5Width(prefix) > width - n)
    return refused(QStringLiteral("W") + prefix + QStringLiteral("長度超過允許範圍,請修正!"), d);
  if (!d) return failed(QStringLiteral("no database"));
  Target t, key, codes;
  QString error;
  const QString table = group == CodeGroup::Goods ? QStringLiteral("goodkseq") : QStringLiteral("ctmkseq");
  if (!resolve(*d, table, QStringLiteral("seqno"), &t, &error) ||
      !resolve(*d, table, QStringLiteral("ckno"), &key, &error))
    return failed(error);
  // The master table the codes go into: codes typed there by hand earlier are not handed out again.
  if (group == CodeGroup::Goods ? !resolve(*d, QStringLiteral("goods"), QStringLiteral("goodno"), &codes, &error)
                                : !resolve(*d, QStringLiteral("ctm"), QStringLiteral("ctmno"), &codes, &error))
    return failed(error);
  // Brought into the form in which the column stores it, so the comparison in codeStored can
  // match.
  const QVariant prefixCode = db::toStorage(*codes.field, db::normalize(*codes.field, prefix));
  // True when the code prefix + serial is already stored.
  auto codeStored = [&](bool* stored) {
    // Used only when there are no serial digits and the prefix alone is the code.
    QList<QVariantList> rows;
    if (!d->select(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?%3").arg(codes.table, codes.column, d->limit(1)),
                   {prefixCode}, &rows)) {
      error = d->lastError();
      return false;
    }
    *stored = !rows.isEmpty();
    return true;
  };
  // The serials from `from` on that stored codes prefix + n digits already use.
  auto usedSerials = [&](qlonglong from, QSet<qlonglong>* used) {
    QList<QVariantList> rows;
    // Asks just for the serials still ahead: from 42 with 4 digits the range runs from prefix +
    // 0042 to prefix + 9999.
    QVariantList binds{prefix + padded(from, n), prefix + QString(n, QLatin1Char('9'))};
    if (!prefix.isEmpty()) binds << prefix;
    if (!d->select(sql(*d, Sql::UsedOfShape, codes, static_cast<int>(prefix.size()), n), binds, &rows)) {
      error = d->lastError();
      return false;
    }
    for (const QVariantList& row : rows) used->insert(db::toText(row.value(0)).mid(prefix.size()).toLongLong());
    return true;
  };

  QString refusal, serial;
  const bool ok = d->withFileLock({t.name}, [&] {
    QList<QVariantList> rows;
    if (!d->select(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? ORDER BY \"_rowid\"%4")
                       .arg(t.column, t.table, key.column, d->limit(1)),
                   {db::toStorage(*key.field, db::normalize(*key.field, prefix))}, &rows)) {
      error = d->lastError();
      return false;
    }
    const bool found = !rows.isEmpty();
    // A group without a row starts from n zeros, so its first serial is 1 and the length test
    // below passes.
    const QString stored = found ? db::toText(rows.first().value(0)).trimmed() : QString(n, QLatin1Char('0'));
    // The length of the stored serial fixes the group's format. A group holding "0041" is refused
    // when 3 digits are asked for, so codes of one group do not mix lengths.
    if (stored.size() != n) {
      refusal = QStringLiteral("W此群組流水碼應為%1碼,不可變更為%2碼,請重新輸入群組代號!").arg(stored.size()).arg(n);
      return false;
    }
    if (n == 0) {
      // Without serial digits the prefix itself is the group's only code.
      bool taken = found;
      // A row for the prefix means the code was handed out before. Otherwise the master table
      // decides, which also finds codes entered there directly.
      if (!taken && !codeStored(&taken)) return false;
      if (taken) {
        refusal = QString::fromUtf8(kMsgGroupSerialFull);
        return false;
      }
    } else {
      qlonglong v = leadingValue(stored) + 1;
      // Used serials are fetched in one query and then skipped in memory: with "0041" stored and
      // 0042 and 0043 in use, the result is 44.
      QSet<qlonglong> used;
      if (v <= capacity(n) && !usedSerials(v, &used)) return false;
      while (used.contains(v)) ++v;
      // Tested after the skipping, which may itself have run past the last serial.
      if (v > capacity(n)) {
        refusal = QString::fromUtf8(kMsgGroupSerialFull);
        return false;
      }
      serial = padded(v, n);
    }
    // With no serial digits this stores blank text. The row then only marks the prefix as used.
    const QVariant serialValue = db::toStorage(*t.field, db::normalize(*t.field, serial));
    const QVariant keyValue = db::toStorage(*key.field, db::normalize(*key.field, prefix));
    // The binds follow each statement's own order: serial then key for the update, key then serial
    // for the insert.
    const bool written =
        found ? d->exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?").arg(t.table, t.column, key.column),
                        {serialValue, keyValue})
              : d->exec(QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (?, ?)").arg(t.table, key.column, t.column),
                        {keyValue, serialValue});
    if (!written) error = d->lastError();
    return written;
  });
  if (!refusal.isEmpty()) return refused(refusal, d);
  if (!ok) return failed(error.isEmpty() ? d->lastError() : error);
  r.status = CounterStatus::Ok;
  // The serial is empty for n = 0, so the code is then the prefix alone.
  r.number = prefix + serial;
  return r;
}

}  // namespace sp::frame
