/*
 * Finds rows by key and hands back one field, a joined value or the whole row. Each given key is
 * first turned by keyValue into a value the field could hold; if that fails, nothing is searched.
 * getrow prefers a cursor the workspace holds and otherwise asks the database, and the getfldname
 * and getname families are thin layers over it that differ in what a miss returns. getbfldname and
 * getsort go straight to the database and do not see unsaved changes. The overloads without a
 * workspace or database use the default one, or return a miss when there is none.
 */
#include "frame/data/lookups.h"

#include <optional>

#include "frame/procedures/format.h"
#include "platform/db/cursor.h"
#include "platform/db/values.h"
#include "platform/text/big5.h"

namespace sp::frame {
namespace {

QVariant emptyText() { return QVariant(QStringLiteral("")); }

bool isNumberType(db::FieldType t) {
  return t == db::FieldType::Numeric || t == db::FieldType::Integer || t == db::FieldType::Double;
}

std::optional<db::Decimal> numberOf(const QVariant& v) {
  if (v.metaType() == QMetaType::fromType<db::Decimal>()) return v.value<db::Decimal>();
  switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong: return db::Decimal(v.toLongLong());
    case QMetaType::Double:
    // A binary double rarely equals its decimal form, so it is brought to 8 decimals, the same
    // scale keyValue allows a Double field. 0.1 + 0.2 thus becomes 0.3 and can match a stored 0.3.
    case QMetaType::Float: return db::Decimal::fromDouble(v.toDouble(), 8);
    case QMetaType::QString: return db::Decimal::parse(v.toString());
    default: return std::nullopt;
  }
}

// The value as a value of the key field, or nullopt when it can be none (then nothing matches).
std::optional<QVariant> keyValue(const db::FieldDef& f, const QVariant& v) {
  if (!v.isValid()) return std::nullopt;
  const int type = v.metaType().id();
  switch (f.type) {
    case db::FieldType::Char:
    case db::FieldType::Memo: {
      if (type != QMetaType::QString && type != QMetaType::QByteArray && type != QMetaType::QChar) return std::nullopt;
      // Trailing blanks go before the width check, so "AB12  " fits a Char field of width 4. The
      // width is measured in Big5 terms, not in QString characters; a Memo has no limit.
      const QString s = text::rtrim(v.toString());
      if (f.type == db::FieldType::Char && text::big5Width(s) > f.width)
        return std::nullopt;  // no stored code is that long
      return QVariant(s);
    }
    case db::FieldType::Numeric:
    case db::FieldType::Integer:
    case db::FieldType::Double: {
      const std::optional<db::Decimal> n = numberOf(v);
      if (!n) return std::nullopt;
      // The scale the field can store: its own for Numeric, none for Integer, 8 for Double. With 2
      // decimals 1.5 passes because rounding leaves it equal, while 1.234 becomes 1.23 and
      // differs. Searching with the rounded key instead would find the row of another value.
      const int decimals = f.type == db::FieldType::Numeric ? f.decimals : (f.type == db::FieldType::Integer ? 0 : 8);
      if (n->rounded(decimals) != *n) return std::nullopt;  // no stored value has those decimals
      return db::normalize(f, QVariant::fromValue(*n));
    }
    case db::FieldType::Date:
    case db::FieldType::DateTime: {
      if (type == QMetaType::QDate || type == QMetaType::QDateTime) return db::normalize(f, v);
      if (type != QMetaType::QString) return std::nullopt;
      // Blank text asks for the rows whose date is empty, so it becomes the field's blank value
      // before the validity test, which would turn it away.
      if (v.toString().trimmed().isEmpty()) return db::blankValue(f);
      const QVariant d = db::normalize(f, v);
      const bool valid = f.type == db::FieldType::Date ? d.toDate().isValid() : d.toDateTime().isValid();
      if (!valid) return std::nullopt;
      return d;
    }
    case db::FieldType::Logical:
      if (type == QMetaType::Bool) return v;
      // Any number but 0 counts as true. Text is kept out although numberOf could parse it, so "1"
      // does not match a logical key.
      if (const auto n = numberOf(v); n && type != QMetaType::QString) return QVariant(!n->isZero());
      return std::nullopt;
  }
  return std::nullopt;
}

int fieldIndex(const QList<db::FieldDef>& fields, const QString& name) {
  const QString n = name.trimmed();
  for (int i = 0; i < fields.size(); ++i)
    if (fields[i].name.compare(n, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

// The search in a cursor the workspace holds: from the top, in its order; stays on the row found.
LookupRow searchCursor(db::Cursor& c, const QStringList& keys, const QVariantList& values) {
  LookupRow r;
  // Set before any key is checked, so that after a miss LookupRow::value still knows the field's
  // type and can give its empty value.
  r.fields = c.fieldDefs();
  QList<int> cols;
  QVariantList want;
  for (int k = 0; k < keys.size(); ++k) {
    const int i = c.columnIndex(keys[k].trimmed());
    const std::optional<QVariant> v = i < 0 ? std::nullopt : keyValue(c.column(i).type, values.value(k));
    if (!v) {  // nothing can match: the table stands at its end, as after a search that failed
      c.last();
      c.next();
      return r;
    }
    cols << i;
    want << *v;
  }
  const bool hit = c.locate([&](const db::Cursor& row) {
    for (int k = 0; k < cols.size(); ++k)
      if (db::compareValues(row.column(cols[k]).type, row.value(cols[k]), want[k]) != 0) return false;
    return true;
  });
  if (!hit) return r;
  r.found = true;
  // locate has left the cursor on the hit, so these are that row's values. They follow the column
  // index to line up with fields.
  for (int i = 0; i < c.columnCount(); ++i) r.values << c.value(i);
  return r;
}

// The search in a table of the databases: one bound query, the first row in stored order.
LookupRow searchTable(db::Database& db, const QString& table, const QStringList& keys, const QVariantList& values) {
  LookupRow r;
  // Table names are looked up trimmed and in lower case. An unknown table returns a row without
  // fields, so any field read from it gives the empty text; a known table without a match gives
  // typed empty values.
  const db::TableDef* def = db.tableDef(table.trimmed().toLower());
  if (!def) return r;
  r.fields = def->fields;
  QStringList where;
  QVariantList binds;
  for (int k = 0; k < keys.size(); ++k) {
    const db::FieldDef* f = def->field(keys[k].trimmed());
    const std::optional<QVariant> v = f ? keyValue(*f, values.value(k)) : std::nullopt;
    if (!v) return r;
    where << db::Database::quote(f->name) + QStringLiteral(" = ?");
    binds << db::toStorage(*f, *v);
  }
  QStringList cols;
  for (const db::FieldDef& f : def->fields) cols << db::Database::quote(f.name);
  QList<QVariantList> rows;
  // The names come from the table definition and are quoted; the values go through binds. Without
  // the order by _rowid, which of several matching rows comes first would be up to the database.
  const QString sql =
      QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY \"_rowid\"%4")
          .arg(cols.join(QStringLiteral(", ")), db.qualified(*def), where.join(QStringLiteral(" AND ")), db.limit(1));
  if (!db.select(sql, binds, &rows) || rows.isEmpty()) return r;
  r.found = true;
  for (int i = 0; i < def->fields.size(); ++i) r.values << db::fromStorage(def->fields[i], rows.first().value(i));
  return r;
}

QVariant fieldOf(const LookupRow& r, const QString& ret) { return r.value(ret); }

// Tested before defaultWorkspace() or *database() is used, so the short overloads give a miss
// while no database is set.
bool haveDefault() { return database() != nullptr; }

// The fields of "a+b" in a table, or nullopt when one is unknown.
std::optional<QList<const db::FieldDef*>> fieldList(const db::TableDef& def, const QString& expr) {
  QList<const db::FieldDef*> out;
  for (const QString& part : expr.split(QLatin1Char('+'))) {
    const db::FieldDef* f = def.field(part.trimmed());
    if (!f) return std::nullopt;
    out << f;
  }
  if (out.isEmpty()) return std::nullopt;
  return out;
}

// The value of "a+b" on a fetched row (columns in the order of `fields`): numbers added,
// a single date kept as a date, anything else joined as text.
QVariant joined(const QList<const db::FieldDef*>& fields, const QVariantList& raw, int offset) {
  bool numbers = true;
  // The sum is taken if each field is numeric; one text, date or logical field among them makes
  // the result text. 2 and 1.5 in numeric fields give 3.5.
  for (const db::FieldDef* f : fields) numbers = numbers && isNumberType(f->type);
  // A lone field leaves here with its own type; the branches below would make a Decimal or a text
  // of it.
  if (fields.size() == 1) return db::fromStorage(*fields[0], raw.value(offset));
  if (numbers) {
    db::Decimal sum;
    for (int i = 0; i < fields.size(); ++i) sum += db::toDecimal(db::fromStorage(*fields[i], raw.value(offset + i)));
    return QVariant::fromValue(sum);
  }
  QString s;
  for (int i = 0; i < fields.size(); ++i) s += db::toText(db::fromStorage(*fields[i], raw.value(offset + i)));
  return s;
}

QString asText(const QVariant& v) {
  if (v.metaType().id() == QMetaType::QDate) return dateText(v.toDate());
  return db::toText(v);
}

}  // namespace

QVariant emptyValueOf(const db::FieldDef& field) {
  switch (field.type) {
    case db::FieldType::Char:
    case db::FieldType::Memo:
    case db::FieldType::DateTime: return emptyText();
    default: return db::blankValue(field);
  }
}

bool LookupRow::hasField(const QString& field) const { return fieldIndex(fields, field) >= 0; }

QVariant LookupRow::value(const QString& field) const {
  const int i = fieldIndex(fields, field);
  if (i < 0) return emptyText();
  // found is tested before values is read, because that list is empty after a miss and would give
  // an invalid variant instead of a typed empty value.
  if (!found) return emptyValueOf(fields[i]);
  const QVariant& v = values.value(i);
  if (fields[i].type == db::FieldType::DateTime && !v.toDateTime().isValid()) return emptyText();
  return v;
}

QString LookupRow::text(const QString& field) const { return db::toText(value(field)); }
db::Decimal LookupRow::num(const QString& field) const { return db::toDecimal(value(field)); }
QDate LookupRow::date(const QString& field) const { return value(field).toDate(); }
bool LookupRow::flag(const QString& field) const { return value(field).toBool(); }

QVariantMap LookupRow::toMap() const {
  QVariantMap m;
  if (!found) return m;
  // The values go in as stored, without the change value() makes to an invalid date-time.
  for (int i = 0; i < fields.size(); ++i) m.insert(fields[i].name, values.value(i));
  return m;
}

LookupRow getrow(const QString& table, const QStringList& keys, const QVariantList& values, Workspace& ws) {
  // Without keys the cursor search would accept its first row and the SQL would have an empty
  // WHERE, so this counts as a miss. Unequal lists do too, since keys and values pair up by
  // position.
  if (keys.isEmpty() || keys.size() != values.size()) return {};
  // An open cursor wins over the stored table even if the key is not in it; there is no second
  // search in the database.
  if (db::Cursor* c = ws.cursor(table)) return searchCursor(*c, keys, values);
  return searchTable(ws.db(), table, keys, values);
}

LookupRow getrow(const QString& table, const QStringList& keys, const QVariantList& values) {
  return haveDefault() ? getrow(table, keys, values, defaultWorkspace()) : LookupRow{};
}

QVariant getfldname(const QVariant& value, const QString& table, const QString& key, const QString& ret,
                    Workspace& ws) {
  // ret is not checked before the search: an unknown field still moves an open cursor and then
  // gives the empty text.
  return fieldOf(getrow(table, {key}, {value}, ws), ret);
}
QVariant getfldname(const QVariant& value, const QString& table, const QString& key, const QString& ret) {
  return haveDefault() ? getfldname(value, table, key, ret, defaultWorkspace()) : emptyText();
}

QVariant get2fldname(const QVariant& value1, const QVariant& value2, const QString& table, const QString& key1,
                     const QString& key2, const QString& ret, Workspace& ws) {
  return fieldOf(getrow(table, {key1, key2}, {value1, value2}, ws), ret);
}
QVariant get2fldname(const QVariant& value1, const QVariant& value2, const QString& table, const QString& key1,
                     const QString& key2, const QString& ret) {
  return haveDefault() ? get2fldname(value1, value2, table, key1, key2, ret, defaultWorkspace()) : emptyText();
}

QVariant get3fldname(const QVariant& value1, const QVariant& value2, const QVariant& value3, const QString& table,
                     const QString& key1, const QString& key2, const QString& key3, const QString& ret, Workspace& ws) {
  return fieldOf(getrow(table, {key1, key2, key3}, {value1, value2, value3}, ws), ret);
}
QVariant get3fldname(const QVariant& value1, const QVariant& value2, const QVariant& value3, const QString& table,
                     const QString& key1, const QString& key2, const QString& key3, const QString& ret) {
  return haveDefault() ? get3fldname(value1, value2, value3, table, key1, key2, key3, ret, defaultWorkspace())
                       : emptyText();
}

QVariant getname(const QVariant& value, const QString& table, const QString& key, const QString& ret,
                 const QString& alias, Workspace& ws) {
  const QVariant v = getfldname(value, table, key, ret, ws);
  // The selection follows the lookup and happens whether or not a row was found; a blank alias
  // leaves the selection alone.
  if (!alias.trimmed().isEmpty()) ws.select(alias);
  return v;
}
QVariant getname(const QVariant& value, const QString& table, const QString& key, const QString& ret,
                 const QString& alias) {
  return haveDefault() ? getname(value, table, key, ret, alias, defaultWorkspace()) : emptyText();
}

QVariant getname2(const QVariant& value1, const QVariant& value2, const QString& table, const QString& key1,
                  const QString& key2, const QString& ret, Workspace& ws) {
  const LookupRow r = getrow(table, {key1, key2}, {value1, value2}, ws);
  // found is tested here because value() would give a typed empty value after a miss, such as a
  // zero for a number, instead of the empty text.
  return r.found ? r.value(ret) : emptyText();
}
QVariant getname2(const QVariant& value1, const QVariant& value2, const QString& table, const QString& key1,
                  const QString& key2, const QString& ret) {
  return haveDefault() ? getname2(value1, value2, table, key1, key2, ret, defaultWorkspace()) : emptyText();
}

QVariant getname3(const QVariant& value1, const QVariant& value2, const QString& table, const QString& key1,
                  const QString& key2, const QString& ret, Workspace& ws) {
  const LookupRow r = getrow(table, {key1, key2}, {value1, value2}, ws);
  return r.found ? r.value(ret) : QVariant::fromValue(db::Decimal(0));
}
QVariant getname3(const QVariant& value1, const QVariant& value2, const QString& table, const QString& key1,
                  const QString& key2, const QString& ret) {
  return haveDefault() ? getname3(value1, value2, table, key1, key2, ret, defaultWorkspace())
                       : QVariant::fromValue(db::Decimal(0));
}

QVariant getbfldname(const QVariant& key, const QString& table, const QString& keyField, const QString& returnFields,
                     const QString& returnType, int maxRows, db::Database& db) {
  // A blank key ends here, before keyValue could accept it as the blank value of a text or date
  // field and find the rows with empty keys.
  if (db::toText(key).trimmed().isEmpty() || maxRows < 1) return emptyText();
  const db::TableDef* def = db.tableDef(table.trimmed().toLower());
  const db::FieldDef* kf = def ? def->field(keyField.trimmed()) : nullptr;
  if (!kf) return emptyText();
  const auto fields = fieldList(*def, returnFields);
  const std::optional<QVariant> kv = keyValue(*kf, key);
  if (!fields || !kv) return emptyText();
  QStringList cols;
  for (const db::FieldDef* f : *fields) cols << db::Database::quote(f->name);
  QList<QVariantList> rows;
  const QString sql =
      QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? ORDER BY \"_rowid\"%4")
          .arg(cols.join(QStringLiteral(", ")), db.qualified(*def), db::Database::quote(kf->name), db.limit(maxRows));
  if (!db.select(sql, {db::toStorage(*kf, *kv)}, &rows) || rows.isEmpty()) return emptyText();
  const QString type = returnType.trimmed().toUpper();
  QString text;
  db::Decimal number;
  // With "N" each row overwrites number, so rows 3 and 5 give 5, not 8. With text and maxRows 10
  // the rows A and B give "A,B,": the comma depends on maxRows, not on how many rows came, and
  // also follows the last value.
  for (const QVariantList& raw : rows) {
    const QVariant v = joined(*fields, raw, 0);
    if (type == QLatin1String("N")) {
      number = db::toDecimal(v);
      continue;
    }
    text += type == QLatin1String("D") ? asText(v) : db::toText(v);
    if (maxRows > 1) text += QLatin1Char(',');
  }
  if (type == QLatin1String("N")) return QVariant::fromValue(number);
  return text;
}

QVariant getbfldname(const QVariant& key, const QString& table, const QString& keyField, const QString& returnFields,
                     const QString& returnType, int maxRows) {
  return haveDefault() ? getbfldname(key, table, keyField, returnFields, returnType, maxRows, *database())
                       : emptyText();
}

QVariant getsort(const QVariant& key, const QString& table, const QString& keyField, const QString& sortExpr,
                 const QString& returnExpr, int descending, db::Database& db) {
  const db::TableDef* def = db.tableDef(table.trimmed().toLower());
  const db::FieldDef* kf = def ? def->field(keyField.trimmed()) : nullptr;
  if (!kf) return emptyText();
  const auto sortFields = fieldList(*def, sortExpr);
  const auto retFields = fieldList(*def, returnExpr);
  const std::optional<QVariant> kv = keyValue(*kf, key);
  if (!sortFields || !retFields || !kv) return emptyText();
  QStringList cols, order;
  for (const db::FieldDef* f : *retFields) cols << db::Database::quote(f->name);
  // Any value of descending other than 1 sorts upwards. The direction is added to each sort field,
  // so "a+b" with 1 sorts both a and b downwards.
  const QString dir = descending == 1 ? QStringLiteral(" DESC") : QString();
  for (const db::FieldDef* f : *sortFields) {
    const QString q = db::Database::quote(f->name);
    order << (f->type == db::FieldType::Char ? db.big5Order(q) : q) + dir;
  }
  // Added last and without the direction, so rows with equal sort values keep their stored order
  // whichever way the sort runs.
  order << QStringLiteral("\"_rowid\"");
  QList<QVariantList> rows;
  const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? ORDER BY %4%5")
                          .arg(cols.join(QStringLiteral(", ")), db.qualified(*def), db::Database::quote(kf->name),
                               order.join(QStringLiteral(", ")), db.limit(1));
  if (!db.select(sql, {db::toStorage(*kf, *kv)}, &rows) || rows.isEmpty()) return emptyText();
  return joined(*retFields, rows.first(), 0);
}

QVariant getsort(const QVariant& key, const QString& table, const QString& keyField, const QString& sortExpr,
                 const QString& returnExpr, int descending) {
  return haveDefault() ? getsort(key, table, keyField, sortExpr, returnExpr, descending, *database()) : emptyText();
}

}  // namespace sp::frame
