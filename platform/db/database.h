#pragma once
// One connection to the store's databases (ST, TAX, CK, GA, CS).
// SQLite: one file per database in the data folder, all attached on one connection,
// rollback journal so that a transaction over several files commits atomically.
// PostgreSQL: one database, one schema per database name, for stores with several counters.
#include <QHash>
#include <QMap>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/db/cleanup.h"
#include "platform/db/decimal.h"
#include "platform/db/progressscope.h"
#include "platform/db/schema.h"
#include "platform/db/storedrow.h"

struct sqlite3;
struct sqlite3_stmt;
struct pg_conn;

namespace sp::db {

class Progress;

enum class Backend { SQLite, PostgreSQL };

struct ConnectionSettings {
  Backend backend = Backend::SQLite;
  QString dataDir;  // SQLite: the data folder
  QString host = QStringLiteral("localhost");
  int port = 5432;
  QString dbName, user, password, options;
  QStringList databases = {QStringLiteral("ST"), QStringLiteral("TAX"), QStringLiteral("CK"), QStringLiteral("GA"),
                           QStringLiteral("CS")};
  int busyTimeoutMs = 3000;  // how long one lock attempt waits before the lock handler is asked
  QString workstation;       // who holds locks; host name and process id when empty
  QString schemaPrefix;      // PostgreSQL: put before each schema name (several stores or tests on one server)
  // Databases of another program's data, opened in place of this store's own (keys in capitals:
  // "ST", "CK", "TAX", "GA"). SQLite: the folder holding that program's file of the same name;
  // PostgreSQL: that program's schema. The database must be there with its tables: nothing is
  // ever created in it on opening.
  QMap<QString, QString> linked;
};

enum class LockKind { File, Record };

// Why a statement failed, as far as a user can do something about it.
enum class Failure {
  None,
  Other,           // a fault of the data or the program: the log says which
  DiskFull,        // no room left on the disk (or the database's size limit)
  ReadOnly,        // the data folder (or the server's database) takes no writing
  Locked,          // another workstation holds the data
  ConnectionLost,  // the server's session is gone; the next statement opens a new one
  Cancelled,       // the user stopped the long work it belonged to (ProgressScope)
};
// The words a refused save shows beside its own message ("磁碟空間不足" ...); empty for None
// and Other, whose cause is only in the log.
QString failureReason(Failure f, Backend backend = Backend::SQLite);
// A save's message with the reason beside it (unchanged when there is none to tell).
QString withFailureReason(const QString& message, Failure f, Backend backend = Backend::SQLite);
// What a screen shows for a read or write that failed, in the system's words: never the
// statement (that goes to the log). Empty for None.
QString failureMessage(Failure f, Backend backend = Backend::SQLite);
class Database {
 public:
  // Answers a lock that could not be had: true to try again, false to give up.
  // Never called while a transaction of this connection is open.
  using LockWaitHandler = std::function<bool(LockKind)>;

  // On SQLite a failure caused by a damaged file of its own names that file (damagedFile()).
  static std::unique_ptr<Database> open(const ConnectionSettings& settings, QString* error);
  // SQLite: the first database file of `settings` (its own or a linked one) whose header or
  // table of tables the engine cannot read, with the engine's words; nothing on PostgreSQL.
  struct DamagedFile {
    QString database;  // "ST", "TAX" ...
    QString path;
    QString detail;  // "database disk image is malformed"
    bool linked = false;
  };
  static std::optional<DamagedFile> damagedFile(const ConnectionSettings& settings);
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  Backend backend() const { return settings_.backend; }
  bool isSqlite() const { return settings_.backend == Backend::SQLite; }
  const ConnectionSettings& settings() const { return settings_; }
  QSqlDatabase connection() const;
  QString workstation() const { return settings_.workstation; }
  // SQLite: the connection's own handle (the backup API copies through it); null on PostgreSQL.
  ::sqlite3* sqliteHandle() const { return handle_; }
  // The collations every SQLite file of the store is made with, on a handle of its own
  // (checking a copied file needs them).
  static void addSqliteCollations(::sqlite3* handle);

