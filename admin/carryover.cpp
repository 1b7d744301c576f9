/*
 * Moves the rows of a table into a table of the same name whose fields may have other types,
 * widths or decimals. The old structure comes from the database itself, or from a table file or
 * database file that is first loaded into a temporary table. CarryOver then turns each pair of
 * fields into an SQL expression that gives NULL for a value that does not fit; carry() searches
 * for such NULLs before it copies with one INSERT ... SELECT. These expressions call sp_big5cut
 * and sp_textnum, so install() must have run on the connection first. Numbers with decimals are
 * stored as whole numbers: 12.34 with two decimals is 1234.
 */
#include "admin/carryover.h"

#include <sqlite3.h>

#include <QAtomicInt>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include "frame/startup/login.h"
#include "platform/db/database.h"
#include "platform/db/values.h"
#include "platform/dbf/dbf.h"
#include "platform/text/big5.h"

namespace sp::admin {

using db::Database;
using db::FieldDef;
using db::FieldType;
using db::TableDef;

namespace {

// Gives the power as digits to paste into SQL: 3 gives "1000", 0 gives "1".
QString pow10(int k) {
  QString s = QStringLiteral("1");
  for (int i = 0; i < k; ++i) s += QLatin1Char('0');
  return s;
}

// These types are stored as text, dates included, so their blank is '' where the other types have
// 0.
bool isTextType(FieldType t) {
  return t == FieldType::Char || t == FieldType::Memo || t == FieldType::Date || t == FieldType::DateTime;
}

// Digits a number field holds, decimals included (the point takes one of the width).
int digitsOf(const FieldDef& f) { return f.width - (f.decimals > 0 ? 1 : 0); }

// ---- SQLite functions of the conversions -------------------------------------------------

const QRegularExpression& numberPattern() {
  // Accepts "12", "12.", ".5" and "-3.40"; refuses ".", "1e5" and "1,000". kPgTextNum repeats the
  // same pattern, and the two must change together or the databases will disagree on what a number
  // is.
  static const QRegularExpression re(QStringLiteral("^[-+]?([0-9]+\\.?[0-9]*|\\.[0-9]+)$"));
  return re;
}

// The text is fetched before its length because sqlite3_value_bytes counts the bytes of the form
// last converted to. An SQL NULL has no text and becomes an empty string.
QString argText(sqlite3_value* v) {
  const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
  return p ? QString::fromUtf8(p, sqlite3_value_bytes(v)) : QString();
}

// SQLite's side of sp_big5cut(text, width). SQLITE_TRANSIENT makes SQLite copy the bytes, which is
// needed because u is gone when the function returns.
void big5CutFn(sqlite3_context* ctx, int, sqlite3_value** argv) {
  const QString t = text::rtrim(text::big5Left(argText(argv[0]), sqlite3_value_int(argv[1])));
  const QByteArray u = t.toUtf8();
  sqlite3_result_text(ctx, u.constData(), static_cast<int>(u.size()), SQLITE_TRANSIENT);
}

// SQLite's side of sp_textnum(text, decimals): the text as a whole number scaled by that many
// decimals. Blank text is 0. Text that is no plain number gives NULL, which the carry-over takes
// as a value that does not fit.
void textNumFn(sqlite3_context* ctx, int, sqlite3_value** argv) {
  const QString t = argText(argv[0]).trimmed();
  const int d = sqlite3_value_int(argv[1]);
  if (t.isEmpty()) {
    sqlite3_result_int64(ctx, 0);
    return;
  }
  if (!numberPattern().match(t).hasMatch()) {
    sqlite3_result_null(ctx);
    return;
  }
  __int128 m = 0;
  try {
    m = db::Decimal::fromString(t).scaledTo(d);
  } catch (const db::DecimalOverflow&) {
    m = INT64_MAX + static_cast<__int128>(1);  // no value at that scale: NULL below, as one past 64 bits
  }
  // The lowest 64-bit value is refused as well, so the abs() that convert() puts around the result
  // cannot overflow.
  if (m > INT64_MAX || m < -INT64_MAX) {
    sqlite3_result_null(ctx);
    return;
  }
  sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(m));
}

// ---- PostgreSQL functions of the conversions ---------------------------------------------

const char* kPgBig5Cut =
    "CREATE OR REPLACE FUNCTION public.sp_big5cut(t text, n int) RETURNS text LANGUAGE plpgsql IMMUTABLE STRICT AS $f$ "
    "DECLARE r text := ''; used int := 0; w int; c text; "
    "BEGIN "
    "  t := rtrim(t); "
    "  IF t !~ '[^\\x01-\\x7f]' THEN RETURN rtrim(left(t, n)); END IF; "
    "  FOREACH c IN ARRAY regexp_split_to_array(t, '') LOOP "
    "    w := CASE WHEN c ~ '^[\\x01-\\x7f]$' THEN 1 ELSE 2 END; "
    "    EXIT WHEN used + w > n; "
    "    r := r || c; used := used + w; "
    "  END LOOP; "
    "  RETURN rtrim(r); "
    "END $f$";

// PostgreSQL's side of sp_textnum. '1.005' with 2 decimals becomes 100.5 and rounds to 101. The
// function is not STRICT, so a null argument reaches the coalesce and gives 0; a result too large
// for bigint raises an error, which the handler turns into NULL.
const char* kPgTextNum =
    "CREATE OR REPLACE FUNCTION public.sp_textnum(t text, d int) RETURNS bigint LANGUAGE plpgsql IMMUTABLE AS $f$ "
    "BEGIN "
    "  t := btrim(coalesce(t, '')); "
    "  IF t = '' THEN RETURN 0; END IF; "
    "  IF t !~ '^[-+]?([0-9]+\\.?[0-9]*|\\.[0-9]+)$' THEN RETURN NULL; END IF; "
    "  RETURN round(t::numeric * power(10::numeric, d))::bigint; "
    "EXCEPTION WHEN others THEN RETURN NULL; "
    "END $f$";

// Works on parts of the declared name because the two databases word their types differently:
// "INTEGER" and "bigint" are both int, "double precision" is real, and whatever matches nothing
// counts as text.
QString storageKind(const QString& declared) {
  const QString t = declared.toUpper();
  if (t.contains(QLatin1String("INT"))) return QStringLiteral("int");
  if (t.contains(QLatin1String("REAL")) || t.contains(QLatin1String("DOUBLE")) || t.contains(QLatin1String("FLOA")))
    return QStringLiteral("real");
  return QStringLiteral("text");
}

// A field of unknown type, from its storage and the program's definition of the same name.
FieldDef inferField(const QString& name, const QString& declared, const FieldDef* known) {
  const QString kind = storageKind(declared);
  if (kind == QLatin1String("real")) return db::B(name);
  if (kind == QLatin1String("int")) {
    // A whole-number column does not show how many decimals it was scaled by; only the program's
    // definition can tell. Without a usable one it is taken as 20 digits with no decimals, wide
    // enough that a Numeric target of fewer whole digits gets a range test.
    if (known &&
        (known->type == FieldType::Numeric || known->type == FieldType::Integer || known->type == FieldType::Logical)) {
      FieldDef f = *known;
      f.name = name;
      return f;
    }
    return db::N(name, 20, 0);
  }
  // A text column may hold dates, and the program's definition decides that. If the definition now
  // says number, the column is still read as text of unknown width, so that its values go through
  // the text conversions.
  if (known && isTextType(known->type)) {
    FieldDef f = *known;
    f.name = name;
    if (f.type == FieldType::Char) f.width = 0;  // width not known: always cut to the new width
    return f;
  }
  FieldDef f = db::C(name, 0);
  return f;
}

// Writes a scaled whole number v with its decimal point. For v = -5 and d = 2 the parts are '-', 5
// / 100 = 0, '.', and 100 + 5 = 105 without its first digit, giving -0.05. The sign is written
// separately because the whole part 0 would lose it, and adding the power keeps the leading zeros
// of the decimals.
QString numberText(const QString& v, int d) {
  if (d == 0) return QStringLiteral("CAST(%1 AS TEXT)").arg(v);
  const QString p = pow10(d);
  return QStringLiteral(
             "(CASE WHEN %1 < 0 THEN '-' ELSE '' END || CAST(abs(%1) / %2 AS TEXT) || '.' || "
             "substr(CAST(%2 + abs(%1) % %2 AS TEXT), 2))")
      .arg(v, p);
}

// v rounded half away from zero from d1 to d2 decimals (d2 < d1).
QString rescaleDown(const QString& v, int d1, int d2) {
  // From 3 decimals to 1 the divisor p is 100 and the half h is 50: 1250 becomes 1300 / 100 = 13,
  // so 1.250 turns into 1.3. Whole-number division drops the remainder towards zero, so a negative
  // value is made positive, rounded and negated again: -1250 gives -13.
  const QString p = pow10(d1 - d2);
  const QString h = QStringLiteral("5") + pow10(d1 - d2 - 1).mid(1);
  return QStringLiteral("(CASE WHEN %1 >= 0 THEN (%1 + %3) / %2 ELSE -((-(%1) + %3) / %2) END)").arg(v, p, h);
}

}  // namespace

