#pragma once
// Consistent copies of the store's databases while programs run, and putting a copy back.
// SQLite: each database file copied through the backup API into a staging folder inside the
// target, checked (integrity and tables), and only then put in place of the previous generation.
// PostgreSQL: `pg_dump -Fc` of the store's schemas (arguments as a list, the password from
// ~/.pgpass or the environment), restored by `pg_restore` into staging schemas.
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace sp::db {
class Database;
class Progress;
}  // namespace sp::db

namespace sp::admin {

class DataBackup {
 public:
  // `programDir` holds sysinit.ovl.
  DataBackup(db::Database& db, QString programDir);

  // The long work of a backup or a restore: what it copies or checks, and the pages copied of
  // each database. A stop ends it as a failure would (`error` "作業已取消"): a backup leaves the
  // previous generation as it was, a restore the live data.
  db::Progress* progress = nullptr;

  // One generation of every database of the connection (and sysinit.ovl when `withSettings` and it
  // exists) in `target`; subfolders of the target stay. The same folder as the data, or one inside
  // the other, is refused. False with `error` set keeps the previous generation as it was.
  // Runs outside a transaction of the connection (inside one it is refused: the copy would hold
  // what is not committed); other workstations may go on committing meanwhile.
  bool backup(const QString& target, bool withSettings, QString* error);
  // The same, and also the files in the data folder of `alsoLocal` (SQLite) that a link leaves
  // unopened: the data link erases them, so its backup holds them whatever the links say.
  bool backup(const QString& target, bool withSettings, const QStringList& alsoLocal, QString* error);

  // A dated copy in a new subfolder of `bakFolder` named "yyyyMMdd_hhmmss" from `when`; `made`
  // answers the folder's path.
  bool backupDated(const QString& bakFolder, const QDateTime& when, QString* made, QString* error,
                   const QStringList& alsoLocal = {});

  // Puts the copy in `source` back: every staged database verified first; each live database then
  // replaced in place (never deleted or renamed under another process), its content put back on
  // any failure; the copy's sysinit.ovl, when it holds one, replaces the program's settings file.
  // A copy that is not fit to be put back is refused before anything is replaced, with
  // `unfit` set and `error` saying why: a settings file the settings store cannot read, a
  // damaged file, or tables whose columns and types differ from this program's definitions.
  bool restore(const QString& source, QString* error, bool* unfit = nullptr);

  // What the tables of `database` in `schema` of `conn` (an attached copy, a restored schema)
  // have otherwise than this program defines them: a column missing, of another type or
  // decimals, or one the definitions lack; with `wholeDatabase`, also a table of the definitions
  // missing while others are there (a copy of data that are gone must be whole). Empty when they
  // agree; tables of no definition (the engine's, side tables) count not.
  static QStringList structureDifferences(db::Database& conn, const QString& schema, const QString& database,
                                          bool wholeDatabase);
  // The refusal of a copy of other tables, with at most a few of its differences.
  static QString structureRefusal(const QString& database, const QStringList& differences, const QString& copyVersion);

  // Whether `folder` holds a copy (a database file of this store, or a dump).
  static bool holdsCopy(const QString& folder);

  // The file a PostgreSQL copy is kept in, inside the copy's folder.
  static constexpr const char* kDumpFile = "storepos.dump";
  // The connections' presence marker in the data folder: never part of a copy.
  static constexpr const char* kPresenceMarker = "inuse.lck";

  // The connection's data folder (SQLite); empty on PostgreSQL.
  QString dataFolder() const;
  // The databases another program's data stand in for: never copied, never put back from here.
  // The note the screens add to their closing message ("連結資料庫 ST、CK(/srv/tirel/data)未備份,
  // 請於其所屬系統備份"); empty when nothing is linked.
  QStringList linkedDatabases() const;
  QString leftOutNote(bool restoring) const;
  // Whether the two folders are the same or one lies inside the other (links resolved).
  static bool sameOrNested(const QString& a, const QString& b);

 private:
  bool backupSqlite(const QString& staging, const QStringList& alsoLocal, QStringList* files, QString* error);
  bool backupPostgres(const QString& staging, QStringList* files, QString* error);
  bool restoreSqlite(const QString& source, QString* error, bool* unfit);
  bool restorePostgres(const QString& source, QString* error, bool* unfit);
  // Puts the program's settings file from `file`, whole or not at all.
  bool putSettings(const QString& file, QString* error);

  db::Database& db_;
  QString programDir_;
};

}  // namespace sp::admin
