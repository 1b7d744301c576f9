/*
 * Makes the bare table and view definitions that the ST files fill in, along with their numbered
 * field runs and single view columns. Nothing here touches a database or the builder: a maker
 * returns a value or extends the table it is given, and the caller passes the finished definition
 * on.
 */
#include "schema/st_defs.h"

namespace sp::schema {

db::TableDef stTable(const QString& name) {
  db::TableDef t;
  t.database = QStringLiteral("ST");
  t.name = name;
  return t;
}

QString numbered(const char* prefix, int i) { return QString::fromLatin1(prefix) + QString::number(i); }

// Both ends count: from 2 to 4 adds three fields, and a from above to adds none.
void addCharRun(db::TableDef& t, const char* prefix, int from, int to, int width) {
  for (int i = from; i <= to; ++i) t.add(db::C(numbered(prefix, i), width));
}

void addNumRun(db::TableDef& t, const char* prefix, int from, int to, int width, int decimals) {
  for (int i = from; i <= to; ++i) t.add(db::N(numbered(prefix, i), width, decimals));
}

db::ViewDef stView(const QString& name, db::ViewKind kind, const QString& base) {
  db::ViewDef v;
  v.name = name;
  v.kind = kind;
  v.baseTable = base;
  v.sendUpdates = kind == db::ViewKind::Edit || kind == db::ViewKind::FullEdit;
  return v;
}

db::ViewDef stView(const QString& name, db::ViewKind kind, const QString& base, bool sendUpdates) {
  db::ViewDef v = stView(name, kind, base);
  // The stated value replaces the one derived from kind.
  v.sendUpdates = sendUpdates;
  v.updateTables = {QStringLiteral("st!") + base};
  return v;
}

db::ViewColumn viewColumn(const db::TableDef& t, const QString& field, bool updatable, const QString& name) {
  // The field must exist in t; this check runs only where Qt assertions are compiled in.
  Q_ASSERT_X(t.field(field), "viewColumn", qPrintable(t.name + QLatin1Char('.') + field));
  db::ViewColumn c;
  c.name = name.isEmpty() ? field : name;
  c.table = t.name;
  c.field = field;
  c.updatable = updatable;
  return c;
}

QString startKey(const QString& tableField) { return QStringLiteral("FROMKEY(%1, ?pkeyvalue)").arg(tableField); }

}  // namespace sp::schema
