/*
 * Opens a project through a posting that carries only the key caseno and no amounts;
 * createIfMissing makes it add the row when absent.
 */
#include "schema/projectpost.h"

#include "platform/db/database.h"
#include "platform/db/values.h"

namespace sp::schema {

bool ensureProject(db::Database& db, const QString& caseno, QString* error) {
  const QString no = db::keyText(caseno);
  if (no.isEmpty()) return true;
  db::Database::Posting p;
  p.table = QStringLiteral("case");
  p.keys = {{QStringLiteral("caseno"), no}};
  p.createIfMissing = true;
  if (db.post(p)) return true;
  if (error) *error = db.lastError();
  return false;
}

}  // namespace sp::schema
