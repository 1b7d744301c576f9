/*
 * Keeps the table and view definitions in two deques and finds them through hashes keyed by
 * lower-case name. The hashes point into the deques, which grow only at the end, so a pointer from
 * a lookup stays good while the registry lives. Registering a definition again overwrites it in
 * place, and pointers already handed out then show the new content.
 */
#include "platform/db/registry.h"

namespace sp::db {

Registry& Registry::instance() {
  static Registry r;
  return r;
}

void Registry::addTable(const TableDef& t) {
  for (auto& x : tables_) {
    if (x.name.compare(t.name, Qt::CaseInsensitive) == 0 && x.database.compare(t.database, Qt::CaseInsensitive) == 0) {
      x = t;
      return;
    }
  }
  tables_.push_back(t);
  tableByName_[t.name.toLower()].append(&tables_.back());
}

void Registry::addView(const ViewDef& v) {
  // Views match by name alone, whatever their database; tables of one name may stand in several
  // databases.
  for (auto& x : views_) {
    if (x.name.compare(v.name, Qt::CaseInsensitive) == 0) {
      x = v;
      return;
    }
  }
  views_.push_back(v);
  viewByName_.insert(v.name.toLower(), &views_.back());
}

const TableDef* Registry::table(const QString& name, const QString& database) const {
  // The name is tried as given first, which spares a lower-case copy for callers that already pass
  // lower case.
  auto it = tableByName_.constFind(name);
  if (it == tableByName_.constEnd()) it = tableByName_.constFind(name.toLower());
  if (it == tableByName_.constEnd()) return nullptr;
  for (const TableDef* t : *it)
    if (database.isEmpty() || t->database.compare(database, Qt::CaseInsensitive) == 0) return t;
  return nullptr;
}

const ViewDef* Registry::view(const QString& name) const {
  auto it = viewByName_.constFind(name);
  if (it == viewByName_.constEnd()) it = viewByName_.constFind(name.toLower());
  return it == viewByName_.constEnd() ? nullptr : *it;
}

QList<const TableDef*> Registry::tables(const QString& database) const {
  QList<const TableDef*> out;
  for (const auto& t : tables_)
    if (t.database.compare(database, Qt::CaseInsensitive) == 0) out.append(&t);
  return out;
}

QList<const ViewDef*> Registry::views(const QString& database) const {
  QList<const ViewDef*> out;
  for (const auto& v : views_)
    if (v.database.compare(database, Qt::CaseInsensitive) == 0) out.append(&v);
  return out;
}

QStringList Registry::databases() const {
  QStringList out;
  for (const auto& t : tables_)
    if (!out.contains(t.database, Qt::CaseInsensitive)) out.append(t.database);
  return out;
}

}  // namespace sp::db