// ---- the structure catalogue ---------------------------------------------------------------

TableDef structureTableDef(const QString& database) {
  TableDef t;
  t.database = database;
  t.name = QString::fromLatin1(kStructureTable);
  t.add(db::C(QStringLiteral("tablename"), 40))
      .add(db::C(QStringLiteral("fieldname"), 40))
      .add(db::C(QStringLiteral("fieldtype"), 20));
  return t;
}

// Writes the catalogue from the definitions the program has registered for this database.
bool writeStructure(Database& conn, const QString& database, QString* error) {
  QList<TableDef> tables;
  for (const TableDef* t : db::Registry::instance().tables(database)) tables << *t;
  return writeStructure(conn, database, tables, error);
}

// Stores one row per field, its type in the text form that FieldDef::parse reads back in
// storedTable() and loadDatabaseFileTable(). Names go in lower case because both look them up that
// way. The first failing insert ends the run; no transaction is opened here, so undoing the
// earlier rows is up to the caller.
bool writeStructure(Database& conn, const QString& database, const QList<TableDef>& tables, QString* error) {
  const TableDef def = structureTableDef(database);
  if (!conn.createTable(def)) {
    if (error) *error = conn.lastError();
    return false;
  }
  const QString sql = QStringLiteral("INSERT INTO %1 (\"tablename\", \"fieldname\", \"fieldtype\") VALUES (?, ?, ?)")
                          .arg(conn.qualified(def));
  for (const TableDef& t : tables)
    for (const FieldDef& f : t.fields)
      if (!conn.exec(sql, {t.name.toLower(), f.name.toLower(),
                           f.typeText() + (f.nullable ? QStringLiteral(" null") : QString())})) {
        if (error) *error = conn.lastError();
        return false;
      }
  return true;
}

