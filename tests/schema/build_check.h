#pragma once
// What a build left in a database: a table's columns in order and its index names
// ("<table>_<tag>", "!" after a unique one), read from the backend's own catalogue.
#include <QSqlQuery>
#include <QStringList>

#include "platform/db/database.h"

namespace sp::test {

inline QStringList columnsOf(db::Database& d, const db::TableDef& t) {
  QStringList out;
  QSqlQuery q;
  if (d.isSqlite()) {
    d.exec(QStringLiteral("PRAGMA %1.table_info(%2)")
               .arg(db::Database::quote(d.schemaOf(t.database)), db::Database::quote(t.name)),
           {}, &q);
    while (q.next()) out << q.value(1).toString();
  } else {
    d.exec(
        "SELECT column_name FROM information_schema.columns WHERE table_schema = ? AND table_name = ? ORDER BY "
        "ordinal_position",
        {d.schemaOf(t.database), t.name}, &q);
    while (q.next()) out << q.value(0).toString();
  }
  return out;
}

inline QStringList indexesOf(db::Database& d, const db::TableDef& t) {
  QStringList out;
  QSqlQuery q;
  if (d.isSqlite()) {
    d.exec(QStringLiteral("PRAGMA %1.index_list(%2)")
               .arg(db::Database::quote(d.schemaOf(t.database)), db::Database::quote(t.name)),
           {}, &q);
    while (q.next())
      if (q.value(1).toString().startsWith(t.name + "_"))
        out << q.value(1).toString() + (q.value(2).toInt() ? "!" : "");
  } else {
    d.exec("SELECT indexname, indexdef FROM pg_indexes WHERE schemaname = ? AND tablename = ?",
           {d.schemaOf(t.database), t.name}, &q);
    while (q.next())
      if (q.value(0).toString().startsWith(t.name + "_") && !q.value(0).toString().endsWith("_pkey"))
        out << q.value(0).toString() + (q.value(1).toString().contains("UNIQUE") ? "!" : "");
  }
  out.sort();
  return out;
}

// The indexes a table's definition asks for: its tags, the indexes of its list orders and its further indexes.
inline QStringList definedIndexes(db::Database& d, const db::TableDef& t) {
  QStringList out;
  for (const auto& tag : t.tags) out << t.name + "_" + tag.name + (tag.unique() ? "!" : "");
  for (const auto& page : t.pageOrderIndexes(d.isSqlite())) out << page.first;
  for (const auto& index : t.indexes)
    if ((index.sqliteToo && !index.pieces) || !d.isSqlite()) out << t.name + "_" + index.name;  // SQLite: a table
  out.sort();
  return out;
}

// The tables of `database` as the build left them: every column and every tag of the definitions.
inline void expectTablesAsDefined(db::Database& d, const QString& database) {
  for (const db::TableDef* t : db::Registry::instance().tables(database)) {
    QStringList want{"_rowid"};
    for (const auto& f : t->fields) want << f.name;
    EXPECT_EQ(columnsOf(d, *t), want) << t->name.toStdString();
    EXPECT_EQ(indexesOf(d, *t), definedIndexes(d, *t)) << t->name.toStdString();
  }
}

}  // namespace sp::test
