#pragma once
// Every table and view definition of the program, filled by the database builders.
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <deque>

#include "platform/db/schema.h"

namespace sp::db {

class Registry {
 public:
  static Registry& instance();
  void addTable(const TableDef& t);  // replaces a definition of the same database and name
  void addView(const ViewDef& v);
  const TableDef* table(const QString& name, const QString& database = {}) const;  // any database when empty
  const ViewDef* view(const QString& name) const;
  QList<const TableDef*> tables(const QString& database) const;  // in registration order
  QList<const ViewDef*> views(const QString& database) const;
  QStringList databases() const;

 private:
  std::deque<TableDef> tables_;  // deque: pointers handed out stay valid
  std::deque<ViewDef> views_;
  QHash<QString, QList<const TableDef*>> tableByName_;
  QHash<QString, const ViewDef*> viewByName_;
};

}  // namespace sp::db