// Rebuilds the definition of a table as it stands in the database. Each column takes its type from
// the catalogue if it is listed there, otherwise from inferField(). No value comes back when the
// query fails or when the table has no columns, which is also how a missing table shows.
std::optional<TableDef> storedTable(Database& conn, const QString& schema, const QString& table,
                                    const QString& database) {
  const QString name = table.toLower();
  const TableDef* known = db::Registry::instance().table(name, database);
  QList<QPair<QString, QString>> columns;  // name, declared type
  QList<QVariantList> rows;
  if (conn.isSqlite()) {
    if (!conn.select(QStringLiteral("PRAGMA %1.table_info(%2)").arg(Database::quote(schema), Database::quote(name)), {},
                     &rows))
      return std::nullopt;
    for (const QVariantList& r : rows) columns.append({r.value(1).toString(), r.value(2).toString()});
  } else {
    if (!conn.select(QStringLiteral("SELECT column_name, data_type FROM information_schema.columns "
                                    "WHERE table_schema = ? AND table_name = ? ORDER BY ordinal_position"),
                     {schema, name}, &rows))
      return std::nullopt;
    for (const QVariantList& r : rows) columns.append({r.value(0).toString(), r.value(1).toString()});
  }
  if (columns.isEmpty()) return std::nullopt;

  // The catalogue, when the database carries one.
  QHash<QString, FieldDef> catalogued;
  const QString catalogue =
      Database::quote(schema) + QLatin1Char('.') + Database::quote(QString::fromLatin1(kStructureTable));
  // The catalogue is looked for before it is read: on PostgreSQL a query on a missing table would
  // fail and spoil a transaction that is under way.
  const bool hasCatalogue =
      conn.isSqlite()
          ? conn.scalar(QStringLiteral("SELECT 1 FROM %1.sqlite_master WHERE type = 'table' AND name = ?")
                            .arg(Database::quote(schema)),
                        {QString::fromLatin1(kStructureTable)})
                .isValid()
          : conn.scalar(
                    QStringLiteral("SELECT 1 FROM information_schema.tables WHERE table_schema = ? AND table_name = ?"),
                    {schema, QString::fromLatin1(kStructureTable)})
                .isValid();
  if (hasCatalogue &&
      conn.select(QStringLiteral("SELECT \"fieldname\", \"fieldtype\" FROM %1 WHERE \"tablename\" = ?").arg(catalogue),
                  {name}, &rows))
    for (const QVariantList& r : rows)
      if (auto f = FieldDef::parse(r.value(0).toString() + QLatin1Char(' ') + r.value(1).toString()))
        catalogued.insert(f->name.toLower(), *f);

  TableDef def;
  def.database = database;
  def.name = name;
  for (const auto& [column, declared] : columns) {
    // The row number is no field of the definition; statement() carries it on its own.
    if (column == QLatin1String("_rowid")) continue;
    auto it = catalogued.constFind(column.toLower());
    if (it != catalogued.constEnd()) def.add(*it);
    else def.add(inferField(column.toLower(), declared, known ? known->field(column) : nullptr));
  }
  return def;
}

// ---- the carry-over ------------------------------------------------------------------------

bool hashCarriedPasswords(Database& conn, QString* error) {
  // carry() does not call this; it is a separate step for the caller, on three tables of the
  // database ST.
  const QString st = QStringLiteral("ST");
  return frame::hashReadablePasswords(
      conn, conn.qualified(st, QStringLiteral("psusermark")),
      {conn.qualified(st, QStringLiteral("psuseritem")), conn.qualified(st, QStringLiteral("psuseritem2"))}, error);
}

CarryOver::CarryOver(Database& conn) : conn_(conn) {}