  // Schema name of a database ("main" for ST on SQLite, "st" on PostgreSQL; "temp" for temporary tables).
  // A linked database on PostgreSQL is the linked program's schema.
  QString schemaOf(const QString& database) const;
  // Whether the database is another program's (ConnectionSettings::linked), and where it is.
  bool isLinked(const QString& database) const { return settings_.linked.contains(database.toUpper()); }
  QString linkedLocation(const QString& database) const { return settings_.linked.value(database.toUpper()); }
  // The databases of the connection that are its own, in the settings' order.
  QStringList localDatabases() const;
  QString qualified(const QString& database, const QString& table) const;
  QString qualified(const TableDef& t) const { return qualified(t.database, t.name); }
  static QString quote(const QString& identifier);

  // Runs one statement with bound values. On failure returns false and keeps the error in lastError().
  bool exec(const QString& sql, const QVariantList& binds = {}, QSqlQuery* result = nullptr);
  // The engine's words and the statement, for the log; never shown to a user (failureMessage).
  QString lastError() const { return lastError_; }
  // Why the last failed statement failed; None again at the start of each transaction and at
  // clearFailure().
  Failure lastFailure() const { return lastFailure_; }
  void clearFailure() { lastFailure_ = Failure::None; }
  // A refused save's message with the reason of the last failure beside it.
  QString withReason(const QString& message) const { return withFailureReason(message, lastFailure_, backend()); }
  // What a screen shows for the last failed read or write ("S資料庫連線中斷,請稍後再試").
  QString failureText() const {
    return failureMessage(lastFailure_ == Failure::None ? Failure::Other : lastFailure_, backend());
  }
  qlonglong lastInsertRowid() const { return lastInsertRowid_; }
  int lastRowsAffected() const { return lastRowsAffected_; }
  // Runs one statement whose values are field values as the fields keep them (normalize): each
  // is bound in its stored form (toStorage) without a list of stored values being made. A row
  // insert binds every field of its table.
  struct FieldValue {
    const FieldDef* field;
    const QVariant* value;
  };
  bool execStored(const QString& sql, const FieldValue* values, qsizetype count);
  // First column of the first row, or an invalid QVariant.
  QVariant scalar(const QString& sql, const QVariantList& binds = {});
  // Every row of a query, each column as stored (integers, reals or texts).
  bool select(const QString& sql, const QVariantList& binds, QList<QVariantList>* rows);
  // The same rows handed to `row` one by one as they are read, never held whole (a report of a
  // million rows); `row` returns false to stop, and the select is then false without an error.
  bool selectEach(const QString& sql, const QVariantList& binds, const std::function<bool(const StoredRow&)>& row);

  // Structure. createTable replaces a table of the same name: the builders always make empty tables.
  // A table comes with what it declares beside its rows: its indexes and its side tables (the
  // piece tables of a piece index on SQLite, the stray codes where it is either side of a pair,
  // and the table's one trigger per event that keeps them). A run over many tables makes the side
  // tables once, after them all (WithoutSides, then createSideTables); a bulk load makes neither
  // before the rows are in (None, then rebuildIndexes).
  enum class Indexing { Full, WithoutSides, None };
  bool createTable(const TableDef& def, Indexing indexing = Indexing::Full);
  bool dropTable(const QString& database, const QString& table);
  // Drops every index of an existing table (the row key aside) and makes its tags again from
  // the definition: a tag added, changed or damaged comes out as defined.
  bool rebuildIndexes(const TableDef& def, Indexing indexing = Indexing::Full);
  // The same for many tables in one pass: every side table dropped first, so that none is filled
  // twice nor kept by a trigger meanwhile, each table's indexes made, then each side table once.
  bool rebuildIndexes(const QList<const TableDef*>& defs);
  // The first half of that: the table is left with its row key only, no piece index nor side
  // table of stray codes, so that a bulk load writes no index row by row; rebuildIndexes after.
  bool dropIndexes(const TableDef& def);
  bool tableExists(const QString& database, const QString& table);

  // Temporary tables of this connection (a cursor made by tempfile/createdbf), known by bare name.
  bool createTemp(const TableDef& def);
  bool dropTemp(const QString& name);
  const TableDef* tempDef(const QString& name) const;
  // A table's definition: the temporary tables of this connection, then the registry.
  const TableDef* tableDef(const QString& name, const QString& database = {}) const;

