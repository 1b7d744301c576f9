#include "admin/databackup.h"

#include <sqlite3.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>

#include "admin/carryover.h"
#include "frame/settings/globals.h"
#include "frame/settings/settings.h"
#include "frame/startup/startup.h"
#include "platform/db/database.h"
#include "platform/db/progress.h"
#include "schema/builder.h"

namespace sp::admin {
namespace {

constexpr char kSettingsFile[] = "sysinit.ovl";
constexpr int kBusyWaitMs = 15000;  // another workstation's commit holds a file this long at most
constexpr int kPagesAStep = 1024;   // pages of a watched copy between two looks at its window
const QString kStopped = QString::fromUtf8(db::kStoppedText);

bool stoppedWork(db::Progress* progress, QString* error) {
  if (!progress || !progress->stopped()) return false;
  *error = kStopped;
  return true;
}

// A handle's long statements keep the work's window alive, and stop with it.
class WatchedHandle {
 public:
  WatchedHandle(sqlite3* h, db::Progress* progress) : h_(progress ? h : nullptr) {
    if (h_) sqlite3_progress_handler(h_, 4000, &WatchedHandle::step, progress);
  }
  ~WatchedHandle() {
    if (h_) sqlite3_progress_handler(h_, 0, nullptr, nullptr);
  }
  WatchedHandle(const WatchedHandle&) = delete;
  WatchedHandle& operator=(const WatchedHandle&) = delete;

 private:
  static int step(void* p) { return static_cast<db::Progress*>(p)->keepAlive() ? 0 : 1; }
  sqlite3* h_;
};

QString sqliteError(sqlite3* h) { return h ? QString::fromUtf8(sqlite3_errmsg(h)) : QStringLiteral("out of memory"); }

// A file handle of its own, with the store's collations (its indexes are ordered by them).
struct SqliteFile {
  sqlite3* h = nullptr;
  ~SqliteFile() {
    if (h) sqlite3_close_v2(h);
  }
  bool open(const QString& path, bool create, QString* error) {
    const int flags = create ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE : SQLITE_OPEN_READWRITE;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &h, flags, nullptr) != SQLITE_OK) {
      *error = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), sqliteError(h));
      return false;
    }
    sqlite3_busy_timeout(h, 3000);
    db::Database::addSqliteCollations(h);
    return true;
  }
};

bool isBusy(int rc) { return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED; }

// Copies database `fromName` of `from` over database `toName` of `to`, in one step: the source is
// read under one read lock, so the copy is what one moment of the source held. Watched by
// `progress`, a step at a time (the caller holds the source in one read transaction), the pages
// counted on it; a stop ends it with the destination as it was.
bool copyDatabase(sqlite3* to, const char* toName, sqlite3* from, const char* fromName, QString* error,
                  db::Progress* progress = nullptr) {
  QElapsedTimer waited;
  waited.start();
  for (;;) {
    sqlite3_backup* b = sqlite3_backup_init(to, toName, from, fromName);
    if (!b) {
      *error = sqliteError(to);
      return false;
    }
    int rc = sqlite3_backup_step(b, progress ? kPagesAStep : -1);
    while (progress && rc == SQLITE_OK) {
      progress->setTotal(sqlite3_backup_pagecount(b));
      if (!progress->setDone(sqlite3_backup_pagecount(b) - sqlite3_backup_remaining(b))) {
        sqlite3_backup_finish(b);  // the destination's transaction goes back
        *error = kStopped;
        return false;
      }
      rc = sqlite3_backup_step(b, kPagesAStep);
    }
    const int fin = sqlite3_backup_finish(b);
    if (rc == SQLITE_DONE && fin == SQLITE_OK) return true;
    if (!(isBusy(rc) && waited.elapsed() < kBusyWaitMs)) {
      *error = rc == SQLITE_DONE ? sqliteError(to) : QString::fromUtf8(sqlite3_errstr(rc));
      return false;
    }
    QThread::msleep(20);
  }
}

bool run(sqlite3* h, const char* sql, QString* error) {
  char* msg = nullptr;
  const int rc = sqlite3_exec(h, sql, nullptr, nullptr, &msg);
  if (rc == SQLITE_OK) return true;
  *error = msg ? QString::fromUtf8(msg) : QString::fromUtf8(sqlite3_errstr(rc));
  sqlite3_free(msg);
  return false;
}

QStringList texts(sqlite3* h, const QString& sql, QString* error) {
  QStringList out;
  sqlite3_stmt* st = nullptr;
  const QByteArray text = sql.toUtf8();
  if (sqlite3_prepare_v2(h, text.constData(), -1, &st, nullptr) != SQLITE_OK) {
    *error = sqliteError(h);
    return {};
  }
  int rc;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW)
    out << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
  if (rc != SQLITE_DONE) *error = sqliteError(h);
  sqlite3_finalize(st);
  return out;
}