bool CarryOver::install(QString* error) {
  if (conn_.isSqlite()) {
    // The driver hands out its connection as a typed pointer inside a QVariant. The type name is
    // compared first, because reading another driver's pointer as sqlite3* would crash.
    QVariant h = conn_.connection().driver()->handle();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0) {
      if (error) *error = QStringLiteral("SQLite driver gives no handle");
      return false;
    }
    sqlite3* handle = *static_cast<sqlite3* const*>(h.constData());
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    // SQLite keeps these functions with the connection, not in the file, so every connection that
    // runs the conversions needs its own install().
    if (sqlite3_create_function_v2(handle, "sp_big5cut", 2, flags, nullptr, &big5CutFn, nullptr, nullptr, nullptr) !=
            SQLITE_OK ||
        sqlite3_create_function_v2(handle, "sp_textnum", 2, flags, nullptr, &textNumFn, nullptr, nullptr, nullptr) !=
            SQLITE_OK) {
      if (error) *error = QString::fromUtf8(sqlite3_errmsg(handle));
      return false;
    }
    return true;
  }
  // On PostgreSQL the functions stay in the database. One that is found by name is kept as it is,
  // so a change to the SQL text above does not reach a database that already has it.
  for (const auto& [name, sql] : {std::pair{"sp_big5cut", kPgBig5Cut}, std::pair{"sp_textnum", kPgTextNum}}) {
    if (conn_.scalar(QStringLiteral("SELECT 1 FROM pg_proc WHERE proname = ?"), {QString::fromLatin1(name)}).isValid())
      continue;
    // Another program may create it at the same moment: what counts is that it exists afterwards.
    if (!conn_.exec(QString::fromLatin1(sql)) &&
        !conn_.scalar(QStringLiteral("SELECT 1 FROM pg_proc WHERE proname = ?"), {QString::fromLatin1(name)})
             .isValid()) {
      if (error) *error = conn_.lastError();
      return false;
    }
  }
  return true;
}

