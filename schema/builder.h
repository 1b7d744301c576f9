#pragma once
// Runs the makers of one database: each maker hands its table or view definition
// to the Builder, which registers it and, when a database is attached, creates it.
#include <QList>
#include <QString>
#include <functional>

#include "platform/db/schema.h"

namespace sp::db {
class Database;
}

namespace sp::schema {

class Builder {
 public:
  using Status = std::function<void(const QString&)>;
  // With no database the makers only register their definitions (what every run needs at start-up).
  explicit Builder(db::Database* database = nullptr, Status displayStatus = {});

  void table(const db::TableDef& def);
  void view(const db::ViewDef& def);
  void DisplayStatus(const QString& text);

  // A table registered earlier (view makers build their column lists from it).
  const db::TableDef& tableDef(const QString& name) const;

  bool ok() const { return error_.isEmpty(); }
  const QString& error() const { return error_; }

 private:
  db::Database* db_;
  Status status_;
  QString error_;
};

// One maker of a database's build, announced by its name in capitals.
struct BuildStep {
  const char* name;
  void (*make)(Builder&);
};

// A whole build: "Creating database...", "Creating table <NAME>..." for each table maker,
// "Creating view <NAME>..." for each view maker, "Finished.". Stops at the first failing
// table with the engine's error (views live in the registry and cannot fail).
bool runBuild(db::Database& database, const QList<BuildStep>& tables, const QList<BuildStep>& views,
              const Builder::Status& displayStatus, QString* error);
// Registers the definitions of the makers without touching a database.
void registerSteps(const QList<BuildStep>& tables, const QList<BuildStep>& views);

// An empty table, and a view over `base`, of one database ("TAX", "CK", "GA"); the view's stored update
// table is the base table qualified by the database ("ck!checkin").
db::TableDef newTable(const QString& database, const QString& name);
db::ViewDef newView(const QString& database, const QString& name, db::ViewKind kind, const QString& base,
                    bool sendUpdates);

// The stored field properties of a view column that the engine does not act on:
// the update name "ck!checkin.accno" (the source field qualified by its database and table)
// and the data type "C(10)", "N(14,4)", "N(1)", "D", "L", "M".
QString updateName(const db::ViewColumn& column);
QString dataType(const db::ViewColumn& column);

// The builders of the store's databases, in the order a whole build runs them.
struct DatabaseBuild {
  QString database;  // "TAX", "GA", "ST", "CK"
  bool (*build)(db::Database&, const Builder::Status&, QString*);
  void (*registerDefinitions)();
};
const QList<DatabaseBuild>& databaseBuilds();
// Registers every database's definitions (each run needs them).
void registerAll();

}  // namespace sp::schema
