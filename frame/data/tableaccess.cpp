#include "frame/data/tableaccess.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QSet>

#include "frame/messages/msgbox.h"
#include "frame/settings/globals.h"
#include "platform/db/values.h"

namespace sp::frame {
namespace {

// The lock a connection holds through these procedures: the transaction they opened
// and the tables locked in it.
struct LockState {
  bool ownTx = false;
  QStringList tables;
};

// Per thread: a connection is used only on the thread that opened it, and workers saving on
// their own connections must not share one table of states.
QHash<const db::Database*, LockState>& lockStates() {
  thread_local QHash<const db::Database*, LockState> states;
  return states;
}

LockState& lockState(db::Database& db) {
  LockState& st = lockStates()[&db];
  if (st.ownTx && !db.inTransaction()) st = {};  // ended elsewhere (or another connection at the same address)
  return st;
}

// A record lock on SQLite is the file's write lock: the wait it causes asks the record question.
thread_local bool t_recordWanted = false;

struct RecordWanted {
  RecordWanted() { t_recordWanted = true; }
  ~RecordWanted() { t_recordWanted = false; }
};

bool isBusy(const QString& err) {
  return err.contains(QLatin1String("lock timeout"), Qt::CaseInsensitive) ||
         err.contains(QLatin1String("could not obtain lock"), Qt::CaseInsensitive) ||
         err.contains(QLatin1String("locked"), Qt::CaseInsensitive) ||
         err.contains(QLatin1String("busy"), Qt::CaseInsensitive);
}

QString baseTableOf(const db::Cursor* c) { return c && c->view() ? c->view()->baseTable.toLower() : QString(); }

bool isTemp(db::Database& db, const QString& table) { return db.tempDef(table) != nullptr; }

// The statements of a record lock on PostgreSQL: the table in ROW EXCLUSIVE mode (which a file
// lock of another workstation refuses, and which refuses its file lock), then the row itself.
struct RowLock {
  QString table;
  QString where;  // empty: no stored row (a new one), the table lock alone
  QVariantList binds;
};

bool runRowLock(db::Database& db, const RowLock& r) {
  if (db.isSqlite()) return true;  // the transaction's write lock already holds the file
  const db::TableDef* def = db.tableDef(r.table);
  const QString name = def ? db.qualified(*def) : db.qualified(QStringLiteral("ST"), r.table);
  if (!db.exec(QStringLiteral("SET LOCAL lock_timeout = '%1ms'").arg(db.settings().busyTimeoutMs))) return false;
  if (!db.exec(QStringLiteral("LOCK TABLE %1 IN ROW EXCLUSIVE MODE").arg(name))) return false;
  if (r.where.isEmpty()) return true;
  QList<QVariantList> rows;
  return db.select(QStringLiteral("SELECT 1 FROM %1 WHERE %2 FOR UPDATE").arg(name, r.where), r.binds, &rows);
}

// Runs a lock statement inside an open transaction without spoiling it when refused.
bool lockInside(db::Database& db, const std::function<bool()>& lock) {
  if (db.isSqlite()) return lock();
  if (!db.savepoint(QStringLiteral("sp_lock"))) return false;
  if (lock()) return db.releaseSavepoint(QStringLiteral("sp_lock"));
  db.rollbackToSavepoint(QStringLiteral("sp_lock"));
  db.releaseSavepoint(QStringLiteral("sp_lock"));
  return false;
}

// Opens a transaction and runs the lock in it; a refused lock rolls back, asks, and starts again.
bool beginLocked(db::Database& db, db::LockKind kind, const std::function<bool()>& lock) {
  if (db.inTransaction()) return lockInside(db, lock);
  for (;;) {
    {
      std::optional<RecordWanted> asRecord;
      if (kind == db::LockKind::Record) asRecord.emplace();
      if (!db.begin()) return false;  // SQLite waits here, through the lock-wait handler
    }
    if (lock()) return true;
    const bool busy = isBusy(db.lastError());
    db.rollback();
    // The connection's own handler answers: a connection without one (another thread's, a
    // service's) must not raise the question box.
    const db::Database::LockWaitHandler& ask = db.lockWaitHandler();
    if (!busy || !ask || !ask(kind)) return false;
  }
}

// Where the current row of a cursor is found: its key columns, else every plain column as fetched.
RowLock rowLockOf(db::Database& db, const db::Cursor& c) {
  RowLock r;
  r.table = baseTableOf(&c);
  if (c.state() == db::RowState::Appended) return r;
  const db::TableDef* def = db.tableDef(r.table);
  if (!def) return r;
  QList<int> cols;
  for (int i = 0; i < c.columnCount(); ++i)
    if (c.column(i).key && c.column(i).table == r.table && def->field(c.column(i).field)) cols << i;
  if (cols.isEmpty()) {
    for (int i = 0; i < c.columnCount(); ++i) {
      const db::CursorColumn& cc = c.column(i);
      const db::FieldDef* f = cc.table == r.table ? def->field(cc.field) : nullptr;
      if (f && !f->nullable && f->type != db::FieldType::Double && f->type != db::FieldType::Memo) cols << i;
    }
  }
  QStringList where;
  for (int i : cols) {
    const db::FieldDef& f = *def->field(c.column(i).field);
    where << db::Database::quote(f.name) + QStringLiteral(" = ?");
    r.binds << db::toStorage(f, db::normalize(f, c.oldValue(c.column(i).name)));
  }
  r.where = where.join(QStringLiteral(" AND "));
  return r;
}

void noteLock(db::Database& db, bool opened, const QString& table) {
  LockState& st = lockState(db);
  if (opened) st.ownTx = true;
  if (st.ownTx && !st.tables.contains(table)) st.tables << table;
}

// The table behind a name: a temporary table, a view's base table or a table; empty when unknown.
QString tableBehind(db::Database& db, const QString& name) {
  if (db.tempDef(name)) return name;
  if (const db::ViewDef* v = db::Registry::instance().view(name)) return v->baseTable.toLower();
  if (db.tableDef(name)) return name;
  return {};
}

QString busyText(const QString& name) { return QStringLiteral("W檔案使用中(") + name + QLatin1Char(')'); }

QString exclusiveProperty(const QString& table) { return QStringLiteral("openonly:") + table; }

// Another workstation holds the table for its sole use. A holder on this machine whose
// process is gone is no holder: acquiring clears its stale mark.
bool heldElsewhere(db::Database& db, const QString& table) {
  const QString holder = db.exclusiveHolder(table);
  if (holder.isEmpty() || holder == db.workstation()) return false;
  if (holder.section(QLatin1Char(':'), 0, 0) == db.workstation().section(QLatin1Char(':'), 0, 0) &&
      db.acquireExclusive(table)) {
    db.releaseExclusive(table);
    return false;
  }
  return true;
}

// The name part of a path, as written (case kept), without its extension.
QString fileStem(const QString& name) {
  QString s = name.trimmed();
  const int sep = std::max(s.lastIndexOf(QLatin1Char('/')), s.lastIndexOf(QLatin1Char('\\')));
  if (sep < 0) return s;
  s = s.mid(sep + 1);
  const int dot = s.lastIndexOf(QLatin1Char('.'));
  return dot > 0 ? s.left(dot) : s;
}

}  // namespace

// ---------------------------------------------------------------- lock waiting

bool lockWaitAnswer(db::LockKind kind) {
  if (t_recordWanted) kind = db::LockKind::Record;
  const int answer = msgbox(kind == db::LockKind::Record ? QStringLiteral("R目前記錄被鎖定,請重試")
                                                         : QStringLiteral("R目前檔案被鎖定,請重試"));
  return answer == kMsgRetry;
}

void installLockWaitHandler(db::Database& db) { db.setLockWaitHandler(&lockWaitAnswer); }

bool beginFileLock(db::Database& db, const QStringList& tables) {
  return beginLocked(db, db::LockKind::File, [&] { return db.lockTables(tables); });
}

// ---------------------------------------------------------------- opening

QString tableStem(const QString& name) { return fileStem(name).toLower(); }

db::Cursor* openfile(Workspace& ws, db::Buffering buffering, QString* error) {
  const QString raw = globals().ctablename.trimmed();
  const QString stem = tableStem(raw);
  db::Database& db = ws.db();
  const QString table = tableBehind(db, stem);
  if (stem.isEmpty() || table.isEmpty()) {
    if (error) *error = QStringLiteral("no table %1").arg(raw);
    return nullptr;
  }
  if (!isTemp(db, table) && heldElsewhere(db, table)) {
    msgbox(busyText(raw));
    if (error) *error = QStringLiteral("%1 is held exclusively by %2").arg(table, db.exclusiveHolder(table));
    return nullptr;
  }
  return ws.open(stem, buffering, error, stem);
}

db::Cursor* openfile() { return database() ? openfile(defaultWorkspace()) : nullptr; }

db::Cursor* openonly(Workspace& ws, db::Buffering buffering, QString* error) {
  const QString raw = globals().ctablename.trimmed();
  const QString stem = tableStem(raw);
  db::Database& db = ws.db();
  if (!stem.isEmpty() && ws.isOpen(stem)) {
    msgbox(busyText(raw));
    if (error) *error = QStringLiteral("%1 is still open here").arg(stem);
    return nullptr;
  }
  const QString table = tableBehind(db, stem);
  if (stem.isEmpty() || table.isEmpty()) {
    if (error) *error = QStringLiteral("no table %1").arg(raw);
    return nullptr;
  }
  const bool shared = !isTemp(db, table);  // a temporary table belongs to this connection alone
  if (shared) {
    QString holder;
    if (!db.acquireExclusive(table, &holder)) {
      msgbox(busyText(raw));
      if (error) *error = QStringLiteral("%1 is held exclusively by %2").arg(table, holder);
      return nullptr;
    }
  }
  db::Cursor* c = ws.open(stem, buffering, error, stem);
  if (!c) {
    if (shared) db.releaseExclusive(table);
    return nullptr;
  }
  if (shared) {
    ws.ownExclusive(table);
    ws.setProperty(exclusiveProperty(table), stem);
  }
  return c;
}

db::Cursor* openonly() { return database() ? openonly(defaultWorkspace()) : nullptr; }

void closefile(const QString& alias, Workspace& ws) {
  db::Cursor* c = ws.cursor(alias);
  if (!c) return;
  db::Database& db = ws.db();
  const QString table = baseTableOf(c);
  LockState& st = lockState(db);
  if (!table.isEmpty() && st.ownTx && st.tables.contains(table)) {
    st.tables.removeAll(table);
    if (st.tables.isEmpty()) {
      if (!db.commit()) db.rollback();
      st = {};
    }
  }
  ws.close(alias);
  if (!table.isEmpty() && ws.property(exclusiveProperty(table)).toString() == alias.trimmed().toLower()) {
    ws.releaseExclusive(table);
    ws.setProperty(exclusiveProperty(table), QVariant());
  }
}

void closefile(const QString& alias) {
  if (database()) closefile(alias, defaultWorkspace());
}

// ---------------------------------------------------------------- locks

bool lockfdb(Workspace& ws) {
  db::Cursor* c = ws.selected();
  const QString table = baseTableOf(c);
  if (table.isEmpty()) return false;
  db::Database& db = ws.db();
  const bool opened = !db.inTransaction();
  if (!beginFileLock(db, {table})) return false;
  noteLock(db, opened, table);
  if (!c->hasChanges()) c->requery();
  return true;
}

bool lockfdb() { return database() && lockfdb(defaultWorkspace()); }

bool lockrdb(Workspace& ws) {
  db::Cursor* c = ws.selected();
  const QString table = baseTableOf(c);
  if (table.isEmpty() || c->eof()) return false;
  db::Database& db = ws.db();
  const RowLock row = rowLockOf(db, *c);
  const bool opened = !db.inTransaction();
  if (!beginLocked(db, db::LockKind::Record, [&] { return runRowLock(db, row); })) return false;
  noteLock(db, opened, table);
  return true;
}

bool lockrdb() { return database() && lockrdb(defaultWorkspace()); }

bool appenddb(Workspace& ws) {
  db::Cursor* c = ws.selected();
  const QString table = baseTableOf(c);
  if (table.isEmpty() || !c->writable()) return false;
  db::Database& db = ws.db();
  const RowLock row{table, {}, {}};
  const bool opened = !db.inTransaction();
  if (!beginLocked(db, db::LockKind::Record, [&] { return runRowLock(db, row); })) return false;
  noteLock(db, opened, table);
  c->append();
  return true;
}

bool appenddb() { return database() && appenddb(defaultWorkspace()); }

bool unlockdb(Workspace& ws) {
  db::Database& db = ws.db();
  db::Cursor* c = ws.selected();
  LockState& st = lockState(db);
  if (db.inTransaction() && !st.ownTx) {
    // The caller's transaction: it writes and commits; the locks end with it.
    return true;
  }
  const bool pending = c && c->writable() && c->hasChanges();
  if (!st.ownTx) {
    if (!pending) return true;
    if (!db.begin()) {
      c->revertAll();
      return false;
    }
  }
  st = {};
  QString err;
  bool ok = !pending || c->write(false, true, &err);
  if (ok) ok = db.commit();
  if (!ok) {
    if (db.inTransaction()) db.rollback();
    if (pending) c->revertAll();
    return false;
  }
  if (pending) c->accept();
  return true;
}

bool unlockdb() { return database() && unlockdb(defaultWorkspace()); }

bool isLocked(db::Database& db, const QString& table) {
  const LockState& st = lockState(db);
  return st.ownTx && st.tables.contains(table.trimmed().toLower());
}

// ---------------------------------------------------------------- temporary tables

CreateDbfFields& createdbfFields() {
  static CreateDbfFields fields;
  return fields;
}

bool createdbf(const QString& name, const QStringList& definitions, Workspace& ws, QString* error) {
  auto fail = [&](const QString& e) {
    if (error) *error = e;
    return false;
  };
  const QString stem = tableStem(name);
  if (stem.isEmpty()) return fail(QStringLiteral("no table name"));
  // A temporary table is found before the databases' tables: it must never hide one.
  if (db::Registry::instance().table(stem) || db::Registry::instance().view(stem))
    return fail(QStringLiteral("%1 is a table of the databases").arg(stem));
  if (definitions.isEmpty()) return fail(QStringLiteral("no fields for %1").arg(stem));
  db::TableDef t;
  t.database = QStringLiteral("TEMP");
  t.name = stem;
  QSet<QString> names;
  for (const QString& d : definitions) {
    const std::optional<db::FieldDef> f = db::FieldDef::parse(d);
    if (!f) return fail(QStringLiteral("field definition not understood: %1").arg(d));
    if (names.contains(f->name)) return fail(QStringLiteral("field %1 named twice").arg(f->name));
    names.insert(f->name);
    t.add(*f);
  }
  db::Database& db = ws.db();
  if (!db.createTemp(t)) return fail(db.lastError());
  ws.ownTemp(stem);
  const QString previous = ws.selectedAlias();
  QString err;
  auto c = db::Cursor::openTable(db, stem, db::Buffering::Table, &err);
  if (!c) return fail(err);
  ws.adopt(std::move(c), stem);
  if (!previous.isEmpty() && previous != stem) ws.select(previous);
  return true;
}

bool createdbf(const QString& name, const QStringList& definitions) {
  return database() && createdbf(name, definitions, defaultWorkspace());
}

bool createdbf(const QString& name, Workspace& ws, QString* error) {
  const CreateDbfFields& f = createdbfFields();
  if (f.nfldn < 1 || f.nfldn > f.cFld.size()) {
    if (error) *error = QStringLiteral("nfldn is %1 with %2 definitions").arg(f.nfldn).arg(f.cFld.size());
    return false;
  }
  return createdbf(name, f.cFld.mid(0, f.nfldn), ws, error);
}

bool createdbf(const QString& name) { return database() && createdbf(name, defaultWorkspace()); }

void erasetemp(const QString& name, Workspace& ws) {
  const QString stem = tableStem(name);
  if (stem.isEmpty()) return;
  if (ws.isOpen(stem)) closefile(stem, ws);
  db::Database& db = ws.db();
  if (db.tempDef(stem)) {
    db.dropTable(QStringLiteral("TEMP"), stem);
    db.dropTemp(stem);
  }
  const QString trimmed = name.trimmed();
  const int sep = std::max(trimmed.lastIndexOf(QLatin1Char('/')), trimmed.lastIndexOf(QLatin1Char('\\')));
  if (sep < 0) return;  // a bare name is a cursor: nothing on disk
  QString folder = trimmed.left(sep + 1);
  folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
  const QString base = fileStem(trimmed);
  QDir dir(folder);
  for (const QString& f : dir.entryList(QDir::Files | QDir::Hidden)) {
    if (f.compare(base, Qt::CaseInsensitive) == 0 || f.startsWith(base + QLatin1Char('.'), Qt::CaseInsensitive))
      QFile::remove(dir.filePath(f));
  }
}

void erasetemp(const QString& name) {
  if (database()) erasetemp(name, defaultWorkspace());
}

}  // namespace sp::frame