// Builds the SQL expression that turns a column of type `from` into a stored value of type `to`.
// When *checked comes back true, a NULL result marks a value that does not fit, and carry() has to
// look for it; when it stays false, the expression needs no search.
QString CarryOver::convert(const FieldDef& to, const FieldDef& from, const QString& column, bool* checked) const {
  *checked = false;
  const bool pg = !conn_.isSqlite();
  // Two equal nullable fields are copied untouched, so their nulls survive. A width of 0 means
  // unknown and never counts as equal.
  if (to.nullable && from.nullable && to.type == from.type && to.width == from.width && to.decimals == from.decimals &&
      from.width > 0)
    return column;
  // A missing value of the old table reads as the blank of its type.
  const QString blank = isTextType(from.type) ? QStringLiteral("''") : QStringLiteral("0");
  // With nulls replaced here, a NULL that comes out of a checked expression can only mean a failed
  // conversion. It also means that a null going from one nullable number field to a wider one
  // arrives as 0.
  const QString v = from.nullable || to.nullable ? QStringLiteral("COALESCE(%1, %2)").arg(column, blank) : column;
  const QString nul = QStringLiteral("NULL");
  auto orNull = [&](const QString& ok, const QString& value) {
    *checked = true;
    return QStringLiteral("(CASE WHEN %1 THEN %2 ELSE %3 END)").arg(ok, value, nul);
  };
  auto textNum = [&](int d) {
    *checked = true;
    return QStringLiteral("sp_textnum(%1, %2)").arg(v).arg(d);
  };
  auto digitsLike = [&](const QString& e, int n, bool dashed) {
    // SQLite's GLOB has no repeat count, so each digit is spelled out there. The dashed form has a
    // fixed shape and ignores n.
    if (pg)
      return dashed ? QStringLiteral("%1 ~ '^[0-9]{4}-[0-9]{2}-[0-9]{2}$'").arg(e)
                    : QStringLiteral("%1 ~ '^[0-9]{%2}$'").arg(e).arg(n);
    QString g;
    if (dashed) g = QStringLiteral("[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]");
    else
      for (int i = 0; i < n; ++i) g += QStringLiteral("[0-9]");
    return QStringLiteral("%1 GLOB '%2'").arg(e, g);
  };
  const QString real = pg ? QStringLiteral("DOUBLE PRECISION") : QStringLiteral("REAL");
  const QString bigint = QStringLiteral("BIGINT");

  switch (to.type) {
    case FieldType::Char:
    case FieldType::Memo: {
      const bool memo = to.type == FieldType::Memo;
      QString text;
      switch (from.type) {
        case FieldType::Char:
        case FieldType::Memo:
        case FieldType::Date:
        case FieldType::DateTime:
          // Text that may be too long is cut silently and leaves *checked false, unlike a number,
          // which is refused. C(10) into C(20) passes straight through, C(20) into C(10) is cut,
          // and a source of unknown width is always cut.
          if (memo || (from.type == FieldType::Char && from.width > 0 && from.width <= to.width)) return v;
          // Widths count a character outside ASCII as two. On PostgreSQL, cutting 'A中文B' to 4
          // takes A (1) and 中 (3); 文 would make 5, so the result is 'A中' and no character is
          // split.
          return QStringLiteral("sp_big5cut(%1, %2)").arg(v).arg(to.width);
        // A stored 1205 with two decimals becomes '12.05': five characters, which fit C(5) and are
        // refused for C(4).
        case FieldType::Numeric: text = numberText(v, from.decimals); break;
        case FieldType::Integer:
        case FieldType::Double: text = QStringLiteral("CAST(%1 AS TEXT)").arg(v); break;
        case FieldType::Logical: text = QStringLiteral("(CASE WHEN %1 <> 0 THEN 'T' ELSE 'F' END)").arg(v); break;
      }
      if (memo) return text;
      // A number is never cut: one too long for the text fails.
      return orNull(QStringLiteral("length(%1) <= %2").arg(text).arg(to.width), text);
    }
    case FieldType::Numeric: {
      QString value;
      bool mayOverflow = true;
      switch (from.type) {
        case FieldType::Numeric:
          // Equal decimals need no change of the stored number. Going from 1 decimal to 3
          // multiplies it by 100, so 12.5 stored as 125 becomes 12500; going down rounds.
          if (to.decimals == from.decimals) value = v;
          else if (to.decimals > from.decimals)
            value = QStringLiteral("(%1 * %2)").arg(v, pow10(to.decimals - from.decimals));
          else value = rescaleDown(v, from.decimals, to.decimals);
          mayOverflow = from.width == 0 || digitsOf(to) - to.decimals < digitsOf(from) - from.decimals;
          break;
        case FieldType::Integer:
        case FieldType::Logical:
          value = to.decimals ? QStringLiteral("(%1 * %2)").arg(v, pow10(to.decimals)) : v;
          break;
        case FieldType::Double:
          value = QStringLiteral("CAST(ROUND(%1 * %2) AS %3)").arg(v, pow10(to.decimals), bigint);
          break;
        case FieldType::Char:
        case FieldType::Memo: value = textNum(to.decimals); break;
        case FieldType::Date:
        // A date has no meaning as a number: only the blank one passes, as 0, and a real date is
        // refused. The way back, from number to date, likewise accepts only 0.
        case FieldType::DateTime: return orNull(QStringLiteral("%1 = ''").arg(v), QStringLiteral("0"));
      }
      if (from.type == FieldType::Logical) mayOverflow = false;
      if (!mayOverflow || digitsOf(to) >= 18) return value;
      // The bound is on the stored number, decimals included. N(8,2) has 7 digits once the point
      // is taken off, so the stored value must stay below 10000000, which is 99999.99 at most.
      return orNull(QStringLiteral("abs(%1) < %2").arg(value, pow10(digitsOf(to))), value);
    }
    case FieldType::Integer: {
      QString value;
      switch (from.type) {
        case FieldType::Integer:
        case FieldType::Logical: return v;
        case FieldType::Numeric: value = from.decimals ? rescaleDown(v, from.decimals, 0) : v; break;
        case FieldType::Double: value = QStringLiteral("CAST(ROUND(%1) AS %2)").arg(v, bigint); break;
        case FieldType::Char:
        case FieldType::Memo: value = textNum(0); break;
        case FieldType::Date:
        case FieldType::DateTime: return orNull(QStringLiteral("%1 = ''").arg(v), QStringLiteral("0"));
      }
      // The bound is the same on both sides, so -2147483648 is refused although 32 bits could hold
      // it.
      return orNull(QStringLiteral("abs(%1) <= 2147483647").arg(value), value);
    }
    case FieldType::Logical:
      switch (from.type) {
        case FieldType::Logical: return v;
        case FieldType::Numeric:
        case FieldType::Integer:
        case FieldType::Double: return QStringLiteral("(CASE WHEN %1 <> 0 THEN 1 ELSE 0 END)").arg(v);
        default:
          // Text is never refused here: whatever is not in the list, blank included, becomes
          // false.
          return QStringLiteral("(CASE WHEN upper(trim(%1)) IN ('T', '.T.', 'Y', '1', 'TRUE') THEN 1 ELSE 0 END)")
              .arg(v);
      }
    case FieldType::Date:
    case FieldType::DateTime: {
      const bool stamp = to.type == FieldType::DateTime;
      switch (from.type) {
        case FieldType::Date:
          return stamp ? QStringLiteral("(CASE WHEN %1 = '' THEN '' ELSE %1 || ' 00:00:00' END)").arg(v) : v;
        case FieldType::DateTime: return stamp ? v : QStringLiteral("substr(%1, 1, 10)").arg(v);
        case FieldType::Char:
        case FieldType::Memo: {
          // "yyyy-MM-dd" or the eight digits of DTOS; blank is the empty date.
          const QString t = QStringLiteral("trim(%1)").arg(v);
          // '20240501' becomes '2024-05-01', and a dashed date stays as it is. '2024/05/01' has
          // ten characters but the wrong shape, so it ends in NULL and is reported.
          const QString day = QStringLiteral(
                                  "(CASE WHEN %1 = '' THEN '' WHEN length(%1) = 10 AND %2 THEN %1 "
                                  "WHEN length(%1) = 8 AND %3 THEN substr(%1, 1, 4) || '-' || substr(%1, 5, 2) || '-' "
                                  "|| substr(%1, 7, 2) "
                                  "ELSE NULL END)")
                                  .arg(t, digitsLike(t, 10, true), digitsLike(t, 8, false));
          *checked = true;
          // A refused day stays refused: NULL = '' is not true, and NULL joined with the time is
          // NULL again. A blank day stays blank and gets no time.
          return stamp ? QStringLiteral("(CASE WHEN %1 = '' THEN '' ELSE %1 || ' 00:00:00' END)").arg(day) : day;
        }
        default: return orNull(QStringLiteral("%1 = 0").arg(v), QStringLiteral("''"));
      }
    }
    case FieldType::Double:
      switch (from.type) {
        case FieldType::Double: return v;
        // The cast comes before the division; otherwise 1234 / 100 would be a whole-number
        // division and give 12 instead of 12.34.
        case FieldType::Numeric: return QStringLiteral("(CAST(%1 AS %2) / %3)").arg(v, real, pow10(from.decimals));
        case FieldType::Integer:
        case FieldType::Logical: return QStringLiteral("CAST(%1 AS %2)").arg(v, real);
        case FieldType::Char:
        // The text goes through sp_textnum with six decimals, so '1.5' becomes 1500000 and then
        // 1.5. Further decimals are rounded away, and a number whose millionfold passes 64 bits is
        // refused.
        case FieldType::Memo: return QStringLiteral("(CAST(%1 AS %2) / 1000000)").arg(textNum(6), real);
        default: return orNull(QStringLiteral("%1 = ''").arg(v), QStringLiteral("0"));
      }
  }
  return v;
}