QStringList tablesOf(sqlite3* h, const QString& schema, QString* error) {
  return texts(h,
               QStringLiteral(
                   "SELECT name FROM %1.sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
                   "ORDER BY name")
                   .arg(db::Database::quote(schema)),
               error);
}

// How closely a copied file is checked. The backup API copies the pages as they are, so a backup
// needs only to know that their structure reads (quick_check, a fraction of the time); a copy that
// is put back in place of the data is checked in full, indexes against their rows.
enum class Check { Quick, Full };

// A copied file is good when the engine finds no damage in it and it holds every table named.
bool checkCopy(const QString& path, const QString& database, const QStringList& tables, Check level, QString* error,
               db::Progress* progress = nullptr) {
  SqliteFile f;
  QString err;
  if (!f.open(path, false, &err)) {
    *error = QStringLiteral("%1: %2").arg(database, err);
    return false;
  }
  if (progress) progress->stage(QStringLiteral("資料檢查中,請稍後! ") + database);
  const WatchedHandle watch(f.h, progress);
  const QStringList check =
      texts(f.h, level == Check::Full ? QStringLiteral("PRAGMA integrity_check") : QStringLiteral("PRAGMA quick_check"),
            &err);
  if (stoppedWork(progress, error)) return false;
  if (!err.isEmpty() || check != QStringList{QStringLiteral("ok")}) {
    *error = QStringLiteral("%1 資料庫損壞: %2")
                 .arg(database, err.isEmpty() ? check.join(QStringLiteral("; ")).left(300) : err);
    return false;
  }
  const QStringList names = tablesOf(f.h, QStringLiteral("main"), &err);
  const QSet<QString> held(names.begin(), names.end());
  if (!err.isEmpty()) {
    *error = QStringLiteral("%1: %2").arg(database, err);
    return false;
  }
  for (const QString& t : tables)
    if (!held.contains(t)) {
      *error = QStringLiteral("%1 缺少資料表 %2").arg(database, t);
      return false;
    }
  return true;
}

// The regular files directly in a folder (links themselves, never what they point to).
QStringList filesIn(const QString& folder) {
  return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

bool moveFiles(const QString& from, const QString& to, const QStringList& names, QStringList* moved, QString* error) {
  for (const QString& n : names) {
    if (!QFile::rename(QDir(from).filePath(n), QDir(to).filePath(n))) {
      *error = QStringLiteral("無法移動 %1").arg(QDir::toNativeSeparators(QDir(from).filePath(n)));
      return false;
    }
    moved->append(n);
  }
  return true;
}

// The staged generation takes the place of the files in `target`: the old ones are moved aside
// first and put back when anything fails, so the target always holds one whole generation.
bool replaceGeneration(const QString& target, const QString& staging, const QStringList& files, QString* error) {
  QTemporaryDir aside(QDir(target).filePath(QStringLiteral(".old-XXXXXX")));
  if (!aside.isValid()) {
    *error = QStringLiteral("無法建立暫存目錄於 %1").arg(QDir::toNativeSeparators(target));
    return false;
  }
  QStringList old, placed;
  if (!moveFiles(target, aside.path(), filesIn(target), &old, error) ||
      !moveFiles(staging, target, files, &placed, error)) {
    for (const QString& n : placed) QFile::remove(QDir(target).filePath(n));
    QStringList back;
    QString ignored;
    moveFiles(aside.path(), target, old, &back, &ignored);
    return false;
  }
  return true;  // the old generation goes with the temporary folder
}

QString cleanAbsolute(const QString& path) { return QDir::cleanPath(QFileInfo(path).absoluteFilePath()); }

}  // namespace

DataBackup::DataBackup(db::Database& db, QString programDir) : db_(db), programDir_(std::move(programDir)) {}

QString DataBackup::dataFolder() const { return db_.isSqlite() ? cleanAbsolute(db_.settings().dataDir) : QString(); }

QStringList DataBackup::linkedDatabases() const {
  QStringList out;
  for (const QString& n : db_.settings().databases)
    if (db_.isLinked(n)) out << n;
  return out;
}

QString DataBackup::leftOutNote(bool restoring) const {
  QStringList places;
  QMap<QString, QStringList> names;
  for (const QString& n : linkedDatabases()) {
    const QString where = db_.isSqlite() ? QDir::toNativeSeparators(db_.linkedLocation(n)) : db_.schemaOf(n);
    if (!names.contains(where)) places << where;
    names[where] << n;
  }
  if (places.isEmpty()) return {};
  QStringList parts;
  for (const QString& p : places)
    parts << names.value(p).join(QStringLiteral("、")) + QLatin1Char('(') + p + QLatin1Char(')');
  return QStringLiteral("連結資料庫 ") + parts.join(QStringLiteral("、")) +
         (restoring ? QStringLiteral("未還原") : QStringLiteral("未備份")) + QStringLiteral(",請於其所屬系統處理");
}

