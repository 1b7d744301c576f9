#pragma once
// Loads a bench table in bulk: its indexes (and, on SQLite, the triggers that keep its piece
// tables) go first and are made again after the load, each in one sorted pass, as a re-index
// leaves them. A million goods then take about a minute instead of several.
#include <QList>
#include <QString>
#include <QVariantList>
#include <functional>

#include "platform/db/database.h"

namespace sp::bench {

inline bool bulkLoad(db::Database& db, const QString& table, const std::function<bool()>& load) {
  const db::TableDef* def = db.tableDef(table, QStringLiteral("ST"));
  if (!def) return false;
  QList<QVariantList> made;  // (what, qualified name)
  bool ok;
  if (db.isSqlite()) {
    ok = db.select(QStringLiteral("SELECT upper(type), 'main.' || '\"' || name || '\"' FROM main.sqlite_master "
                                  "WHERE tbl_name = ? AND sql IS NOT NULL AND type IN ('index', 'trigger')"),
                   {table.toLower()}, &made);
  } else {
    ok = db.select(QStringLiteral("SELECT 'INDEX', quote_ident(n.nspname) || '.' || quote_ident(c.relname) "
                                  "FROM pg_index i JOIN pg_class c ON c.oid = i.indexrelid "
                                  "JOIN pg_namespace n ON n.oid = c.relnamespace "
                                  "WHERE i.indrelid = to_regclass(?) AND NOT i.indisprimary"),
                   {db.qualified(*def)}, &made);
  }
  for (const QVariantList& m : made)
    ok = ok && db.exec(QStringLiteral("DROP %1 %2").arg(m.value(0).toString(), m.value(1).toString()));
  if (!ok || !load() || !db.rebuildIndexes(*def)) {
    qWarning("bench: cannot load %s: %s", qPrintable(table), qPrintable(db.lastError()));
    return false;
  }
  return true;
}

}  // namespace sp::bench