QString CarryOver::statement(const QString& targetName, const TableDef& target, const QString& sourceName,
                             const TableDef& source) const {
  // The two lists grow in step, one name and one expression per field. Fields are matched by name,
  // so a field that only the source has is left behind.
  QStringList into, values;
  // Stored order carries over: the rows keep their order in the new table.
  into << QStringLiteral("\"_rowid\"");
  values << QStringLiteral("s.\"_rowid\"");
  for (const FieldDef& f : target.fields) {
    const FieldDef* from = source.field(f.name);
    if (!from) continue;  // a new field starts blank (its default)
    // The flag is not used here: carry() has already searched the same expressions for NULLs.
    bool checked = false;
    into << Database::quote(f.name.toLower());
    values << convert(f, *from, QStringLiteral("s.") + Database::quote(from->name.toLower()), &checked);
  }
  return QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4 s ORDER BY s.\"_rowid\"")
      .arg(targetName, into.join(QStringLiteral(", ")), values.join(QStringLiteral(", ")), sourceName);
}

// Copies a whole table and confirms the result by counting. The target must be empty beforehand,
// since all of its rows are compared with the source. No transaction is opened here: when a step
// after the insert fails, the rows are already in the target and the caller has to undo them.
bool CarryOver::carry(const QString& targetName, const TableDef& target, const QString& sourceName,
                      const TableDef& source, CarryCount* count, QString* error) {
  const QString table = target.name.toUpper();
  // A value that cannot be converted is found before anything is written, and named.
  for (const FieldDef& f : target.fields) {
    const FieldDef* from = source.field(f.name);
    if (!from) continue;
    bool checked = false;
    const QString e = convert(f, *from, QStringLiteral("s.") + Database::quote(from->name.toLower()), &checked);
    if (!checked) continue;
    QList<QVariantList> bad;
    // Runs the very expression the insert will use and fetches the first row where it gives NULL,
    // together with the old value and the row number for the message.
    if (!conn_.select(
            QStringLiteral("SELECT %1, s.\"_rowid\" FROM %2 s WHERE (%3) IS NULL ORDER BY s.\"_rowid\"%4")
                .arg(QStringLiteral("s.") + Database::quote(from->name.toLower()), sourceName, e, conn_.limit(1)),
            {}, &bad)) {
      if (error) *error = QStringLiteral("%1.%2: %3").arg(table, f.name.toUpper(), conn_.lastError());
      return false;
    }
    if (!bad.isEmpty()) {
      // The row as the source numbers it: a table file's record number, a database file's row.
      if (error)
        *error = QStringLiteral("%1.%2 第 %3 筆:「%4」不符新欄位 %5")
                     .arg(table, f.name.toUpper(), bad.first().value(1).toString(), bad.first().value(0).toString(),
                          f.typeText());
      return false;
    }
  }
  const qlonglong before = conn_.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(sourceName)).toLongLong();
  if (!conn_.exec(statement(targetName, target, sourceName, source))) {
    if (error) *error = QStringLiteral("%1: %2").arg(table, conn_.lastError());
    return false;
  }
  // Rows inserted with their own _rowid do not move PostgreSQL's sequence, and the next ordinary
  // insert would reuse a number. With 57 as the highest number the sequence is set to 58; the
  // `false` makes 58 itself the next one given out. An empty table starts at 1.
  if (!conn_.isSqlite() && !conn_
                                .scalar(QStringLiteral("SELECT setval(pg_get_serial_sequence(?, '_rowid'), (SELECT "
                                                       "COALESCE(MAX(\"_rowid\"), 0) + 1 FROM %1), false)")
                                            .arg(targetName),
                                        {targetName})
                                .isValid()) {
    if (error) *error = QStringLiteral("%1: %2").arg(table, conn_.lastError());
    return false;
  }
  const qlonglong after = conn_.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(targetName)).toLongLong();
  if (count) *count = {before, after};
  if (before != after) {
    if (error) *error = QStringLiteral("%1: 來源 %2 筆,轉入 %3 筆").arg(table).arg(before).arg(after);
    return false;
  }
  return true;
}