bool DataBackup::sameOrNested(const QString& a, const QString& b) {
  auto canon = [](const QString& p) {
    const QString c = QFileInfo(p).canonicalFilePath();
    return (c.isEmpty() ? cleanAbsolute(p) : c) + QLatin1Char('/');
  };
  const QString x = canon(a), y = canon(b);
  return x.startsWith(y) || y.startsWith(x);
}

bool DataBackup::holdsCopy(const QString& folder) {
  const QStringList names = filesIn(folder);
  const QStringList known = db::ConnectionSettings{}.databases;
  for (const QString& n : names) {
    if (n == QLatin1String(kDumpFile)) return true;
    for (const QString& k : known)
      if (n.compare(k, Qt::CaseInsensitive) == 0) return true;
  }
  return false;
}

bool DataBackup::backup(const QString& target, bool withSettings, QString* error) {
  return backup(target, withSettings, {}, error);
}

bool DataBackup::backup(const QString& target, bool withSettings, const QStringList& alsoLocal, QString* error) {
  const QString t = cleanAbsolute(target);
  if (!QFileInfo(t).isDir()) {
    *error = QStringLiteral("目錄不存在: %1").arg(QDir::toNativeSeparators(t));
    return false;
  }
  if (db_.isSqlite() && sameOrNested(t, dataFolder())) {
    *error = QStringLiteral("備份目錄不可與資料目錄相同或互相包含");
    return false;
  }
  if (db_.inTransaction()) {
    *error = QStringLiteral("backup inside an open transaction");
    return false;
  }
  QTemporaryDir staging(QDir(t).filePath(QStringLiteral(".staging-XXXXXX")));
  if (!staging.isValid()) {
    *error = QStringLiteral("無法建立暫存目錄於 %1").arg(QDir::toNativeSeparators(t));
    return false;
  }
  QStringList files;
  if (!(db_.isSqlite() ? backupSqlite(staging.path(), alsoLocal, &files, error)
                       : backupPostgres(staging.path(), &files, error)))
    return false;
  // Up to here the previous generation is untouched; once it is replaced, nothing goes back.
  if (stoppedWork(progress, error)) return false;
  const QString settings = QDir(programDir_).filePath(QLatin1String(kSettingsFile));
  if (withSettings && QFileInfo(settings).isFile()) {
    if (!QFile::copy(settings, QDir(staging.path()).filePath(QLatin1String(kSettingsFile)))) {
      *error = QStringLiteral("無法複製 %1").arg(QDir::toNativeSeparators(settings));
      return false;
    }
    files << QLatin1String(kSettingsFile);
  }
  return replaceGeneration(t, staging.path(), files, error);
}

bool DataBackup::backupSqlite(const QString& staging, const QStringList& alsoLocal, QStringList* files,
                              QString* error) {
  sqlite3* live = db_.sqliteHandle();
  const QStringList names = db_.localDatabases();  // the linked ones are their own program's to copy
  QHash<QString, QStringList> tables;
  // One read transaction over every file: a commit of another workstation spans several files,
  // and the copies must all stand before or all after it.
  QElapsedTimer waited;
  waited.start();
  for (;;) {
    QString err;
    bool ok = run(live, "BEGIN", &err);
    for (const QString& n : names) {
      if (!ok) break;
      tables[n] = tablesOf(live, db_.schemaOf(n), &err);
      ok = err.isEmpty();
    }
    const bool busy = !ok && isBusy(sqlite3_extended_errcode(live));
    if (ok) {
      for (const QString& n : names) {
        const QString file = n.toUpper();
        SqliteFile dest;
        // A copy in staging needs no journal of its own: a failure throws the staging away. Its
        // pages still reach the disk before it counts as made (synchronous stays FULL).
        if (progress) progress->stage(QStringLiteral("資料備份中,請稍後! ") + file, 0, QStringLiteral("頁"));
        if (!dest.open(QDir(staging).filePath(file), true, &err) || !run(dest.h, "PRAGMA journal_mode=OFF", &err) ||
            !copyDatabase(dest.h, "main", live, db_.schemaOf(n).toUtf8().constData(), &err, progress)) {
          QString ignored;
          run(live, "ROLLBACK", &ignored);
          *error = QStringLiteral("%1: %2").arg(n, err);
          return false;
        }
        files->append(file);
      }
      QString ignored;
      run(live, "COMMIT", &ignored);
      break;
    }
    QString ignored;
    run(live, "ROLLBACK", &ignored);
    if (!busy || waited.elapsed() > kBusyWaitMs) {
      *error = err;
      return false;
    }
    QThread::msleep(20);
  }
  for (const QString& n : names)
    if (!checkCopy(QDir(staging).filePath(n.toUpper()), n, tables.value(n), Check::Quick, error, progress))
      return false;
  // The data folder's own files of databases a link opens elsewhere: no connection has them
  // open, so each is copied from a handle of its own.
  const QStringList inData = filesIn(dataFolder());
  for (const QString& n : alsoLocal) {
    if (names.contains(n, Qt::CaseInsensitive) || files->contains(n.toUpper())) continue;
    QString file;
    for (const QString& f : inData)
      if (f.compare(n, Qt::CaseInsensitive) == 0) file = f;
    if (file.isEmpty()) continue;
    QString err;
    SqliteFile from, dest;
    const QString copy = QDir(staging).filePath(n.toUpper());
    if (progress) progress->stage(QStringLiteral("資料備份中,請稍後! ") + n.toUpper(), 0, QStringLiteral("頁"));
    if (!from.open(QDir(dataFolder()).filePath(file), false, &err) || !dest.open(copy, true, &err) ||
        !copyDatabase(dest.h, "main", from.h, "main", &err, progress)) {
      *error = QStringLiteral("%1: %2").arg(n.toUpper(), err);
      return false;
    }
    const QStringList held = tablesOf(from.h, QStringLiteral("main"), &err);
    if (!err.isEmpty() || !checkCopy(copy, n.toUpper(), held, Check::Quick, error, progress)) {
      if (!err.isEmpty()) *error = QStringLiteral("%1: %2").arg(n.toUpper(), err);
      return false;
    }
    files->append(n.toUpper());
  }
  return true;
}

