#pragma once
// Runs the makers of one database: each maker hands its table or view definition
// to the Builder, which registers it and, when a database is attached, creates it.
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

}  // namespace sp::schema