// ---- sources read through a temporary table ----------------------------------------------

namespace {

// The rows, each led by its row number when `numbered`.
bool insertRows(Database& conn, const TableDef& def, const QList<QVariantList>& rows, QString* error,
                bool numbered = false) {
  // Values are bound by position, so each row must follow the order of def.fields, with the row
  // number in front when `numbered` is set. Without it the temporary table numbers the rows
  // itself.
  QStringList cols, marks;
  if (numbered) {
    cols << QStringLiteral("\"_rowid\"");
    marks << QStringLiteral("?");
  }
  for (const FieldDef& f : def.fields) {
    cols << Database::quote(f.name.toLower());
    marks << QStringLiteral("?");
  }
  const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                          .arg(conn.qualified(QStringLiteral("TEMP"), def.name), cols.join(QStringLiteral(", ")),
                               marks.join(QStringLiteral(", ")));
  for (const QVariantList& r : rows)
    if (!conn.exec(sql, r)) {
      if (error) *error = conn.lastError();
      return false;
    }
  return true;
}

}  // namespace

// Loads a table file into a temporary table of this connection, so that carry() can read it like
// any other source. The whole file is held in memory meanwhile, and *def is filled only on
// success.
bool loadDbf(Database& conn, const QString& path, const QString& tempName, TableDef* def, QString* error) {
  dbf::Table t;
  if (!dbf::read(path, &t, error)) return false;
  TableDef d;
  d.database = QStringLiteral("TEMP");
  d.name = tempName.toLower();
  // A number field wider than a stored number's 18 digits is held as its exact text: the
  // carry-over reads it as any text and names a value that does not fit its new field.
  QList<bool> wide;
  for (const dbf::Field& f : t.fields) {
    const QString n = f.name.toLower();
    const bool isNumber = f.type == 'N' || f.type == 'F';
    // The point takes one place: N(19,2) has 18 digits and stays a number, while N(20,2) has 19
    // and is held as text.
    wide << (isNumber && f.width - (f.decimals > 0 ? 1 : 0) > 18);
    if (wide.last()) {
      d.add(db::C(n, f.width));
      continue;
    }
    switch (f.type) {
      case 'C': d.add(db::C(n, f.width)); break;
      case 'N':
      case 'F': d.add(db::N(n, f.width, f.decimals)); break;
      case 'Y': d.add(db::N(n, 19, 4)); break;
      case 'D': d.add(db::D(n)); break;
      case 'T': d.add(db::T(n)); break;
      case 'L': d.add(db::L(n)); break;
      case 'I': d.add(db::I(n)); break;
      case 'M': d.add(db::M(n)); break;
      case 'B': d.add(db::B(n)); break;
      default: d.add(db::C(n, f.width)); break;
    }
  }
  if (!conn.createTemp(d)) {
    if (error) *error = conn.lastError();
    return false;
  }
  // Each row keeps its record number, so that a value refused later names its row.
  QList<QVariantList> rows;
  for (int recno = 1; recno <= t.rows.size(); ++recno) {
    const dbf::Row& r = t.rows[recno - 1];
    // Deleted records are left out but still counted: with record 2 of 3 deleted, the rows are
    // numbered 1 and 3.
    if (r.deleted) continue;
    QVariantList out{recno};
    for (int i = 0; i < d.fields.size(); ++i) {
      const QVariant v = r.values.value(i);
      if (wide[i]) {
        const int decimals = t.fields[i].decimals;
        // The missing value is an empty string and not a null one, because Qt binds a null QString
        // as SQL NULL.
        out << (v.isValid() ? db::toDecimal(v).rounded(decimals).toString(decimals) : QStringLiteral(""));
        continue;
      }
      try {
        out << db::toStorage(d.fields[i], db::normalize(d.fields[i], v));
      } catch (const db::DecimalOverflow&) {
        if (error)
          *error = QStringLiteral("%1 第 %2 筆:「%3」超出可存放的範圍")
                       .arg(d.fields[i].name.toUpper())
                       .arg(recno)
                       .arg(db::toText(v));
        return false;
      }
    }
    rows << out;
  }
  if (!insertRows(conn, d, rows, error, true)) return false;
  *def = d;
  return true;
}