namespace {

struct PgCommand {
  QString program;
  QStringList args;
  QProcessEnvironment env;
};

// The server's address as arguments; the password goes through the environment, never the
// command line (or libpq takes it from ~/.pgpass).
PgCommand pgCommand(const db::ConnectionSettings& s, const QString& program) {
  PgCommand c;
  c.program = program;
  c.args << QStringLiteral("--no-password");
  if (!s.host.isEmpty()) c.args << QStringLiteral("--host") << s.host;
  c.args << QStringLiteral("--port") << QString::number(s.port);
  if (!s.user.isEmpty()) c.args << QStringLiteral("--username") << s.user;
  c.env = QProcessEnvironment::systemEnvironment();
  if (!s.password.isEmpty()) c.env.insert(QStringLiteral("PGPASSWORD"), s.password);
  return c;
}

// Runs a server tool to its end; watched by `progress`, its window kept alive meanwhile and a
// stop ending the tool (what it wrote is the caller's to throw away).
bool runTool(const PgCommand& c, QString* output, QString* error, db::Progress* progress = nullptr) {
  QProcess p;
  p.setProcessEnvironment(c.env);
  p.start(c.program, c.args);
  if (!p.waitForStarted(10000)) {
    *error = QStringLiteral("%1: %2").arg(c.program, p.errorString());
    return false;
  }
  p.closeWriteChannel();
  if (progress) {
    while (!p.waitForFinished(db::Progress::kPollMs)) {
      if (p.state() == QProcess::NotRunning) break;
      if (!progress->keepAlive()) {
        p.kill();
        p.waitForFinished(-1);
        *error = kStopped;
        return false;
      }
    }
  }
  p.waitForFinished(-1);
  const QString out = QString::fromUtf8(p.readAllStandardOutput());
  if (output) *output = out;
  if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
    *error = QStringLiteral("%1: %2").arg(c.program, QString::fromUtf8(p.readAllStandardError()).trimmed().left(500));
    return false;
  }
  return true;
}

// The exact name as a pattern of the dump tools.
QString exactName(const QString& name) { return QLatin1Char('"') + name + QLatin1Char('"'); }

// "schema.table" of every table a dump holds, and its schemas, from its table of contents.
bool dumpTables(const db::ConnectionSettings& s, const QString& file, QSet<QString>* out, QString* error,
                QSet<QString>* schemas = nullptr) {
  PgCommand c = pgCommand(s, QStringLiteral("pg_restore"));
  c.args = QStringList{QStringLiteral("--list"), file};
  QString list;
  if (!runTool(c, &list, error)) {
    *error = QStringLiteral("備份檔無法讀取: ") + *error;
    return false;
  }
  static const QRegularExpression entry(QStringLiteral("^\\d+;\\s+\\d+\\s+\\d+\\s+TABLE\\s+(\\S+)\\s+(\\S+)\\s"));
  static const QRegularExpression schema(QStringLiteral("^\\d+;\\s+\\d+\\s+\\d+\\s+SCHEMA\\s+-\\s+(\\S+)\\s"));
  for (const QString& line : list.split(QLatin1Char('\n'))) {
    const auto m = entry.match(line);
    if (m.hasMatch()) out->insert(m.captured(1) + QLatin1Char('.') + m.captured(2));
    const auto n = schema.match(line);
    if (n.hasMatch() && schemas) schemas->insert(n.captured(1));
  }
  return true;
}

}  // namespace

