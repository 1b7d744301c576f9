#pragma once
// A data workspace: the cursors one screen has open, by alias, with the selected one and the
// screen's own properties (pkeyvalue ...). View parameters are answered from it at every
// requery: "alias.field" from the current row of an open cursor, then the workspace's
// properties, then the global variables ("_xdtgmark"). Closing the workspace closes what it
// opened, erases its temporary tables and gives back its exclusive opens.
#include <QMap>
#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

#include "platform/db/cursor.h"
#include "platform/db/database.h"

namespace sp::frame {

class Workspace {
 public:
  explicit Workspace(db::Database& database);
  ~Workspace();
  Workspace(const Workspace&) = delete;
  Workspace& operator=(const Workspace&) = delete;

  db::Database& db() const { return db_; }

  // Opens a view or table of that name (the view when both exist) under `alias` (the name when empty),
  // replacing a cursor of the same alias, and selects it. nullptr with the engine's error on failure.
  db::Cursor* open(const QString& name, db::Buffering buffering = db::Buffering::Row, QString* error = nullptr,
                   const QString& alias = {});
  // Opens a view with no rows for a screen that only adds new ones (it stays empty at every requery).
  db::Cursor* openEmpty(const QString& view, db::Buffering buffering = db::Buffering::Row, QString* error = nullptr,
                        const QString& alias = {});
  // Takes a cursor made elsewhere (a query, an in-memory list) under an alias, and selects it.
  db::Cursor* adopt(std::unique_ptr<db::Cursor> cursor, const QString& alias);
  db::Cursor* cursor(const QString& alias) const;
  bool isOpen(const QString& alias) const { return cursor(alias) != nullptr; }
  void close(const QString& alias);
  void closeAll();
  QStringList aliases() const;

  bool select(const QString& alias);
  db::Cursor* selected() const { return cursor(selected_); }
  QString selectedAlias() const { return selected_; }

  // A temporary table made here is dropped with the workspace.
  void ownTemp(const QString& name);
  // An exclusive open taken here is given back with the workspace.
  void ownExclusive(const QString& table);
  void releaseExclusive(const QString& table);

  void setProperty(const QString& name, const QVariant& value) { props_[name.toLower()] = value; }
  QVariant property(const QString& name) const { return props_.value(name.toLower()); }

  // The parameter source handed to every cursor opened here.
  db::ParamSource params() const;

 private:
  struct Entry {
    QString alias;
    std::unique_ptr<db::Cursor> cursor;
  };
  db::Database& db_;
  std::vector<Entry> entries_;
  QString selected_;
  QMap<QString, QVariant> props_;
  QStringList temps_;
  QStringList exclusives_;
};

// The application's connection and the shared (default) workspace of the settings screens.
db::Database* database();
void setDatabase(std::unique_ptr<db::Database> database);
Workspace& defaultWorkspace();

}  // namespace sp::frame
