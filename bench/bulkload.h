#pragma once
// Loads a bench table in bulk: its indexes (and, on SQLite, the triggers that keep its piece
// tables) go first and are made again after the load, each in one sorted pass, as a re-index
// leaves them. A million goods then take about a minute instead of several.
#include <QString>
#include <functional>

#include "platform/db/database.h"

namespace sp::bench {

inline bool bulkLoad(db::Database& db, const QString& table, const std::function<bool()>& load) {
  const db::TableDef* def = db.tableDef(table, QStringLiteral("ST"));
  if (!def || !db.dropIndexes(*def) || !load() || !db.rebuildIndexes(*def)) {
    qWarning("bench: cannot load %s: %s", qPrintable(table), qPrintable(db.lastError()));
    return false;
  }
  return true;
}

}  // namespace sp::bench