bool DataBackup::backupPostgres(const QString& staging, QStringList* files, QString* error) {
  const db::ConnectionSettings& s = db_.settings();
  const QString file = QDir(staging).filePath(QLatin1String(kDumpFile));
  QStringList live;
  PgCommand c = pgCommand(s, QStringLiteral("pg_dump"));
  // The fastest compression: on a store's rows the default level takes 2.5 times as long, for a
  // file only an eighth smaller. pg_restore reads every level, so older backups restore as before.
  c.args << QStringLiteral("--format=custom") << QStringLiteral("--compress=1") << QStringLiteral("--file") << file;
  for (const QString& n : db_.localDatabases()) {
    const QString schema = db_.schemaOf(n);
    c.args << QStringLiteral("--schema") << exactName(schema);
    QList<QVariantList> rows;
    if (!db_.select(QStringLiteral("SELECT table_name FROM information_schema.tables WHERE table_schema = ? AND "
                                   "table_type = 'BASE TABLE'"),
                    {schema}, &rows)) {
      *error = db_.lastError();
      return false;
    }
    for (const auto& r : rows) live << schema + QLatin1Char('.') + r.value(0).toString();
  }
  c.args << QStringLiteral("--dbname") << s.dbName;
  if (progress) progress->stage(QStringLiteral("資料備份中,請稍後!"));
  if (!runTool(c, nullptr, error, progress)) return false;
  QSet<QString> held;
  if (!dumpTables(s, file, &held, error)) return false;
  for (const QString& t : live)
    if (!held.contains(t)) {
      *error = QStringLiteral("備份缺少資料表 %1").arg(t);
      return false;
    }
  files->append(QLatin1String(kDumpFile));
  return true;
}

bool DataBackup::backupDated(const QString& bakFolder, const QDateTime& when, QString* made, QString* error,
                             const QStringList& alsoLocal) {
  const QString folder = QDir(cleanAbsolute(bakFolder)).filePath(when.toString(QStringLiteral("yyyyMMdd_HHmmss")));
  if (QFileInfo::exists(folder)) {
    *error = QStringLiteral("目錄已存在: %1").arg(QDir::toNativeSeparators(folder));
    return false;
  }
  if (!QDir().mkpath(folder)) {
    *error = QStringLiteral("無法建立目錄 %1").arg(QDir::toNativeSeparators(folder));
    return false;
  }
  if (!backup(folder, true, alsoLocal, error)) {
    QDir(folder).removeRecursively();
    return false;
  }
  if (made) *made = folder;
  return true;
}

namespace {
// What the settings store's reader found wrong with a settings file.
QString settingsProblem(frame::SettingsReadStatus status) {
  switch (status) {
    case frame::SettingsReadStatus::Ok: break;
    case frame::SettingsReadStatus::Missing: return QStringLiteral("不存在");
    case frame::SettingsReadStatus::Damaged: return QStringLiteral("內容不完整或損壞");
    case frame::SettingsReadStatus::WrongVersion: return QStringLiteral("版本不符");
  }
  return {};
}

// The data version a copy's ST keeps; empty when it keeps none.
QString copyVersion(db::Database& conn, const QString& schema) {
  const bool held = conn.isSqlite()
                        ? conn.scalar(QStringLiteral("SELECT 1 FROM %1.sqlite_master WHERE name = '_dataversion'")
                                          .arg(db::Database::quote(schema)))
                              .isValid()
                        : conn.scalar(QStringLiteral("SELECT 1 FROM information_schema.tables WHERE table_schema = ? "
                                                     "AND table_name = '_dataversion'"),
                                      {schema})
                              .isValid();
  if (!held) return {};
  return conn.scalar(QStringLiteral("SELECT version FROM %1.\"_dataversion\"").arg(db::Database::quote(schema)))
      .toString()
      .trimmed();
}

// Two definitions of a field that read the same stored values alike: the same type and, for
// numbers kept as counts of their smallest unit, the same decimals. Text widths may differ.
bool sameStorage(const db::FieldDef& a, const db::FieldDef& b) {
  if (a.type != b.type) return false;
  return a.type != db::FieldType::Numeric || a.decimals == b.decimals;
}
}  // namespace

