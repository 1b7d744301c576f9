/*
 * Runs the ST build or registers its definitions, both from the same two step lists.
 */
#include "schema/st_builder.h"

#include "platform/db/database.h"
#include "schema/st_tables.h"

namespace sp::schema {

bool _indexst(db::Database& database, const Builder::Status& displayStatus, QString* error) {
  return runBuild(database, stTableSteps(), stViewSteps(), displayStatus, error);
}

void registerSt() {
  // Later calls return at once, so the steps register once.
  static bool done = false;
  if (done) return;
  done = true;
  registerSteps(stTableSteps(), stViewSteps());
}

}  // namespace sp::schema