  // Transactions. begin() takes the write lock at once (SQLite BEGIN IMMEDIATE) and, while another
  // workstation holds it, asks the lock handler whether to try again.
  // PostgreSQL: a lost session (the server stopped, restarted or cut it) rolls its transaction
  // back; every statement of it fails after that, rollback() succeeds, and the first statement
  // outside a transaction opens a new session as the opening did: the session's settings and
  // in-use claims again, its prepared statements and temporary tables made anew (empty). A read
  // or a begin() that meets the loss is run once more on the new session. A commit whose answer
  // was lost asks the new session whether it committed.
  bool begin();
  bool commit();
  // After a reconnect that found no server, statements fail at once for this long before the
  // next one tries again: one action's many statements do not each wait for the server.
  static constexpr int kReconnectPauseMs = 1000;
  bool rollback();
  bool inTransaction() const { return inTransaction_; }
  bool savepoint(const QString& name);
  bool releaseSavepoint(const QString& name);
  bool rollbackToSavepoint(const QString& name);

  void setLockWaitHandler(LockWaitHandler h) { lockHandler_ = std::move(h); }
  const LockWaitHandler& lockWaitHandler() const { return lockHandler_; }
  // The file lock around a counter take: runs work in a short write transaction that holds the
  // named tables against other writers. Inside an open transaction it locks and runs work there.
  // false when the lock was given up or work returned false (then nothing of work is kept).
  bool withFileLock(const QStringList& tables, const std::function<bool()>& work);
  // Locks the tables inside the open transaction (PostgreSQL; SQLite holds the whole file already).
  bool lockTables(const QStringList& tables);

  // Relative posting: adds each delta to its field on the rows found by the key values
  // (qty = qty + ?), so that two workstations posting the same row never conflict.
  struct Posting {
    QString table;
    QString database;  // empty: the registry's database of the table
    QMap<QString, QVariant> keys;
    QMap<QString, Decimal> add;            // field += delta
    QMap<QString, QVariant> set;           // field = value
    QMap<QString, QVariant> setIfGreater;  // field = value when value is greater (dates only move forward)
    bool createIfMissing = false;          // insert a blank row with the keys when none matches
    bool skipIfMissing = false;            // no matching row posts nothing and is no failure
  };
  // Returns false when no row matches (and none may be created) or a statement fails.
  bool post(const Posting& p);

  // Exclusive opens, seen by every workstation: a table held here is refused to every other open.
  // Returns false with the holder's name when another workstation or this one already holds it.
  bool acquireExclusive(const QString& table, QString* holder = nullptr);
  void releaseExclusive(const QString& table);
  QString exclusiveHolder(const QString& table);

  // Dialect pieces for hand-built queries.
  QString big5Order(const QString& textExpr) const;                   // expression sorting text in Big5 byte order
  QString startsWith(const QString& a, const QString& b) const;       // shorter-operand equality
  QString fromKey(const QString& a, const QString& b) const;          // a at or after b
  QString contains(const QString& hay, const QString& needle) const;  // case-sensitive
  QString limit(int n) const { return QStringLiteral(" LIMIT %1").arg(n); }

