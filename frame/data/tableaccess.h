#pragma once
// Opening, locking and creating tables in a data workspace. The "work area" of these
// procedures is the workspace's selected alias. Each procedure has a form taking the
// workspace and one that works on the default workspace (false or nullptr when the program
// has no database connection).
//
// Locks: a file or record lock is a write transaction of the connection that holds the
// table (SQLite holds the whole data file; PostgreSQL locks the table or the row). A lock
// that cannot be had waits, then asks "目前檔案被鎖定,請重試" / "目前記錄被鎖定,請重試"
// (Retry / Cancel); Cancel fails the call. Nothing is ever asked while a transaction is open.
// Rows changed in the locked work area are written by unlockdb, in the lock's transaction.
#include <QString>
#include <QStringList>

#include "frame/data/workspace.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"

namespace sp::frame {

// ---- lock waiting

// The answer to a lock that could not be had: shows the retry question of its kind and
// returns true for Retry.
bool lockWaitAnswer(db::LockKind kind);
// Makes lockWaitAnswer the connection's lock-wait handler (start-up does this once).
void installLockWaitHandler(db::Database& db);

// A write transaction holding `tables` against other writers, waiting as lockfdb does.
// false when the wait was cancelled or a statement failed (then no transaction is open).
// Inside a transaction that is already open it only locks, and asks nothing.
bool beginFileLock(db::Database& db, const QStringList& tables);

// ---- opening

// The alias a table name is opened under: the file name without folder and extension for a
// path ("C:\tmp\_A1B2C3D4E.dbf" -> "_a1b2c3d4e"), else the name itself, lower case.
QString tableStem(const QString& name);

// Opens the table or view named in globals().ctablename (or a temporary table by its
// tempfile name or path) under its stem and selects it; a cursor of that alias is replaced.
// A table another workstation holds exclusively is refused with "檔案使用中(<name>)".
// nullptr on failure, with the engine's error.
db::Cursor* openfile(Workspace& ws, db::Buffering buffering = db::Buffering::Row, QString* error = nullptr);
db::Cursor* openfile();

// Opens globals().ctablename for this workstation's sole use, seen by every workstation.
// While the name is still open in this workspace, or another workstation (or another
// workspace here) holds it, shows "檔案使用中(<name>)" once and returns nullptr.
// The exclusive open is given back by closefile or when the workspace closes.
db::Cursor* openonly(Workspace& ws, db::Buffering buffering = db::Buffering::Row, QString* error = nullptr);
db::Cursor* openonly();

// Closes an alias: its buffered changes are dropped, its exclusive open is given back and a
// lock held on its table is released.
void closefile(const QString& alias, Workspace& ws);
void closefile(const QString& alias);

// ---- locks on the selected work area

// Locks the whole table. The selected cursor is read again once the lock is held (when it has
// no changes of its own), so that what it shows is what the lock protects.
bool lockfdb(Workspace& ws);
bool lockfdb();
// Locks the current row (PostgreSQL: that row only; SQLite: the data file).
bool lockrdb(Workspace& ws);
bool lockrdb();
// Appends a blank row to the selected cursor under a record lock; the new row is current.
bool appenddb(Workspace& ws);
bool appenddb();
// Writes the selected cursor's changes and releases the locks: the lock's transaction is
// committed (without a lock, the changes are written in a transaction of their own). On a
// failure everything is rolled back, the cursor's changes are reverted and false returned.
// Inside a transaction the caller opened, it writes nothing and leaves the transaction to it.
bool unlockdb(Workspace& ws);
bool unlockdb();
// True while this connection holds a lock taken by lockfdb, lockrdb or appenddb on `table`.
bool isLocked(db::Database& db, const QString& table);

// ---- temporary tables

// The caller's field list for createdbf(name): nfldn definitions taken from cFld
// (cFld[0] is cFld1), such as "field01 C(20) null", "rem C(24)", "amo N(6,0)".
struct CreateDbfFields {
  int nfldn = 0;
  QStringList cFld;
};
CreateDbfFields& createdbfFields();

// Creates a temporary table named by the stem of `name` (as a rule a tempfile("F") name) with
// the fields in order, opens it table-buffered under the stem and selects again the alias that
// was selected before. The workspace drops the table when it closes. false with an error for a
// definition that does not parse, a field named twice, or the name of a table or view of the
// databases.
bool createdbf(const QString& name, const QStringList& definitions, Workspace& ws, QString* error = nullptr);
bool createdbf(const QString& name, const QStringList& definitions);
// The same from createdbfFields().
bool createdbf(const QString& name, Workspace& ws, QString* error = nullptr);
bool createdbf(const QString& name);

// Closes the temporary table of that name in the workspace, drops it, and erases the files
// "<name>.*" when the name has a folder (the exports and copies made under a tempfile name).
void erasetemp(const QString& name, Workspace& ws);
void erasetemp(const QString& name);

}  // namespace sp::frame
