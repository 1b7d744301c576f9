#include "schema/ck_builder.h"

#include "schema/ck_tables.h"
#include "schema/st_builder.h"

namespace sp::schema {

bool _indexck(db::Database& database, const Builder::Status& displayStatus, QString* error) {
  registerSt();  // the seek lists of cheques take their names from ST's customers and suppliers
  return runBuild(database, ckTableSteps(), ckViewSteps(), displayStatus, error);
}

void registerCk() {
  static bool done = false;
  if (done) return;
  done = true;
  registerSt();
  registerSteps(ckTableSteps(), ckViewSteps());
}

}  // namespace sp::schema
