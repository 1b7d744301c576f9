/*
 * Feeds table and view makers through a Builder into the one shared definition registry and, when
 * a database is attached, creates each table there as well. runBuild drives a real build and
 * registerSteps the same makers without a database. Both run tables before views, because view
 * makers read their columns back from the registered tables. The remaining functions start empty
 * definitions or derive names and types from registered ones.
 */
#include "schema/builder.h"

#include "platform/db/database.h"
#include "schema/ck_builder.h"
#include "schema/ga_builder.h"
#include "schema/st_builder.h"
#include "schema/tax_tables.h"

namespace sp::schema {

Builder::Builder(db::Database* database, Status displayStatus) : db_(database), status_(std::move(displayStatus)) {}

// Registration happens even after an earlier failure, but creation stops at the first one, so
// error_ keeps the message of the table that failed first.
void Builder::table(const db::TableDef& def) {
  db::Registry::instance().addTable(def);
  if (db_ && ok() && !db_->createTable(def)) error_ = db_->lastError();
}

void Builder::view(const db::ViewDef& def) {
  // Views live in the registry only: the engine runs them from their definitions.
  db::Registry::instance().addView(def);
}

void Builder::DisplayStatus(const QString& text) {
  // Calling an empty std::function throws, so this test lets a Builder without a status callback
  // run silently.
  if (status_) status_(text);
}

// An unknown name yields a shared empty definition instead of a null, so a view maker run before
// its table gets no columns.
const db::TableDef& Builder::tableDef(const QString& name) const {
  static const db::TableDef empty;
  const db::TableDef* t = db::Registry::instance().table(name);
  return t ? *t : empty;
}

bool runBuild(db::Database& database, const QList<BuildStep>& tables, const QList<BuildStep>& views,
              const Builder::Status& displayStatus, QString* error) {
  Builder b(&database, displayStatus);
  b.DisplayStatus(QStringLiteral("Creating database..."));
  for (const BuildStep& s : tables) {
    b.DisplayStatus(QStringLiteral("Creating table %1...").arg(QLatin1String(s.name)));
    s.make(b);
    // Tables created before the failure stay in the database; nothing here removes them.
    if (!b.ok()) break;
  }
  if (b.ok()) {
    for (const BuildStep& s : views) {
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

void registerSteps(const QList<BuildStep>& tables, const QList<BuildStep>& views) {
  Builder b;
  for (const BuildStep& s : tables) s.make(b);
  for (const BuildStep& s : views) s.make(b);
}

db::TableDef newTable(const QString& database, const QString& name) {
  db::TableDef t;
  t.database = database;
  t.name = name;
  return t;
}

db::ViewDef newView(const QString& database, const QString& name, db::ViewKind kind, const QString& base,
                    bool sendUpdates) {
  db::ViewDef v;
  v.database = database;
  v.name = name;
  v.kind = kind;
  v.baseTable = base;
  v.sendUpdates = sendUpdates;
  v.updateTables = {database.toLower() + QLatin1Char('!') + base};
  return v;
}

// The source field wins over the column's own name: a column shown as "buyer" with field "ctmname"
// of table ctm gives a name ending in "!ctm.ctmname". An unregistered table leaves the part before
// the exclamation mark empty.
QString updateName(const db::ViewColumn& column) {
  const db::TableDef* t = db::Registry::instance().table(column.table);
  const QString database = t ? t->database.toLower() : QString();
  return database + QLatin1Char('!') + column.table + QLatin1Char('.') +
         (column.field.isEmpty() ? column.name : column.field);
}

// An override on the column wins over the table's field. Without one, a table or field that is not
// registered gives an empty string.
QString dataType(const db::ViewColumn& column) {
  if (column.typeOverride) return column.typeOverride->typeText();
  const db::TableDef* t = db::Registry::instance().table(column.table);
  const db::FieldDef* f = t ? t->field(column.field.isEmpty() ? column.name : column.field) : nullptr;
  return f ? f->typeText() : QString();
}

const QList<DatabaseBuild>& databaseBuilds() {
  // The invoice database first, then the company database; CK after ST, whose customers and
  // suppliers its seek lists join.
  static const QList<DatabaseBuild> builds = {
      {QStringLiteral("TAX"), &_indextax, &registerTax},
      {QStringLiteral("GA"), &_indexga, &registerGa},
      {QStringLiteral("ST"), &_indexst, &registerSt},
      {QStringLiteral("CK"), &_indexck, &registerCk},
  };
  return builds;
}

void registerAll() {
  // registerCk calls registerSt itself too, so CK's joins do not depend on this loop alone.
  for (const DatabaseBuild& d : databaseBuilds()) d.registerDefinitions();
}

}  // namespace sp::schema
