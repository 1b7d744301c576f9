#include "schema/builder.h"

#include "platform/db/database.h"

namespace sp::schema {

Builder::Builder(db::Database* database, Status displayStatus) : db_(database), status_(std::move(displayStatus)) {}

void Builder::table(const db::TableDef& def) {
  db::Registry::instance().addTable(def);
  if (db_ && ok() && !db_->createTable(def)) error_ = db_->lastError();
}

void Builder::view(const db::ViewDef& def) {
  // Views live in the registry only: the engine runs them from their definitions.
  db::Registry::instance().addView(def);
}

void Builder::DisplayStatus(const QString& text) {
  if (status_) status_(text);
}

const db::TableDef& Builder::tableDef(const QString& name) const {
  static const db::TableDef empty;
  const db::TableDef* t = db::Registry::instance().table(name);
  return t ? *t : empty;
}

}  // namespace sp::schema