  // Every connection holds a shared claim on its data (SQLite: a shared lock on the marker file
  // `inuse.lck` of the data folder and of every linked folder; PostgreSQL: a shared advisory lock
  // per schema it uses). claimAlone() turns the claims on its own data into exclusive ones, which
  // succeeds only while no other connection, of this or another program (one linked to this data
  // too), is open on the same data; held until releaseAlone() or the close. Linked data stay
  // shared: they are never rebuilt from here.
  // While it is held no other connection can open. `error` names why it failed.
  bool claimAlone(QString* error = nullptr);
  void releaseAlone();
  bool holdsAlone() const { return alone_; }
  // The table's shown-date indexes (TableDef::addShownDateOrder) for the form in use
  // (shownDates()), where missing; made with the table's other indexes too.
  bool createShownDateIndexes(const TableDef& def);
  // The same for every table of the connection's own databases, once per form in use: a store
  // that changes its date format gets the new form's indexes on the next window it opens, not at
  // its next re-index. Waits while a transaction is open. Those of other forms stay: another
  // counter on the same data may show dates in them.
  bool ensureShownDateIndexes();
  // The side tables of the tables (the SQLite piece tables of their piece indexes, the stray codes
  // of TableDef::addStrayCodes where a table is either side of one), made again, each filled by
  // one statement from its tables, and every table's triggers made again over the side tables it
  // then has: on SQLite one trigger per event, on PostgreSQL one per statement for inserts and
  // deletes (over its transition table) and one per row for a changed code. Where either table of
  // a pair is missing its side table is not made. A failure (rights the owner lacks) leaves the
  // table without it: the readers then find the rows themselves. Made with the tables' indexes.
  void createSideTables(const TableDef& def);
  void createSideTables(const QList<const TableDef*>& defs);
  // Drops them, with the triggers that kept them; the other table of a pair keeps its other ones.
  void dropSideTables(const QList<const TableDef*>& defs);
  // The name of a piece index's table on SQLite ("goods_goodpcna").
  static QString pieceTable(const TableDef& def, const IndexDef& index);

  // The long work watching the connection (ProgressScope), or null.
  Progress* progress() const { return progress_; }

 private:
  friend class ProgressScope;
  friend class CleanUp;
  explicit Database(const ConnectionSettings& s);
  bool connect(QString* error);
  bool createIndexes(const TableDef& def, bool sides);
  // PostgreSQL: a piece index (schema.h); a failure (rights the owner lacks) leaves the table without it.
  void createPieceIndex(const TableDef& def, const IndexDef& index);
  bool makePieceTable(const TableDef& def, const IndexDef& index);  // SQLite
  // The pairs of a table's stray codes: its own, and those of the tables it is the master of.
  QList<std::pair<const TableDef*, const StrayCodes*>> strayPairs(const TableDef& def) const;
  bool makeStrayTable(const TableDef& rows, const StrayCodes& s);
  void dropStrayTable(const TableDef& rows, const StrayCodes& s);
  // The table's triggers over the side tables it has now (none when it has none).
  bool makeSideTriggers(const TableDef& t);
  // A statement of the opening, tried again while another connection holds the files.
  bool openingStep(const QString& sql, const QVariantList& binds = {});
  // PostgreSQL: the session's own settings and its shared claims (the opening and a reconnect).
  bool startSession(QString* error);
  // PostgreSQL: true when the session can run a statement, reconnecting a lost one outside a
  // transaction; false (Failure::ConnectionLost) inside the transaction it took with it.
  bool online();
  bool reconnect(bool now = false);
  // Keeps why a statement failed: the engine's text with the statement, and its Failure.
  void noteFailure(const QString& message, const QString& sql);
  void noteServerFailure(const QSqlError& error, const QString& sql);
  void noteLost(const QString& what);
  // Runs a server statement once the session is there, and once more on a new session when the
  // loss met a repeatable one.
  bool onServer(const QString& sql, const std::function<bool()>& run);
  bool execServer(const QString& sql, const QVariantList& binds, QSqlQuery* result);
  bool transactionHeld();
  // A statement may start: the work watching the connection is not stopped (outside a clean-up)
  // and no statement is under way below this one (the window kept alive from inside it).
  bool mayRun(const QString& sql);
  bool refusedStopped() const;
  // A statement that failed because the work was stopped says so first in lastError().
  void noteIfStopped();
  // From inside a running statement: keeps the window alive; false to interrupt it.
  bool keepWatch();
  static int sqliteWatch(void* db);
  // PostgreSQL: one statement without a result sent and waited for while the work is watched;
  // a stop sends the server a cancel request.
  bool execWatched(const QString& sql, const QVariantList& binds);
  // PostgreSQL: the session went under a statement sent through libpq; always false.
  bool serverLost(pg_conn* conn, const QString& sql);
  bool selectServer(const QString& sql, const QVariantList& binds, QList<QVariantList>* rows);
  // PostgreSQL: selectEach through libpq, watched while it waits; `handed` is set once a row was
  // handed to `row` (a read that failed after that is not repeated).
  bool selectEachServer(pg_conn* conn, const QString& sql, const QVariantList& binds,
                        const std::function<bool(const StoredRow&)>& row, const std::function<bool()>& goOn,
                        bool* handed);
  // A statement that may run again on a new session after the loss: it changed nothing yet.
  bool repeatable(const QString& sql) const;
  static constexpr int kOpeningWaitMs = 15000;
  static constexpr int kLeavingWaitMs = 500;
  bool beginOnce(bool* busy);
  bool isBusyError(const QString& err) const;