QStringList DataBackup::structureDifferences(db::Database& conn, const QString& schema, const QString& database,
                                             bool wholeDatabase) {
  schema::registerAll();
  QStringList out, missing;
  bool anyDefined = false;
  for (const db::TableDef* t : db::Registry::instance().tables(database)) {
    // The change log is made by whoever logs first: a copy without it is whole.
    if (t->name.startsWith(QLatin1String("syszqlog"), Qt::CaseInsensitive)) continue;
    const std::optional<db::TableDef> stored = storedTable(conn, schema, t->name, database);
    if (!stored) {
      missing << t->name.toUpper();
      continue;
    }
    anyDefined = true;
    const QString table = t->name.toUpper();
    for (const db::FieldDef& f : t->fields) {
      const db::FieldDef* held = stored->field(f.name);
      if (!held) out << QStringLiteral("%1.%2 欄位不存在").arg(table, f.name);
      else if (!sameStorage(f, *held))
        out << QStringLiteral("%1.%2 型態為 %3,本系統為 %4").arg(table, f.name, held->typeText(), f.typeText());
    }
    for (const db::FieldDef& f : stored->fields)
      if (!t->field(f.name)) out << QStringLiteral("%1.%2 非本系統欄位").arg(table, f.name);
  }
  // A copy that holds none of the tables has none of this program's: its other tables are left
  // to the checks of the live tables.
  if (wholeDatabase && anyDefined)
    for (const QString& t : missing) out << QStringLiteral("%1 資料表不存在").arg(t);
  return out;
}

QString DataBackup::structureRefusal(const QString& database, const QStringList& differences, const QString& version) {
  constexpr int kShown = 8;
  QString text = QStringLiteral("備份的 %1 資料庫結構與本系統不符,未還原:\n").arg(database.toUpper()) +
                 differences.mid(0, kShown).join(QLatin1Char('\n'));
  if (differences.size() > kShown) text += QStringLiteral("\n…等 %1 項").arg(differences.size());
  const QString own = QLatin1String(frame::kProgramVersion);
  if (!version.isEmpty() && version != own)
    text += QStringLiteral("\n備份的資料版本為 %1,本程式為 %2:請以 系統資料索引 的結構更新,於目錄欄輸入備份目錄載入")
                .arg(version, own);
  return text;
}

bool DataBackup::restore(const QString& source, QString* error, bool* unfit) {
  bool ignored = false;
  if (!unfit) unfit = &ignored;
  *unfit = false;
  const QString s = cleanAbsolute(source);
  if (!QFileInfo(s).isDir()) {
    *error = QStringLiteral("目錄不存在: %1").arg(QDir::toNativeSeparators(s));
    return false;
  }
  if (!holdsCopy(s)) {
    *error = QStringLiteral("%1 沒有資料庫備份").arg(QDir::toNativeSeparators(s));
    return false;
  }
  if (db_.inTransaction()) {
    *error = QStringLiteral("restore inside an open transaction");
    return false;
  }
  // The copy's settings are read as the next start will read them, before anything is replaced:
  // a file that start would throw away would set every setting and the administrator password
  // back to the defaults.
  const QString settings = QDir(s).filePath(QLatin1String(kSettingsFile));
  if (QFileInfo(settings).isFile()) {
    const frame::SettingsReadResult r = frame::readSettingsFile(settings);
    if (r.status != frame::SettingsReadStatus::Ok) {
      *unfit = true;
      *error = QStringLiteral("備份的系統參數檔 %1 無法讀取(%2),未還原")
                   .arg(QDir::toNativeSeparators(settings), settingsProblem(r.status));
      return false;
    }
  }
  // The exclusive opens held now stay held; those the copy remembers from its day are gone.
  const QString locks = db_.qualified(QStringLiteral("ST"), QStringLiteral("_locks"));
  QList<QVariantList> held;
  db_.select(QStringLiteral("SELECT name, holder, since FROM %1").arg(locks), {}, &held);
  if (!(db_.isSqlite() ? restoreSqlite(s, error, unfit) : restorePostgres(s, error, unfit))) return false;
  // A linked ST is not put back: its lock table is the other program's, as it stands.
  if (!db_.isLinked(QStringLiteral("ST")) && db_.begin()) {
    bool ok = db_.exec(QStringLiteral("DELETE FROM %1").arg(locks));
    for (const QVariantList& r : held)
      ok = ok && db_.exec(QStringLiteral("INSERT INTO %1 (name, holder, since) VALUES (?, ?, ?)").arg(locks), r);
    if (!(ok && db_.commit())) db_.rollback();
  }
  return true;
}

bool DataBackup::putSettings(const QString& file, QString* error) {
  QFile in(file);
  QSaveFile out(QDir(programDir_).filePath(QLatin1String(kSettingsFile)));
  if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly)) {
    *error = QStringLiteral("無法寫入 %1").arg(QDir::toNativeSeparators(out.fileName()));
    return false;
  }
  const QByteArray bytes = in.readAll();
  if (in.error() != QFileDevice::NoError || out.write(bytes) != bytes.size() || !out.commit()) {
    *error = QStringLiteral("無法寫入 %1").arg(QDir::toNativeSeparators(out.fileName()));
    return false;
  }
  return true;
}

