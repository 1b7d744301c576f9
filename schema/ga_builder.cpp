/*
 * Hands GA's table and view steps to the shared build and registration functions, and registers
 * them at most once per process.
 */
#include "schema/ga_builder.h"

#include "schema/ga_tables.h"

namespace sp::schema {

bool _indexga(db::Database& database, const Builder::Status& displayStatus, QString* error) {
  return runBuild(database, gaTableSteps(), gaViewSteps(), displayStatus, error);
}

void registerGa() {
  static bool done = false;
  if (done) return;
  done = true;
  registerSteps(gaTableSteps(), gaViewSteps());
}

}  // namespace sp::schema