namespace {
// Gives each reader a connection name of its own; addDatabase() with a name in use would replace
// the connection of another reader.
QAtomicInt g_fileReader;

// A read-only connection to one database file; the name is removed with the object.
struct FileReader {
  QString name;
  QSqlDatabase c;
  explicit FileReader(const QString& file) {
    name = QStringLiteral("spcarry_%1").arg(g_fileReader.fetchAndAddRelaxed(1));
    c = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    c.setDatabaseName(file);
    c.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
  }
  ~FileReader() {
    c.close();
    // removeDatabase() expects that nobody uses the connection any more, so the member lets go of
    // it first. Queries on it must be gone too, which holds where they are declared after the
    // reader and so destroyed before it.
    c = QSqlDatabase();
    QSqlDatabase::removeDatabase(name);
  }
};
}  // namespace

// Any failure, such as a missing or unreadable file, counts as "not there". The name is compared
// in lower case, the way the tables are stored.
bool databaseFileHolds(const QString& file, const QString& table) {
  if (file.isEmpty() || !QFileInfo(file).isFile()) return false;
  FileReader r(file);
  if (!r.c.open()) return false;
  QSqlQuery q(r.c);
  q.prepare(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?"));
  q.addBindValue(table.toLower());
  return q.exec() && q.next();
}

// Does for a separate SQLite file what storedTable() does for a schema, and copies the rows as
// well. They pass through memory because the target connection may be PostgreSQL, which cannot
// read the file. The values are already in stored form, so they are copied without conversion,
// unlike those of loadDbf().
bool loadDatabaseFileTable(Database& conn, const QString& file, const QString& table, const QString& database,
                           const QString& tempName, TableDef* def, QString* error) {
  FileReader r(file);
  if (!r.c.open()) {
    if (error) *error = r.c.lastError().text();
    return false;
  }
  const QString name = table.toLower();
  QList<QPair<QString, QString>> columns;
  QHash<QString, FieldDef> catalogued;
  {
    QSqlQuery q(r.c);
    if (!q.exec(QStringLiteral("PRAGMA table_info(%1)").arg(Database::quote(name)))) {
      if (error) *error = q.lastError().text();
      return false;
    }
    while (q.next()) columns.append({q.value(1).toString(), q.value(2).toString()});
    QSqlQuery c(r.c);
    c.prepare(QStringLiteral("SELECT \"fieldname\", \"fieldtype\" FROM %1 WHERE \"tablename\" = ?")
                  .arg(Database::quote(QString::fromLatin1(kStructureTable))));
    c.addBindValue(name);
    // A file without the catalogue makes this query fail. That is no error: the types are then
    // inferred column by column.
    if (c.exec())
      while (c.next())
        if (auto f = FieldDef::parse(c.value(0).toString() + QLatin1Char(' ') + c.value(1).toString()))
          catalogued.insert(f->name.toLower(), *f);
  }
  const TableDef* known = db::Registry::instance().table(name, database);
  TableDef d;
  d.database = QStringLiteral("TEMP");
  d.name = tempName.toLower();
  QStringList select;
  for (const auto& [column, declared] : columns) {
    if (column == QLatin1String("_rowid")) continue;
    auto it = catalogued.constFind(column.toLower());
    FieldDef f = it != catalogued.constEnd()
                     ? *it
                     : inferField(column.toLower(), declared, known ? known->field(column) : nullptr);
    f.nullable = true;  // as stored, nulls included; the carry-over reads a null as blank
    d.add(f);
    // Collected in the same order as d.fields, because insertRows() matches values to columns by
    // position.
    select << Database::quote(column);
  }
  if (!conn.createTemp(d)) {
    if (error) *error = conn.lastError();
    return false;
  }
  QSqlQuery q(r.c);
  q.setForwardOnly(true);
  if (!q.exec(QStringLiteral("SELECT %1 FROM %2 ORDER BY \"_rowid\"")
                  .arg(select.join(QStringLiteral(", ")), Database::quote(name)))) {
    if (error) *error = q.lastError().text();
    return false;
  }
  QList<QVariantList> rows;
  while (q.next()) {
    QVariantList row;
    for (int i = 0; i < select.size(); ++i) row << q.value(i);
    rows << row;
  }
  if (!insertRows(conn, d, rows, error)) return false;
  *def = d;
  return true;
}

// Compares without regard to case, so "CUST.DBF" is found for "cust" with "dbf" on any file
// system. An empty suffix stands for the bare name. The folder is walked on the outside, so when
// several files match, the first in the listing wins and the order of the suffixes gives no
// preference. Nothing found gives a null string.
QString findFile(const QString& folder, const QString& name, const QStringList& suffixes) {
  QDir dir(folder);
  if (!dir.exists()) return {};
  for (const QFileInfo& fi : dir.entryInfoList(QDir::Files)) {
    for (const QString& s : suffixes) {
      const QString want = s.isEmpty() ? name : name + QLatin1Char('.') + s;
      if (fi.fileName().compare(want, Qt::CaseInsensitive) == 0) return fi.absoluteFilePath();
    }
  }
  return {};
}

}  // namespace sp::admin