  ConnectionSettings settings_;
  QString connName_;
  QString lastError_;
  qlonglong lastInsertRowid_ = 0;
  int lastRowsAffected_ = 0;
  bool inTransaction_ = false;
  Failure lastFailure_ = Failure::None;
  bool broken_ = false;        // PostgreSQL: the session is gone
  bool reconnecting_ = false;  // PostgreSQL: a new session is being opened
  // SQLite ended the open transaction itself after a failure: every statement is refused until
  // rollback(), so that none of the save's later ones is stored on its own.
  bool ended_ = false;
  qint64 lastReconnectMs_ = -1;  // when a reconnect last failed (ms since the epoch), -1: none
  int shownIndexed_ = -1;        // the ShownDates whose indexes ensureShownDateIndexes() made
  LockWaitHandler lockHandler_;
  Progress* progress_ = nullptr;
  int cleaning_ = 0;       // CleanUp scopes open
  bool watching_ = false;  // the work's window is being kept alive from inside a statement
  QList<TableDef> temps_;
  QStringList heldExclusive_;
  mutable QHash<QString, QString> qualified_;  // "ST.outp" -> "main"."outp"
  // Prepared statements with values, reused: the save path and the lookups run the same few
  // statements over and over (on PostgreSQL one round trip each instead of three).
  QHash<QString, QSqlQuery*> statements_;
  // The statements again by the characters of their text, so that a caller that keeps its text (a
  // cursor's insert, a literal, a posting) finds its statement without hashing the whole text.
  // Each entry's characters are shared with a key above, and shared characters never change, so
  // the same characters and length are the same text.
  template <class T>
  struct ByText {
    qsizetype size;
    T statement;
  };
  QHash<const void*, ByText<QSqlQuery*>> statementsByText_;
  QSqlQuery* preparedQuery(const QString& sql);
  // The statements of a posting by its shape (table and field names): made once, so that they
  // stay prepared and are found by their kept text.
  struct PostingSql {
    QString update, count, insert;  // insert made at the first row created
    QList<int> fields;              // the places of its fields in the table, in the order of its values
    // The insert's values: per column its field and where its value comes from (Blank, or the
    // posting's map of that name), the blanks stored once.
    enum Source : char { Blank, Key, Add, Set, SetIfGreater };
    QList<std::pair<int, Source>> insertFrom;
    QVariantList insertBlanks;
  };
  QHash<QString, PostingSql> postings_;
  // SQLite runs statements without a result straight on its C API, prepared once: the save path
  // is a handful of statements run over and over, and Qt's layer would double their cost.
  ::sqlite3* handle_ = nullptr;
  int presenceFd_ = -1;           // SQLite: the marker file, locked shared (exclusive while alone_)
  QList<int> linkedPresenceFds_;  // SQLite: the linked folders' marker files, always shared
  bool alone_ = false;
  qlonglong presenceKey(const QString& schema) const;
  bool openLinkedSqlite(QString* error);
  bool checkLinked(const QString& database, QString* error);
  QHash<QString, ::sqlite3_stmt*> rawStatements_;
  QHash<const void*, ByText<::sqlite3_stmt*>> rawByText_;
  QByteArray bindText_;  // the UTF-8 of the texts bound to the statement run last
  bool execRaw(const QString& sql, const QVariantList& binds, QVariant* first = nullptr);
  bool runRaw(::sqlite3_stmt* st, const QString& sql, QVariant* first);
  ::sqlite3_stmt* rawStatement(const QString& sql);  // prepared once, found by its text
  ::sqlite3_stmt* prepareRaw(const QString& sql, const QVariantList& binds);
  void clearStatements();
};

}  // namespace sp::db
