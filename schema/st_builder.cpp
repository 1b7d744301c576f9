#include "schema/st_builder.h"

#include "platform/db/database.h"
#include "schema/st_tables.h"

namespace sp::schema {

bool _indexst(db::Database& database, const Builder::Status& displayStatus, QString* error) {
  Builder b(&database, displayStatus);
  b.DisplayStatus(QStringLiteral("Creating database..."));
  for (const StStep& s : stTableSteps()) {
    b.DisplayStatus(QStringLiteral("Creating table %1...").arg(QLatin1String(s.name)));
    s.make(b);
    if (!b.ok()) break;
  }
  if (b.ok()) {
    for (const StStep& s : stViewSteps()) {
      b.DisplayStatus(QStringLiteral("Creating view %1...").arg(QLatin1String(s.name)));
      s.make(b);
    }
  }
  if (!b.ok()) {
    if (error) *error = b.error();
    return false;
  }
  b.DisplayStatus(QStringLiteral("Finished."));
  return true;
}

void registerSt() {
  static bool done = false;
  if (done) return;
  done = true;
  Builder b;
  for (const StStep& s : stTableSteps()) s.make(b);
  for (const StStep& s : stViewSteps()) s.make(b);
}

}  // namespace sp::schema