bool DataBackup::restoreSqlite(const QString& source, QString* error, bool* unfit) {
  if (sameOrNested(source, dataFolder())) {
    *error = QStringLiteral("還原來源不可與資料目錄相同或互相包含");
    return false;
  }
  sqlite3* live = db_.sqliteHandle();
  const QStringList inCopy = filesIn(source);
  auto fileOf = [&](const QString& database) {
    for (const QString& f : inCopy)
      if (f.compare(database, Qt::CaseInsensitive) == 0) return f;
    return QString();
  };
  // The databases the copy holds that are this program's own; the main one it must, unless ST is
  // linked (a linked database is never put back from here, whatever the copy holds).
  QStringList names;
  for (const QString& n : db_.localDatabases())
    if (!fileOf(n).isEmpty()) names << n;
  if (!db_.isLinked(QStringLiteral("ST")) && fileOf(QStringLiteral("ST")).isEmpty()) {
    *error = QStringLiteral("%1 沒有 ST 資料庫").arg(QDir::toNativeSeparators(source));
    return false;
  }
  if (names.isEmpty()) {
    *error = QStringLiteral("%1 沒有本系統的資料庫").arg(QDir::toNativeSeparators(source));
    return false;
  }
  // Staged beside the data and checked there: what is put in is exactly what was checked.
  QTemporaryDir staging(QDir(dataFolder()).filePath(QStringLiteral(".restore-XXXXXX")));
  if (!staging.isValid()) {
    *error = QStringLiteral("無法建立暫存目錄");
    return false;
  }
  for (const QString& n : names) {
    QString err;
    const QString staged = QDir(staging.path()).filePath(n.toUpper());
    if (progress) progress->stage(QStringLiteral("資料還原準備中,請稍後! ") + n.toUpper());
    if (stoppedWork(progress, error)) return false;
    if (!QFile::copy(QDir(source).filePath(fileOf(n)), staged)) {
      *error = QStringLiteral("無法複製 %1").arg(QDir::toNativeSeparators(QDir(source).filePath(fileOf(n))));
      return false;
    }
    const QStringList needed = tablesOf(live, db_.schemaOf(n), &err);
    if (!err.isEmpty()) {
      *error = err;
      return false;
    }
    if (!checkCopy(staged, n, needed, Check::Full, error, progress)) {
      *unfit = !stoppedWork(progress, error);
      return false;
    }
    // The copy's tables as this program defines them, read from the staged file itself.
    const QString check = QStringLiteral("restore_check");
    if (!db_.exec(QStringLiteral("ATTACH DATABASE ? AS %1").arg(db::Database::quote(check)), {staged})) {
      *error = QStringLiteral("%1: %2").arg(n, db_.lastError());
      return false;
    }
    // Live data without this program's tables (gone, or never made) give no measure: the copy
    // is to hold them all.
    const QStringList differences = structureDifferences(db_, check, n, !frame::databaseHoldsTables(db_, n));
    const QString version = n == QLatin1String("ST") ? copyVersion(db_, check) : QString();
    db_.exec(QStringLiteral("DETACH DATABASE %1").arg(db::Database::quote(check)));
    if (!differences.isEmpty()) {
      *unfit = true;
      *error = structureRefusal(n, differences, version);
      return false;
    }
  }
  // The live content aside, each database in place through the engine (other workstations keep
  // their files open), and everything put back when one fails or the work is stopped.
  if (stoppedWork(progress, error)) return false;
  QStringList replaced;
  auto putBack = [&](const QString& why) {
    bool all = true;
    for (const QString& n : replaced) {
      SqliteFile aside;
      QString ignored;
      all = aside.open(QDir(staging.path()).filePath(n.toUpper() + QStringLiteral(".aside")), false, &ignored) &&
            copyDatabase(live, db_.schemaOf(n).toUtf8().constData(), aside.h, "main", &ignored) && all;
    }
    *error = why;
    if (!all) {  // what could not be put back stays where it can be found
      staging.setAutoRemove(false);
      *error += QStringLiteral("; 原資料保留於 %1").arg(QDir::toNativeSeparators(staging.path()));
    }
    return false;
  };
  for (const QString& n : names) {
    QString err;
    SqliteFile aside, staged;
    if (!aside.open(QDir(staging.path()).filePath(n.toUpper() + QStringLiteral(".aside")), true, &err) ||
        !copyDatabase(aside.h, "main", live, db_.schemaOf(n).toUtf8().constData(), &err))
      return putBack(QStringLiteral("%1: %2").arg(n, err));
    if (!staged.open(QDir(staging.path()).filePath(n.toUpper()), false, &err))
      return putBack(QStringLiteral("%1: %2").arg(n, err));
    replaced << n;  // from here on a failure may have touched it
    if (progress) progress->stage(QStringLiteral("資料還原中,請稍後! ") + n.toUpper(), 0, QStringLiteral("頁"));
    // A stop puts back what was replaced: the live data stay as they were.
    if (!copyDatabase(live, db_.schemaOf(n).toUtf8().constData(), staged.h, "main", &err, progress))
      return putBack(err == kStopped ? err : QStringLiteral("%1: %2").arg(n, err));
    // A copy done in one step has not looked at the work: a stop meanwhile still puts back.
    if (stoppedWork(progress, &err)) return putBack(err);
  }
  const QString settings = QDir(source).filePath(QLatin1String(kSettingsFile));
  if (QFileInfo(settings).isFile()) {
    QString err;
    if (!putSettings(settings, &err)) return putBack(err);
  }
  return true;
}

bool DataBackup::restorePostgres(const QString& source, QString* error, bool* unfit) {
  const db::ConnectionSettings& s = db_.settings();
  const QString file = QDir(source).filePath(QLatin1String(kDumpFile));
  if (!QFileInfo(file).isFile()) {
    *error = QStringLiteral("%1 沒有資料庫備份").arg(QDir::toNativeSeparators(source));
    return false;
  }
  QSet<QString> held, inDump;
  if (!dumpTables(s, file, &held, error, &inDump)) return false;
  // The store's own schema names, whether linked or not: a linked program's schemas are never
  // among them, so a copy is never put back over another program's data.
  QStringList schemas;
  for (const QString& n : s.databases) schemas << s.schemaPrefix.toLower() + n.toLower();
  // A dump of this store holds its schemas and nothing else; those it holds are put back, the
  // rest stay as they are.
  QStringList restored;
  for (const QString& sc : schemas)
    if (inDump.contains(sc)) restored << sc;
  if (restored.isEmpty() || restored.size() != inDump.size()) {
    *unfit = true;
    *error = QStringLiteral("備份不屬於本資料庫");
    return false;
  }
  const QString tag = QStringLiteral("_old%1").arg(QDateTime::currentMSecsSinceEpoch());
  auto aside = [&](const QString& sc) { return sc + tag; };
  auto renameAll = [&](bool toAside) {
    if (!db_.begin()) return false;
    for (const QString& sc : restored) {
      const QString from = toAside ? sc : aside(sc), to = toAside ? aside(sc) : sc;
      if (!db_.exec(
              QStringLiteral("ALTER SCHEMA %1 RENAME TO %2").arg(db::Database::quote(from), db::Database::quote(to)))) {
        const QString e = db_.lastError();
        db_.rollback();
        *error = e;
        return false;
      }
    }
    return db_.commit();
  };
  QSet<QString> emptyLive;  // restored schemas whose live data hold none of this program's tables
  for (const QString& sc : restored) {
    const QString database = sc.mid(s.schemaPrefix.size()).toUpper();
    if (!frame::databaseHoldsTables(db_, database)) emptyLive.insert(sc);
  }
  if (stoppedWork(progress, error) || !renameAll(true)) return false;
  auto undo = [&](const QString& why) {
    for (const QString& sc : restored)
      db_.exec(QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(db::Database::quote(sc)));
    renameAll(false);
    *error = why;
    return false;
  };
  PgCommand c = pgCommand(s, QStringLiteral("pg_restore"));
  c.args << QStringLiteral("--exit-on-error") << QStringLiteral("--single-transaction") << QStringLiteral("--no-owner");
  c.args << QStringLiteral("--dbname") << s.dbName << file;
  QString err;
  if (progress) progress->stage(QStringLiteral("資料還原中,請稍後!"));
  // A stop ends the tool inside its one transaction: nothing of it stays, the live schemas go back.
  if (!runTool(c, nullptr, &err, progress) || stoppedWork(progress, &err)) return undo(err);
  for (const QString& t : held) {
    const QString sc = t.section(QLatin1Char('.'), 0, 0);
    if (!restored.contains(sc)) continue;
    if (!db_.scalar(QStringLiteral("SELECT 1 FROM information_schema.tables WHERE table_schema = ? AND table_name = ?"),
                    {sc, t.section(QLatin1Char('.'), 1)})
             .isValid())
      return undo(QStringLiteral("還原缺少資料表 %1").arg(t));
  }
  // The restored schemas' tables as this program defines them, while the live ones still stand
  // aside to be put back.
  for (const QString& sc : restored) {
    const QString database = sc.mid(s.schemaPrefix.size()).toUpper();
    const QStringList differences = structureDifferences(db_, sc, database, emptyLive.contains(sc));
    if (!differences.isEmpty()) {
      *unfit = true;
      const QString version = database == QLatin1String("ST") ? copyVersion(db_, sc) : QString();
      return undo(structureRefusal(database, differences, version));
    }
  }
  const QString settings = QDir(source).filePath(QLatin1String(kSettingsFile));
  if (QFileInfo(settings).isFile() && !putSettings(settings, &err)) return undo(err);
  for (const QString& sc : restored)
    db_.exec(QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(db::Database::quote(aside(sc))));
  return true;
}

}  // namespace sp::admin
