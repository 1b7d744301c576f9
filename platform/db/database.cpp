#include "platform/db/database.h"

#include <fcntl.h>
#include <libpq-fe.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

#include <QAtomicInt>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>
#include <QSysInfo>
#include <QThread>
#include <QUrl>

#include "platform/db/progress.h"
#include "platform/db/values.h"
#include "platform/text/big5.h"

namespace sp::db {
namespace {

QAtomicInt g_connectionSerial;

// Statements kept per connection; beyond, all are let go and prepared again as they are used.
constexpr int kMaxStatements = 2000;

// The Big5 code of the UTF-8 character at p (two bytes as one number), 0 when it is not whole.
quint32 big5CodeAt(const unsigned char* p, int n) {
  const int len = p[0] >= 0xF0 ? 4 : p[0] >= 0xE0 ? 3 : p[0] >= 0xC0 ? 2 : 1;
  if (len > n) return 0;
  if (len == 4) return 0;  // outside Big5: the full comparison decides
  const quint32 cp = len == 3   ? (p[0] & 0x0Fu) << 12 | (p[1] & 0x3Fu) << 6 | (p[2] & 0x3Fu)
                     : len == 2 ? (p[0] & 0x1Fu) << 6 | (p[1] & 0x3Fu)
                                : p[0];
  thread_local std::vector<quint32> codes(0x10000, ~0u);  // by code point, filled as met
  quint32& code = codes[cp];
  if (code == ~0u) {
    const QByteArray b = sp::text::toBig5(QString::fromUtf8(reinterpret_cast<const char*>(p), len));
    code = b.size() == 2 ? (quint32(quint8(b[0])) << 8 | quint8(b[1])) : b.size() == 1 ? quint8(b[0]) : 0;
  }
  return code;
}

// Big5 byte order with trailing blanks ignored, for every text column on SQLite.
int big5Collate(void*, int la, const void* a, int lb, const void* b) {
  auto pa = static_cast<const unsigned char*>(a), pb = static_cast<const unsigned char*>(b);
  while (la > 0 && pa[la - 1] == ' ') --la;
  while (lb > 0 && pb[lb - 1] == ' ') --lb;
  int i = 0;
  const int n = std::min(la, lb);
  while (i < n && pa[i] == pb[i]) ++i;
  if (i == n) return la == lb ? 0 : (la < lb ? -1 : 1);
  if (pa[i] < 0x80 || pb[i] < 0x80) return pa[i] < pb[i] ? -1 : 1;  // ASCII sorts first in both encodings
  // Back up to the start of the UTF-8 character where they differ and compare the rest in Big5.
  while (i > 0 && (pa[i] & 0xC0) == 0x80) --i;
  // Mostly the two characters there decide, and an index's range check makes this comparison
  // for every row it passes: only they are looked up.
  const quint32 x = big5CodeAt(pa + i, la - i), y = big5CodeAt(pb + i, lb - i);
  if (x != y && x > 0xFF && y > 0xFF) return x < y ? -1 : 1;
  QByteArray ka = sp::text::toBig5(QString::fromUtf8(reinterpret_cast<const char*>(pa + i), la - i));
  QByteArray kb = sp::text::toBig5(QString::fromUtf8(reinterpret_cast<const char*>(pb + i), lb - i));
  const int m = std::min(ka.size(), kb.size());
  for (int k = 0; k < m; ++k) {
    auto x = static_cast<unsigned char>(ka[k]), y = static_cast<unsigned char>(kb[k]);
    if (x != y) return x < y ? -1 : 1;
  }
  return ka.size() == kb.size() ? 0 : (ka.size() < kb.size() ? -1 : 1);
}

QString sqlType(Backend b, const FieldDef& f) {
  const bool pg = b == Backend::PostgreSQL;
  QString t;
  QString def;
  switch (f.type) {
    case FieldType::Char:
      t = pg ? QStringLiteral("TEXT COLLATE \"C\"") : QStringLiteral("TEXT COLLATE BIG5");
      def = QStringLiteral("''");
      break;
    case FieldType::Memo:
      t = QStringLiteral("TEXT");
      def = QStringLiteral("''");
      break;
    case FieldType::Date:
    case FieldType::DateTime:
      t = pg ? QStringLiteral("TEXT COLLATE \"C\"") : QStringLiteral("TEXT");
      def = QStringLiteral("''");
      break;
    case FieldType::Numeric:
      t = pg ? QStringLiteral("BIGINT") : QStringLiteral("INTEGER");
      def = QStringLiteral("0");
      break;
    case FieldType::Integer:
      t = QStringLiteral("INTEGER");
      def = QStringLiteral("0");
      break;
    case FieldType::Logical:
      t = pg ? QStringLiteral("SMALLINT") : QStringLiteral("INTEGER");
      def = QStringLiteral("0");
      break;
    case FieldType::Double:
      t = pg ? QStringLiteral("DOUBLE PRECISION") : QStringLiteral("REAL");
      def = QStringLiteral("0");
      break;
  }
  if (f.nullable) return t;
  return t + QStringLiteral(" NOT NULL DEFAULT ") + def;
}

// Whether an SQLite file holds a table beside the engine's own, read without writing anything.
bool holdsTablesReadOnly(const QString& path, int waitMs) {
  sqlite3* h = nullptr;
  bool holds = false;
  if (sqlite3_open_v2(QFile::encodeName(path).constData(), &h, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_busy_timeout(h, waitMs);
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(
            h, "SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name NOT IN ('_locks', 'sqlite_sequence')",
            -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
      holds = sqlite3_column_int64(st, 0) > 0;
    sqlite3_finalize(st);
  }
  sqlite3_close(h);
  return holds;
}

bool pidAlive(qint64 pid) { return pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM); }

// The failure of an SQLite call, from its extended code and the system's error number.
Failure sqliteFailure(int code, int systemErrno) {
  const int primary = code & 0xff;
  if (primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN) {
    if (systemErrno == ENOSPC || systemErrno == EDQUOT || systemErrno == EFBIG) return Failure::DiskFull;
    // A journal that cannot be made beside the file: the folder takes no writing.
    if (primary == SQLITE_CANTOPEN || systemErrno == EROFS || systemErrno == EACCES || systemErrno == EPERM)
      return Failure::ReadOnly;
    return Failure::Other;
  }
  switch (primary) {
    case SQLITE_FULL: return Failure::DiskFull;
    case SQLITE_READONLY:
    case SQLITE_PERM: return Failure::ReadOnly;
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return Failure::Locked;
    case SQLITE_INTERRUPT: return Failure::Cancelled;
    default: return Failure::Other;
  }
}

// The failure of a server statement by its SQLSTATE.
Failure serverFailure(const QString& state) {
  if (state.startsWith(QLatin1String("08")) || state == QLatin1String("57P01") || state == QLatin1String("57P02") ||
      state == QLatin1String("57P03"))
    return Failure::ConnectionLost;
  if (state == QLatin1String("53100")) return Failure::DiskFull;
  if (state == QLatin1String("25006")) return Failure::ReadOnly;
  if (state == QLatin1String("55P03") || state == QLatin1String("40P01") || state == QLatin1String("40001"))
    return Failure::Locked;
  if (state == QLatin1String("57014")) return Failure::Cancelled;  // our own cancel request
  return Failure::Other;
}

}  // namespace

QString failureReason(Failure f, Backend backend) {
  switch (f) {
    case Failure::DiskFull: return QStringLiteral("磁碟空間不足");
    case Failure::ReadOnly:
      return backend == Backend::SQLite ? QStringLiteral("資料夾無法寫入") : QStringLiteral("資料庫無法寫入");
    case Failure::Locked: return QStringLiteral("資料被其他機台鎖定中");
    case Failure::ConnectionLost: return QStringLiteral("資料庫連線中斷");
    case Failure::Cancelled: return QString::fromUtf8(kStoppedText);
    default: return {};
  }
}

QString withFailureReason(const QString& message, Failure f, Backend backend) {
  const QString reason = failureReason(f, backend);
  if (reason.isEmpty()) return message;
  if (f == Failure::Cancelled) return message + QStringLiteral("\n原因:") + reason;
  const QString advice = f == Failure::DiskFull   ? QStringLiteral(",請清出磁碟空間後再存檔")
                         : f == Failure::ReadOnly ? QStringLiteral(",請檢查資料夾權限後再存檔")
                                                  : QStringLiteral(",請稍後再試");
  return message + QStringLiteral("\n原因:") + reason + advice;
}

QString failureMessage(Failure f, Backend backend) {
  if (f == Failure::None) return {};
  if (f == Failure::Cancelled) return QStringLiteral("S") + QString::fromUtf8(kStoppedText);
  const QString reason = failureReason(f, backend);
  return QStringLiteral("S") + (reason.isEmpty() ? QStringLiteral("資料存取錯誤") : reason) +
         QStringLiteral(",請稍後再試");
}

Database::Database(const ConnectionSettings& s) : settings_(s) {
  if (settings_.workstation.isEmpty())
    settings_.workstation = QSysInfo::machineHostName() + QLatin1Char(':') + QString::number(::getpid());
  connName_ = QStringLiteral("spdb_%1").arg(g_connectionSerial.fetchAndAddRelaxed(1));
}

Database::~Database() {
  // Without the server the rows stay; the next one to open the table takes them over as stale.
  if (!broken_)
    for (const QString& t : QStringList(heldExclusive_)) releaseExclusive(t);
  if (presenceFd_ >= 0) ::close(presenceFd_);  // the claim goes with the descriptor
  for (int fd : linkedPresenceFds_) ::close(fd);
  {
    if (inTransaction_) exec(QStringLiteral("ROLLBACK"));
    inTransaction_ = false;
    clearStatements();
    QSqlDatabase c = QSqlDatabase::database(connName_, false);
    if (c.isOpen()) {
      c.close();
    }
  }
  QSqlDatabase::removeDatabase(connName_);
}

std::unique_ptr<Database> Database::open(const ConnectionSettings& settings, QString* error) {
  std::unique_ptr<Database> db(new Database(settings));
  QString err;
  if (!db->connect(&err)) {
    // The engine blames the statement that met the damage ("ATTACH DATABASE ? AS tax" for a
    // damaged ST): name the file itself.
    // A linked file is reported by the link's own check, naming its folder.
    if (const auto d = damagedFile(settings); d && !d->linked)
      err = QStringLiteral("%1 資料庫檔案損壞:%2(%3)").arg(d->database, QDir::toNativeSeparators(d->path), d->detail);
    if (error) *error = err;
    return nullptr;
  }
  return db;
}

std::optional<Database::DamagedFile> Database::damagedFile(const ConnectionSettings& settings) {
  if (settings.backend != Backend::SQLite) return std::nullopt;
  for (const QString& name : settings.databases) {
    DamagedFile d;
    d.database = name.toUpper();
    d.linked = settings.linked.contains(d.database);
    d.path = QDir(d.linked ? settings.linked.value(d.database) : settings.dataDir).absoluteFilePath(d.database);
    const QFileInfo f(d.path);
    if (!f.isFile() || f.size() == 0) continue;  // made on opening: no damage
    sqlite3* h = nullptr;
    int rc = sqlite3_open_v2(QFile::encodeName(d.path).constData(), &h, SQLITE_OPEN_READONLY, nullptr);
    if (rc == SQLITE_OK) {
      sqlite3_busy_timeout(h, settings.busyTimeoutMs);
      rc = sqlite3_exec(h, "SELECT COUNT(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    }
    const int primary = rc & 0xff;
    if (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB) d.detail = QString::fromUtf8(sqlite3_errmsg(h));
    sqlite3_close(h);
    if (!d.detail.isEmpty()) return d;
  }
  return std::nullopt;
}

void Database::addSqliteCollations(sqlite3* handle) {
  sqlite3_create_collation_v2(handle, "BIG5", SQLITE_UTF8, nullptr, &big5Collate, nullptr);
}

QSqlDatabase Database::connection() const { return QSqlDatabase::database(connName_, false); }

namespace {
// The quoting cache of a thread. The pointer and the flag need no destruction, so that a
// connection closed by a static object's destructor (after the thread's own objects are gone)
// still quotes, only without the cache.
thread_local QHash<QString, QString>* t_quoted = nullptr;
thread_local bool t_quotedGone = false;
struct QuoteCacheOwner {
  ~QuoteCacheOwner() {
    delete t_quoted;
    t_quoted = nullptr;
    t_quotedGone = true;
  }
};
thread_local QuoteCacheOwner t_quotedOwner;

QHash<QString, QString>* quoteCache() {
  if (t_quoted || t_quotedGone) return t_quoted;
  (void)&t_quotedOwner;  // registers the clean-up at the thread's end
  t_quoted = new QHash<QString, QString>;
  return t_quoted;
}
}  // namespace

QString Database::quote(const QString& identifier) {
  QHash<QString, QString>* cache = quoteCache();  // the same few hundred names are quoted all day
  if (cache) {
    auto it = cache->constFind(identifier);
    if (it != cache->constEnd()) return *it;
  }
  QString s = identifier;
  s.replace(QLatin1Char('"'), QLatin1String("\"\""));
  s = QLatin1Char('"') + s + QLatin1Char('"');
  if (cache && cache->size() < 10000) cache->insert(identifier, s);
  return s;
}

QString Database::schemaOf(const QString& database) const {
  const QString d = database.toLower();
  if (d == QLatin1String("temp")) return isSqlite() ? QStringLiteral("temp") : QString();
  if (isSqlite()) return d == QLatin1String("st") ? QStringLiteral("main") : d;
  auto link = settings_.linked.constFind(database.toUpper());
  if (link != settings_.linked.constEnd()) return link->trimmed().toLower();
  return settings_.schemaPrefix.toLower() + d;
}

QStringList Database::localDatabases() const {
  QStringList out;
  for (const QString& d : settings_.databases)
    if (!isLinked(d)) out << d;
  return out;
}

QString Database::qualified(const QString& database, const QString& table) const {
  const QString key = database + QLatin1Char('.') + table;
  auto it = qualified_.constFind(key);
  if (it != qualified_.constEnd()) return *it;
  const QString schema = schemaOf(database);
  QString q = schema.isEmpty() ? quote(table.toLower()) : quote(schema) + QLatin1Char('.') + quote(table.toLower());
  qualified_.insert(key, q);
  return q;
}

qlonglong Database::presenceKey(const QString& schema) const {
  // FNV-1a of the schema's identity on the server: the same in every program of one version, so
  // that a program linked to another store's schema is seen by that store's maintenance.
  const QByteArray id = (QStringLiteral("storepos:") + settings_.dbName + QLatin1Char(':') + schema).toUtf8();
  quint64 h = 1469598103934665603ULL;
  for (char ch : id) {
    h ^= static_cast<unsigned char>(ch);
    h *= 1099511628211ULL;
  }
  return static_cast<qlonglong>(h);
}

bool Database::claimAlone(QString* error) {
  if (alone_) return true;
  bool ok = false;
  if (isSqlite()) {
    ok = presenceFd_ >= 0 && ::flock(presenceFd_, LOCK_EX | LOCK_NB) == 0;
  } else {
    // A server session that has just been closed gives its claims back a moment later: a short
    // wait tells one that is leaving from one that stays.
    QElapsedTimer waited;
    waited.start();
    for (;;) {
      ok = true;
      QStringList taken;
      for (const QString& d : localDatabases()) {
        if (!scalar(QStringLiteral("SELECT pg_try_advisory_lock(?)"), {presenceKey(schemaOf(d))}).toBool()) {
          ok = false;
          break;
        }
        taken << d;
      }
      if (ok) break;
      for (const QString& d : taken) scalar(QStringLiteral("SELECT pg_advisory_unlock(?)"), {presenceKey(schemaOf(d))});
      if (waited.elapsed() > kLeavingWaitMs) break;
      QThread::msleep(25);
    }
  }
  if (!ok && error) *error = QStringLiteral("other connections are open on the data");
  alone_ = ok;
  return ok;
}

void Database::releaseAlone() {
  if (!alone_) return;
  alone_ = false;
  if (isSqlite()) {
    if (presenceFd_ >= 0) ::flock(presenceFd_, LOCK_SH);  // converts back, keeping the shared claim
  } else {
    for (const QString& d : localDatabases())
      scalar(QStringLiteral("SELECT pg_advisory_unlock(?)"), {presenceKey(schemaOf(d))});
  }
}

bool Database::openingStep(const QString& sql, const QVariantList& binds) {
  // Another workstation in the middle of a commit holds the files for a moment: opening waits
  // for it instead of failing (these statements change nothing another workstation reads).
  QElapsedTimer waited;
  waited.start();
  for (;;) {
    if (exec(sql, binds)) return true;
    const int rc = handle_ ? (sqlite3_errcode(handle_) & 0xff) : SQLITE_OK;
    if ((rc != SQLITE_BUSY && rc != SQLITE_LOCKED) || waited.elapsed() > kOpeningWaitMs) return false;
    QThread::msleep(20);
  }
}

bool Database::openLinkedSqlite(QString* error) {
  const QString own = QDir(settings_.dataDir).absolutePath();
  auto canonical = [](const QString& p) {
    const QString c = QFileInfo(p).canonicalFilePath();
    return c.isEmpty() ? QDir::cleanPath(QDir(p).absolutePath()) : c;
  };
  QStringList folders;
  for (const QString& name : settings_.databases) {
    if (!isLinked(name)) continue;
    const QString folder = linkedLocation(name);
    const QString shown = QDir::toNativeSeparators(folder);
    const QFileInfo f(folder);
    if (folder.trimmed().isEmpty() || !f.isDir()) {
      *error = QStringLiteral("連結資料庫 %1 的資料目錄不存在:%2").arg(name.toUpper(), shown);
      return false;
    }
    // The journal is written beside the file: the folder must take writing too.
    if (!f.isReadable() || !f.isWritable() || !f.isExecutable()) {
      *error = QStringLiteral("連結資料庫 %1 的資料目錄無法讀寫:%2").arg(name.toUpper(), shown);
      return false;
    }
    if (canonical(folder) == canonical(own)) {
      *error = QStringLiteral("連結資料庫 %1 的資料目錄不可為本系統資料目錄:%2").arg(name.toUpper(), shown);
      return false;
    }
    const QFileInfo file(QDir(folder).filePath(name.toUpper()));
    if (!file.isFile() || file.size() == 0) {
      *error = QStringLiteral("連結資料目錄 %1 沒有 %2 資料庫").arg(shown, name.toUpper());
      return false;
    }
    if (!file.isReadable() || !file.isWritable()) {
      *error = QStringLiteral("連結資料目錄 %1 的 %2 資料庫無法讀寫").arg(shown, name.toUpper());
      return false;
    }
    if (!holdsTablesReadOnly(file.absoluteFilePath(), kOpeningWaitMs)) {
      *error = QStringLiteral("連結資料目錄 %1 沒有 %2 資料庫").arg(shown, name.toUpper());
      return false;
    }
    if (!folders.contains(canonical(folder))) folders << canonical(folder);
  }
  // A shared claim on each linked folder too: its own program's maintenance then knows that
  // this program works in it, and while that maintenance holds it alone this one stays out.
  for (const QString& folder : folders) {
    const QByteArray marker = QFile::encodeName(QDir(folder).filePath(QStringLiteral("inuse.lck")));
    const int fd = ::open(marker.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) {
      *error = QStringLiteral("連結資料目錄無法讀寫:%1").arg(QDir::toNativeSeparators(folder));
      return false;
    }
    linkedPresenceFds_ << fd;
    if (::flock(fd, LOCK_SH | LOCK_NB) != 0) {
      *error = QStringLiteral("資料維護中,請稍後再進入本系統(連結資料目錄 %1)").arg(QDir::toNativeSeparators(folder));
      return false;
    }
  }
  return true;
}

bool Database::checkLinked(const QString& database, QString* error) {
  // PostgreSQL: the linked schema holds the database, at least one table beside the engine's own.
  const QString where = schemaOf(database);
  if (where == settings_.schemaPrefix.toLower() + database.toLower()) {
    *error = QStringLiteral("連結資料庫 %1 的資料結構不可為本系統資料結構:%2").arg(database.toUpper(), where);
    return false;
  }
  const QVariant n =
      scalar(QStringLiteral(
                 "SELECT COUNT(*) FROM information_schema.tables WHERE table_schema = ? AND table_name <> '_locks'"),
             {where});
  if (n.isValid() && n.toLongLong() > 0) return true;
  *error = QStringLiteral("連結資料結構 %1 沒有 %2 資料庫").arg(where, database.toUpper());
  return false;
}

bool Database::connect(QString* error) {
  for (auto it = settings_.linked.cbegin(); it != settings_.linked.cend(); ++it) {
    bool known = false;
    for (const QString& d : settings_.databases) known = known || d.compare(it.key(), Qt::CaseInsensitive) == 0;
    if (!known || it.key() != it.key().toUpper()) {
      *error = QStringLiteral("unknown linked database %1").arg(it.key());
      return false;
    }
  }
  if (isSqlite()) {
    // The linked folders first: a link that does not hold its database stops the opening before
    // anything is made, here or there.
    if (!openLinkedSqlite(error)) return false;
    QDir dir(settings_.dataDir);
    if (settings_.dataDir.isEmpty() || !dir.mkpath(QStringLiteral("."))) {
      *error = QStringLiteral("cannot create data folder %1").arg(settings_.dataDir);
      return false;
    }
    // The shared claim first: while maintenance holds the data alone nobody may open it.
    const QByteArray marker = QFile::encodeName(dir.filePath(QStringLiteral("inuse.lck")));
    presenceFd_ = ::open(marker.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (presenceFd_ < 0 || ::flock(presenceFd_, LOCK_SH | LOCK_NB) != 0) {
      *error = QStringLiteral("資料維護中,請稍後再進入本系統");
      return false;
    }
    // A linked file is opened as an URI in mode "rw": never created when it is gone meanwhile.
    auto fileOf = [&](const QString& name) {
      if (!isLinked(name)) return dir.filePath(name.toUpper());
      return QUrl::fromLocalFile(QDir(linkedLocation(name)).absoluteFilePath(name.toUpper()))
                 .toString(QUrl::FullyEncoded) +
             QStringLiteral("?mode=rw");
    };
    QSqlDatabase c = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connName_);
    c.setDatabaseName(fileOf(QStringLiteral("ST")));
    c.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(settings_.busyTimeoutMs) +
                        (settings_.linked.isEmpty() ? QString() : QStringLiteral(";QSQLITE_OPEN_URI")));
    if (!c.open()) {
      *error = c.lastError().text();
      return false;
    }
    QVariant h = c.driver()->handle();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0) {
      *error = QStringLiteral("SQLite driver gives no handle");
      return false;
    }
    handle_ = *static_cast<sqlite3* const*>(h.constData());
    addSqliteCollations(handle_);
    for (const QString& name : settings_.databases) {
      if (name.compare(QLatin1String("ST"), Qt::CaseInsensitive) == 0) continue;
      if (!openingStep(QStringLiteral("ATTACH DATABASE ? AS %1").arg(quote(name.toLower())), {fileOf(name)})) {
        *error = isLinked(name) ? QStringLiteral("連結資料目錄 %1 的 %2 資料庫無法開啟:%3")
                                      .arg(QDir::toNativeSeparators(linkedLocation(name)), name.toUpper(), lastError_)
                                : lastError_;
        return false;
      }
    }
    for (const QString& name : settings_.databases) {
      const QString s = quote(schemaOf(name));
      // Rollback journal, not WAL: only then does a transaction over attached files commit atomically.
      // Each file's table of tables is read now: one that cannot be read stops the opening here,
      // instead of reading as a database without tables later.
      if (!openingStep(QStringLiteral("PRAGMA %1.journal_mode=DELETE").arg(s)) ||
          !openingStep(QStringLiteral("PRAGMA %1.synchronous=FULL").arg(s)) ||
          !openingStep(QStringLiteral("SELECT COUNT(*) FROM %1.sqlite_master").arg(s))) {
        *error = lastError_;
        return false;
      }
    }
    exec(QStringLiteral("PRAGMA busy_timeout=%1").arg(settings_.busyTimeoutMs));
  } else {
    QSqlDatabase c = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connName_);
    c.setHostName(settings_.host);
    c.setPort(settings_.port);
    c.setDatabaseName(settings_.dbName);
    c.setUserName(settings_.user);
    c.setPassword(settings_.password);
    // A server that does not answer is given up after a while: a reconnect must not hang the till.
    // Keepalives notice a server that vanished without closing (a cable pulled) in half a minute,
    // not the system's two hours. Options the store wrote itself win.
    QString options = settings_.options;
    for (const char* option :
         {"connect_timeout=5", "keepalives=1", "keepalives_idle=10", "keepalives_interval=5", "keepalives_count=3"}) {
      const QString o = QString::fromLatin1(option);
      if (!options.contains(o.section(QLatin1Char('='), 0, 0) + QLatin1Char('=')))
        options += (options.isEmpty() ? QString() : QStringLiteral(";")) + o;
    }
    c.setConnectOptions(options);
    if (!c.open()) {
      *error = c.lastError().text();
      return false;
    }
    for (const QString& name : settings_.databases)
      if (isLinked(name) && !checkLinked(name, error)) return false;
    if (!startSession(error)) return false;
    for (const QString& name : localDatabases()) {
      if (!exec(QStringLiteral("CREATE SCHEMA IF NOT EXISTS %1").arg(quote(schemaOf(name))))) {
        *error = lastError_;
        return false;
      }
    }
    if (!scalar(QStringLiteral("SELECT 1 FROM pg_proc WHERE proname = 'sp_big5'")).isValid()) {
      // Big5 byte order for text; ASCII needs no conversion, and a character Big5 lacks falls back to UTF-8.
      exec(QStringLiteral(
          "CREATE OR REPLACE FUNCTION public.sp_big5(t text) RETURNS bytea LANGUAGE plpgsql IMMUTABLE STRICT AS $f$ "
          "BEGIN "
          "  IF t !~ '[^\\x01-\\x7f]' THEN RETURN convert_to(rtrim(t), 'UTF8'); END IF; "
          "  BEGIN RETURN convert_to(rtrim(t), 'BIG5'); "
          "  EXCEPTION WHEN others THEN RETURN convert_to(rtrim(t), 'UTF8'); END; "
          "END $f$"));
    }
  }
  const QString locks = qualified(QStringLiteral("ST"), QStringLiteral("_locks"));
  if (!openingStep(
          QStringLiteral(
              "CREATE TABLE IF NOT EXISTS %1 (name TEXT PRIMARY KEY, holder TEXT NOT NULL, since TEXT NOT NULL)")
              .arg(locks))) {
    *error = lastError_;
    return false;
  }
  return true;
}

bool Database::startSession(QString* error) {
  exec(QStringLiteral("SET client_min_messages = warning"));
  QStringList claimed;
  for (const QString& name : settings_.databases) {
    const QString schema = schemaOf(name);
    if (claimed.contains(schema)) continue;
    const QVariant got = scalar(QStringLiteral("SELECT pg_try_advisory_lock_shared(?)"), {presenceKey(schema)});
    if (!got.isValid()) {
      *error = lastError_;
      return false;
    }
    if (!got.toBool()) {
      *error = QStringLiteral("資料維護中,請稍後再進入本系統");
      if (isLinked(name)) *error += QStringLiteral("(連結資料結構 %1)").arg(schema);
      lastFailure_ = Failure::Locked;
      return false;
    }
    claimed << schema;
  }
  return true;
}

void Database::noteFailure(const QString& message, const QString& sql) {
  lastError_ = message + QStringLiteral(" [") + sql + QLatin1Char(']');
  lastFailure_ =
      handle_ ? sqliteFailure(sqlite3_extended_errcode(handle_), sqlite3_system_errno(handle_)) : Failure::Other;
  // A full disk (and a few other failures) make SQLite end the whole transaction itself.
  if (handle_ && inTransaction_ && sqlite3_get_autocommit(handle_)) ended_ = true;
  noteIfStopped();
}

void Database::noteIfStopped() {
  if (lastFailure_ == Failure::Cancelled)
    lastError_ = QString::fromUtf8(kStoppedText) + QStringLiteral(": ") + lastError_;
}

bool Database::mayRun(const QString& sql) {
  if (watching_) {
    lastError_ = QStringLiteral("a statement of this connection is under way [") + sql + QLatin1Char(']');
    lastFailure_ = Failure::Other;
    return false;
  }
  if (refusedStopped()) {
    lastError_ = QString::fromUtf8(kStoppedText) + QStringLiteral(" [") + sql + QLatin1Char(']');
    lastFailure_ = Failure::Cancelled;
    return false;
  }
  return !handle_ || transactionHeld();
}

bool Database::refusedStopped() const { return progress_ && cleaning_ == 0 && progress_->stopped(); }

bool Database::keepWatch() {
  if (!progress_ || cleaning_ > 0) return true;
  if (progress_->stopped()) return false;
  watching_ = true;
  const bool go = progress_->keepAlive();
  watching_ = false;
  return go;
}

int Database::sqliteWatch(void* db) { return static_cast<Database*>(db)->keepWatch() ? 0 : 1; }

bool Database::transactionHeld() {
  if (!ended_) return true;
  lastError_ = QStringLiteral("the transaction was ended by the engine after a failure");
  return false;
}

void Database::noteServerFailure(const QSqlError& e, const QString& sql) {
  if (handle_) {
    noteFailure(e.text(), sql);
    return;
  }
  lastError_ = e.text() + QStringLiteral(" [") + sql + QLatin1Char(']');
  lastFailure_ = serverFailure(e.nativeErrorCode());
  if (lastFailure_ == Failure::Cancelled) return noteIfStopped();  // the session goes on
  // libpq gives its own failures no SQLSTATE; it knows the session is gone all the same.
  if (lastFailure_ == Failure::ConnectionLost || !connection().isOpen()) {
    lastFailure_ = Failure::ConnectionLost;
    if (!broken_) qWarning("database: the connection to the server was lost (%s)", qPrintable(lastError_));
    broken_ = true;
  }
}

void Database::noteLost(const QString& what) {
  lastError_ = QStringLiteral("no connection to the server: ") + what;
  lastFailure_ = Failure::ConnectionLost;
}

bool Database::online() {
  if (!broken_) return true;
  if (inTransaction_) {
    noteLost(QStringLiteral("the transaction went with the lost session"));
    return false;
  }
  return reconnect();
}

bool Database::reconnect(bool now) {
  const qint64 t = QDateTime::currentMSecsSinceEpoch();
  // A server still away is asked again only after a pause: one action's many statements do not
  // each wait for it.
  if (!now && lastReconnectMs_ >= 0 && t - lastReconnectMs_ < kReconnectPauseMs) {
    noteLost(QStringLiteral("the server was away a moment ago"));
    return false;
  }
  clearStatements();  // made on the lost session
  inTransaction_ = false;
  reconnecting_ = true;  // a statement of the new session that fails is not run again from here
  const auto done = qScopeGuard([this] { reconnecting_ = false; });
  QSqlDatabase c = connection();
  c.close();
  if (!c.open()) {
    lastReconnectMs_ = t;
    noteLost(c.lastError().text());
    return false;
  }
  broken_ = false;
  QString err;
  if (!startSession(&err)) {
    const Failure why = lastFailure_ == Failure::Locked ? Failure::Locked : Failure::ConnectionLost;
    clearStatements();
    c.close();
    broken_ = true;
    lastReconnectMs_ = t;
    lastError_ = QStringLiteral("no connection to the server: ") + err;
    lastFailure_ = why;
    return false;
  }
  if (alone_) {
    alone_ = false;
    QString e;
    if (!claimAlone(&e)) qWarning("database: the data are no longer held alone (%s)", qPrintable(e));
  }
  // Temporary tables went with the session: made again, empty, so that their owners find them.
  for (const TableDef& temp : QList<TableDef>(temps_))
    if (!createTable(temp)) qWarning("database: temporary table %s not made again", qPrintable(temp.name));
  lastReconnectMs_ = -1;
  lastFailure_ = Failure::None;
  qInfo("database: connected to the server again");
  return true;
}

bool Database::repeatable(const QString& sql) const {
  const QStringView s = QStringView(sql).trimmed();
  return s.startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive) ||
         s.startsWith(QLatin1String("BEGIN"), Qt::CaseInsensitive) ||
         s.startsWith(QLatin1String("SET "), Qt::CaseInsensitive);
}

void Database::clearStatements() {
  statementsByText_.clear();
  qDeleteAll(statements_);
  statements_.clear();
  postings_.clear();
  rawByText_.clear();
  for (sqlite3_stmt* st : rawStatements_) sqlite3_finalize(st);
  rawStatements_.clear();
}

QSqlQuery* Database::preparedQuery(const QString& sql) {
  auto front = statementsByText_.constFind(sql.constData());
  if (front != statementsByText_.constEnd() && front->size == sql.size()) return front->statement;
  auto it = statements_.constFind(sql);
  if (it == statements_.constEnd()) {
    if (statements_.size() >= kMaxStatements) clearStatements();  // texts made with values in them
    auto q = std::make_unique<QSqlQuery>(connection());
    q->setForwardOnly(true);
    if (!q->prepare(sql)) {
      noteServerFailure(q->lastError(), sql);
      return nullptr;
    }
    it = statements_.insert(sql, q.release());
  }
  statementsByText_.insert(it.key().constData(), {it.key().size(), *it});
  return *it;
}

namespace {
// Writes the UTF-8 of a text to out (room for three bytes a character) and returns its length.
qsizetype utf8Into(const QString& text, char* out) {
  const QChar* c = text.constData();
  const qsizetype n = text.size();
  for (qsizetype i = 0; i < n; ++i) {
    const char16_t u = c[i].unicode();
    if (u >= 0x80) {
      const QByteArray b = text.toUtf8();
      std::memcpy(out, b.constData(), static_cast<size_t>(b.size()));
      return b.size();
    }
    out[i] = static_cast<char>(u);
  }
  return n;
}
}  // namespace

sqlite3_stmt* Database::rawStatement(const QString& sql) {
  sqlite3_stmt* st = nullptr;
  auto front = rawByText_.constFind(sql.constData());
  if (front != rawByText_.constEnd() && front->size == sql.size()) {
    st = front->statement;
  } else {
    auto it = rawStatements_.constFind(sql);
    if (it == rawStatements_.constEnd()) {
      if (rawStatements_.size() >= kMaxStatements) clearStatements();  // texts made with values in them
      const QByteArray text = sql.toUtf8();
      if (sqlite3_prepare_v2(handle_, text.constData(), static_cast<int>(text.size()), &st, nullptr) != SQLITE_OK) {
        noteFailure(QString::fromUtf8(sqlite3_errmsg(handle_)), sql);
        sqlite3_finalize(st);
        return nullptr;
      }
      it = rawStatements_.insert(sql, st);
    }
    st = *it;
    rawByText_.insert(it.key().constData(), {it.key().size(), st});
  }
  return st;
}

sqlite3_stmt* Database::prepareRaw(const QString& sql, const QVariantList& binds) {
  sqlite3_stmt* st = rawStatement(sql);
  if (!st) return nullptr;
  // Texts go as UTF-8 into one buffer of the connection, bound without a copy: it stays as it
  // is until the statement has run (execRaw and select step it at once, and every run binds
  // every parameter again), and a save binds hundreds of texts.
  qsizetype room = 0;
  for (const QVariant& v : binds)
    if (v.metaType().id() == QMetaType::QString) room += static_cast<const QString*>(v.constData())->size() * 3;
  if (bindText_.size() < room) bindText_.resize(room);
  char* out = bindText_.data();
  for (int i = 0; i < binds.size(); ++i) {
    const QVariant& v = binds[i];
    const int n = i + 1;
    switch (v.metaType().id()) {
      case QMetaType::UnknownType: sqlite3_bind_null(st, n); break;
      case QMetaType::Bool: sqlite3_bind_int64(st, n, v.toBool() ? 1 : 0); break;
      case QMetaType::LongLong: sqlite3_bind_int64(st, n, *static_cast<const qlonglong*>(v.constData())); break;
      case QMetaType::Int:
      case QMetaType::UInt:
      case QMetaType::ULongLong: sqlite3_bind_int64(st, n, v.toLongLong()); break;
      case QMetaType::Double:
      case QMetaType::Float: sqlite3_bind_double(st, n, v.toDouble()); break;
      case QMetaType::QString: {
        const QString& text = *static_cast<const QString*>(v.constData());
        if (text.isEmpty()) {
          sqlite3_bind_text(st, n, "", 0, SQLITE_STATIC);
          break;
        }
        const qsizetype len = utf8Into(text, out);
        sqlite3_bind_text(st, n, out, static_cast<int>(len), SQLITE_STATIC);
        out += len;
        break;
      }
      default: {
        if (v.isNull()) {
          sqlite3_bind_null(st, n);
          break;
        }
        const QString text = v.toString();
        if (text.isEmpty()) {
          sqlite3_bind_text(st, n, "", 0, SQLITE_STATIC);
          break;
        }
        const QByteArray t = text.toUtf8();
        sqlite3_bind_text(st, n, t.constData(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
      }
    }
  }
  // Parameters without a value are NULL, as in a statement never run before.
  for (int n = static_cast<int>(binds.size()) + 1, last = sqlite3_bind_parameter_count(st); n <= last; ++n)
    sqlite3_bind_null(st, n);
  return st;
}

namespace {
QVariant rawColumn(sqlite3_stmt* st, int i) {
  switch (sqlite3_column_type(st, i)) {
    case SQLITE_INTEGER: return QVariant::fromValue<qlonglong>(sqlite3_column_int64(st, i));
    case SQLITE_FLOAT: return sqlite3_column_double(st, i);
    case SQLITE_NULL: return QVariant(QString());
    default:
      return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)), sqlite3_column_bytes(st, i));
  }
}
}  // namespace

bool Database::select(const QString& sql, const QVariantList& binds, QList<QVariantList>* rows) {
  rows->clear();
  if (handle_) {
    if (!mayRun(sql)) return false;
    sqlite3_stmt* st = prepareRaw(sql, binds);
    if (!st) return false;
    const int n = sqlite3_column_count(st);
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
      QVariantList row;
      row.reserve(n);
      for (int i = 0; i < n; ++i) row.append(rawColumn(st, i));
      rows->append(std::move(row));
    }
    const bool ok = rc == SQLITE_DONE;
    if (!ok) noteFailure(QString::fromUtf8(sqlite3_errmsg(handle_)), sql);
    sqlite3_reset(st);
    return ok;
  }
  return onServer(sql, [&] { return selectServer(sql, binds, rows); });
}

bool Database::onServer(const QString& sql, const std::function<bool()>& run) {
  if (!mayRun(sql) || !online()) return false;
  if (run()) return true;
  // The session went under this statement: once more on a new one when it changed nothing.
  if (!broken_ || inTransaction_ || reconnecting_ || !repeatable(sql) || !reconnect()) return false;
  return run();
}

bool Database::selectServer(const QString& sql, const QVariantList& binds, QList<QVariantList>* rows) {
  rows->clear();
  auto readAll = [&](QSqlQuery& q) {
    const int n = q.record().count();
    while (q.next()) {
      QVariantList row;
      row.reserve(n);
      for (int i = 0; i < n; ++i) row.append(q.value(i));
      rows->append(std::move(row));
    }
  };
  if (!binds.isEmpty()) {  // reads with values: prepared once per connection, like the writes
    QSqlQuery* q = preparedQuery(sql);
    if (!q) return false;
    for (int i = 0; i < binds.size(); ++i) q->bindValue(i, binds[i]);
    const bool ok = q->exec();
    if (ok) {
      lastRowsAffected_ = q->numRowsAffected();
      readAll(*q);
    } else {
      noteServerFailure(q->lastError(), sql);
    }
    q->finish();
    return ok;
  }
  QSqlQuery q;
  if (!execServer(sql, binds, &q)) return false;
  readAll(q);
  return true;
}

namespace {

// UTF-8 of a valid SQLite text as UTF-16 at the end of out (a broken sequence reads as U+FFFD).
qsizetype appendUtf8(const unsigned char* s, int n, std::vector<char16_t>& out) {
  const size_t start = out.size();
  // Room for the longest outcome (a unit per byte), grown by doubling: a reserve of the exact
  // need would copy the whole buffer at every text.
  if (out.capacity() < start + static_cast<size_t>(n))
    out.reserve(std::max(start + static_cast<size_t>(n), 2 * out.capacity()));
  out.resize(start + static_cast<size_t>(n));
  char16_t* d = out.data() + start;
  char16_t* const begin = d;
  for (int i = 0; i < n;) {
    const unsigned char c = s[i];
    if (c < 0x80) {
      *d++ = c;
      ++i;
      continue;
    }
    const int len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    if (len == 1 || i + len > n) {
      *d++ = 0xFFFD;
      ++i;
      continue;
    }
    char32_t u = c & (0x3F >> (len - 1));
    bool ok = true;
    for (int k = 1; k < len; ++k) {
      if ((s[i + k] & 0xC0) != 0x80) ok = false;
      u = (u << 6) | (s[i + k] & 0x3F);
    }
    i += ok ? len : 1;
    if (!ok) {
      *d++ = 0xFFFD;
    } else if (u >= 0x10000) {
      u -= 0x10000;
      *d++ = static_cast<char16_t>(0xD800 + (u >> 10));
      *d++ = static_cast<char16_t>(0xDC00 + (u & 0x3FF));
    } else {
      *d++ = static_cast<char16_t>(u);
    }
  }
  const qsizetype written = d - begin;
  out.resize(start + static_cast<size_t>(written));
  return written;
}

class SqliteRow : public StoredRow {
 public:
  explicit SqliteRow(sqlite3_stmt* st) : st_(st), n_(sqlite3_column_count(st)) {}
  int columnCount() const override { return n_; }
  Kind kind(int c) const override {
    // Kept for integer(), which mostly asks next of the same column: each call into the
    // library takes the connection's lock.
    kindColumn_ = c;
    kindValue_ = sqlite3_column_value(st_, c);
    kindType_ = sqlite3_value_type(kindValue_);
    switch (kindType_) {
      case SQLITE_NULL: return Kind::Null;
      case SQLITE_INTEGER: return Kind::Integer;
      case SQLITE_FLOAT: return Kind::Real;
      default: return Kind::Text;
    }
  }
  qint64 integer(int c) const override {
    if (c == kindColumn_)
      return kindType_ == SQLITE_FLOAT ? qRound64(sqlite3_value_double(kindValue_)) : sqlite3_value_int64(kindValue_);
    const int type = sqlite3_column_type(st_, c);
    return type == SQLITE_FLOAT ? qRound64(sqlite3_column_double(st_, c)) : sqlite3_column_int64(st_, c);
  }
  // Before each row: the kept kind is of the row before.
  void next() { kindColumn_ = -1; }
  double real(int c) const override { return sqlite3_column_double(st_, c); }
  qsizetype appendText(int c, std::vector<char16_t>& out) const override {
    const unsigned char* t = sqlite3_column_text(st_, c);
    return t ? appendUtf8(t, sqlite3_column_bytes(st_, c), out) : 0;
  }
  bool utf8(int c, const unsigned char** text, int* bytes) const override {
    // The value once, then its text and length without the column calls' checks each time.
    sqlite3_value* v = sqlite3_column_value(st_, c);
    *text = sqlite3_value_text(v);
    *bytes = *text ? sqlite3_value_bytes(v) : 0;
    return true;
  }

 private:
  sqlite3_stmt* st_;
  int n_;
  mutable int kindColumn_ = -1;
  mutable int kindType_ = SQLITE_NULL;
  mutable sqlite3_value* kindValue_ = nullptr;
};

PGconn* serverHandle(const QSqlDatabase& c);

// A row of libpq's answer, read in place (PostgreSQL): libpq sends every value as text.
class ServerRow : public StoredRow {
 public:
  void next(const PGresult* r) {
    r_ = r;
    n_ = PQnfields(r);
  }
  int columnCount() const override { return n_; }
  Kind kind(int c) const override {
    if (PQgetisnull(r_, 0, c)) return Kind::Null;
    switch (PQftype(r_, c)) {
      case kBool:
      case kInt2:
      case kInt4:
      case kInt8:
      case kOid: return Kind::Integer;
      case kFloat4:
      case kFloat8: return Kind::Real;
      default: return Kind::Text;  // a NUMERIC too: its decimal text is the value, as the driver gives it
    }
  }
  qint64 integer(int c) const override {
    const char* v = PQgetvalue(r_, 0, c);
    switch (PQftype(r_, c)) {
      case kBool: return v[0] == 't' ? 1 : 0;
      case kFloat4:
      case kFloat8: return qRound64(std::strtod(v, nullptr));
      default: return std::strtoll(v, nullptr, 10);
    }
  }
  double real(int c) const override { return std::strtod(PQgetvalue(r_, 0, c), nullptr); }
  qsizetype appendText(int c, std::vector<char16_t>& out) const override {
    if (PQftype(r_, c) == kBool) {
      const char* word = PQgetvalue(r_, 0, c)[0] == 't' ? "true" : "false";
      return appendUtf8(reinterpret_cast<const unsigned char*>(word), static_cast<int>(std::strlen(word)), out);
    }
    return appendUtf8(reinterpret_cast<const unsigned char*>(PQgetvalue(r_, 0, c)), PQgetlength(r_, 0, c), out);
  }

 private:
  static constexpr Oid kBool = 16, kInt8 = 20, kInt2 = 21, kInt4 = 23, kOid = 26, kFloat4 = 700, kFloat8 = 701;
  const PGresult* r_ = nullptr;
  int n_ = 0;
};

// A row of Qt's driver (PostgreSQL).
class QueryRow : public StoredRow {
 public:
  explicit QueryRow(const QSqlQuery& q) : q_(q), n_(q.record().count()) { values_.resize(n_); }
  // Into the same places each row: no list made again.
  void next() {
    for (int i = 0; i < n_; ++i) values_[i] = q_.value(i);
  }
  int columnCount() const override { return n_; }
  Kind kind(int c) const override {
    const QVariant& v = values_[c];
    if (!v.isValid() || v.isNull()) return Kind::Null;
    switch (v.metaType().id()) {
      case QMetaType::Bool:
      case QMetaType::Int:
      case QMetaType::UInt:
      case QMetaType::LongLong:
      case QMetaType::ULongLong: return Kind::Integer;
      case QMetaType::Double:
      case QMetaType::Float: return Kind::Real;
      default: return Kind::Text;
    }
  }
  qint64 integer(int c) const override {
    const QVariant& v = values_[c];
    return v.metaType().id() == QMetaType::Double ? qRound64(v.toDouble()) : v.toLongLong();
  }
  double real(int c) const override { return values_[c].toDouble(); }
  qsizetype appendText(int c, std::vector<char16_t>& out) const override {
    const QVariant& v = values_[c];
    // A text is read where it is; anything else as its text.
    const QString t = v.metaType().id() == QMetaType::QString ? QString() : v.toString();
    const QString& s = v.metaType().id() == QMetaType::QString ? *static_cast<const QString*>(v.constData()) : t;
    out.insert(out.end(), s.utf16(), s.utf16() + s.size());
    return s.size();
  }

 private:
  const QSqlQuery& q_;
  int n_;
  QVariantList values_;
};

}  // namespace

bool Database::selectEach(const QString& sql, const QVariantList& binds,
                          const std::function<bool(const StoredRow&)>& row) {
  if (!mayRun(sql)) return false;
  // Long work watching the connection is asked before the read and between rows too: a grouped
  // read may end before the engine's own watch comes round, and PostgreSQL's reads have none.
  qint64 seen = 0;
  auto goOn = [&] {
    if ((seen++ & 255) != 0 || keepWatch()) return true;
    lastError_ = QString::fromUtf8(kStoppedText) + QStringLiteral(" [") + sql + QLatin1Char(']');
    lastFailure_ = Failure::Cancelled;
    return false;
  };
  if (!goOn()) return false;  // asked once before the read starts
  if (handle_) {
    sqlite3_stmt* st = prepareRaw(sql, binds);
    if (!st) return false;
    SqliteRow r(st);
    int rc;
    bool stopped = false;
    bool cancelled = false;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
      r.next();
      if (!row(r)) {
        stopped = true;
        break;
      }
      if (!goOn()) {
        cancelled = true;
        break;
      }
    }
    if (cancelled) {
      sqlite3_reset(st);
      return false;
    }
    const bool ok = stopped || rc == SQLITE_DONE;
    // An interrupt from the watch says the work was stopped.
    if (!ok) noteFailure(QString::fromUtf8(sqlite3_errmsg(handle_)), sql);
    sqlite3_reset(st);
    return ok && !stopped;
  }
  if (PGconn* conn = serverHandle(connection()); conn && PQtransactionStatus(conn) != PQTRANS_ACTIVE) {
    if (!online()) return false;
    bool handed = false;
    if (selectEachServer(conn, sql, binds, row, goOn, &handed)) return true;
    // The session went under the read before a row was handed over: once more on a new one.
    if (handed || !broken_ || inTransaction_ || reconnecting_ || !repeatable(sql) || !reconnect()) return false;
    conn = serverHandle(connection());
    return conn && selectEachServer(conn, sql, binds, row, goOn, &handed);
  }
  // Forward only: the driver need not keep the rows it has handed over.
  QSqlQuery q(connection());
  q.setForwardOnly(true);
  const bool ran = q.prepare(sql) && [&] {
    for (const QVariant& v : binds) q.addBindValue(v);
    return q.exec();
  }();
  if (!ran) {
    lastError_ = q.lastError().text() + QStringLiteral(" [") + sql + QLatin1Char(']');
    return false;
  }
  QueryRow r(q);
  while (q.next()) {
    r.next();
    if (!row(r) || !goOn()) return false;
  }
  if (q.lastError().isValid()) {
    lastError_ = q.lastError().text() + QStringLiteral(" [") + sql + QLatin1Char(']');
    return false;
  }
  return true;
}

bool Database::execRaw(const QString& sql, const QVariantList& binds, QVariant* first) {
  if (!mayRun(sql)) return false;
  sqlite3_stmt* st = prepareRaw(sql, binds);
  return st && runRaw(st, sql, first);
}

bool Database::execStored(const QString& sql, const FieldValue* values, qsizetype count) {
  if (!handle_) {
    QVariantList binds;
    binds.reserve(count);
    for (qsizetype i = 0; i < count; ++i) binds << toStorage(*values[i].field, *values[i].value);
    return exec(sql, binds);
  }
  if (!mayRun(sql)) return false;
  sqlite3_stmt* st = rawStatement(sql);
  if (!st) return false;
  // Each value bound as toStorage would give it, straight from the value: texts through the
  // connection's buffer (as prepareRaw binds them), numbers as their counts of units.
  // A text cut to its field's width takes at most three bytes a character; a memo takes what
  // room is left, or is copied by the engine.
  qsizetype room = 1024;
  for (qsizetype i = 0; i < count; ++i)
    if (values[i].field->type == FieldType::Char) room += values[i].field->width * 3;
  if (bindText_.size() < room) bindText_.resize(room);
  char* out = bindText_.data();
  const char* const end = out + bindText_.size();
  for (qsizetype i = 0; i < count; ++i) {
    const FieldDef& f = *values[i].field;
    const QVariant& v = *values[i].value;
    const int n = static_cast<int>(i) + 1;
    const QMetaType type = v.metaType();
    if ((f.type == FieldType::Char || f.type == FieldType::Memo) && type.id() == QMetaType::QString) {
      const QString& text = *static_cast<const QString*>(v.constData());
      if (text.isEmpty()) {
        sqlite3_bind_text(st, n, "", 0, SQLITE_STATIC);
      } else if (text.size() * 3 <= end - out) {
        const qsizetype len = utf8Into(text, out);
        sqlite3_bind_text(st, n, out, static_cast<int>(len), SQLITE_STATIC);
        out += len;
      } else {
        const QByteArray t = text.toUtf8();
        sqlite3_bind_text(st, n, t.constData(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
      }
    } else if (f.type == FieldType::Numeric && type == QMetaType::fromType<Decimal>()) {
      const __int128 m = static_cast<const Decimal*>(v.constData())->scaledTo(f.decimals);
      if (m > std::numeric_limits<qlonglong>::max() || m < -std::numeric_limits<qlonglong>::max())
        throw DecimalOverflow();
      sqlite3_bind_int64(st, n, static_cast<qlonglong>(m));
    } else if (f.type == FieldType::Integer && type.id() == QMetaType::LongLong) {
      sqlite3_bind_int64(st, n, *static_cast<const qlonglong*>(v.constData()));
    } else if (f.type == FieldType::Logical && type.id() == QMetaType::Bool) {
      sqlite3_bind_int64(st, n, *static_cast<const bool*>(v.constData()) ? 1 : 0);
    } else {
      // Dates and the rest: the general form, copied by the engine.
      const QVariant stored = toStorage(f, v);
      switch (stored.metaType().id()) {
        case QMetaType::LongLong: sqlite3_bind_int64(st, n, stored.toLongLong()); break;
        case QMetaType::Double: sqlite3_bind_double(st, n, stored.toDouble()); break;
        default: {
          const QByteArray t = stored.toString().toUtf8();
          sqlite3_bind_text(st, n, t.constData(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
        }
      }
    }
  }
  for (int n = static_cast<int>(count) + 1, last = sqlite3_bind_parameter_count(st); n <= last; ++n)
    sqlite3_bind_null(st, n);
  return runRaw(st, sql, nullptr);
}

bool Database::runRaw(sqlite3_stmt* st, const QString& sql, QVariant* first) {
  int rc = sqlite3_step(st);
  if (first && rc == SQLITE_ROW) *first = rawColumn(st, 0);
  while (rc == SQLITE_ROW) rc = sqlite3_step(st);
  const bool ok = rc == SQLITE_DONE;
  if (!ok) noteFailure(QString::fromUtf8(sqlite3_errmsg(handle_)), sql);
  sqlite3_reset(st);
  if (ok) {
    lastRowsAffected_ = sqlite3_changes(handle_);
    lastInsertRowid_ = sqlite3_last_insert_rowid(handle_);
  }
  return ok;
}

bool Database::exec(const QString& sql, const QVariantList& binds, QSqlQuery* result) {
  if (!result && handle_) return execRaw(sql, binds);
  if (handle_) return mayRun(sql) && execServer(sql, binds, result);
  return onServer(sql, [&] { return execServer(sql, binds, result); });
}

bool Database::execServer(const QString& sql, const QVariantList& binds, QSqlQuery* result) {
  if (!handle_ && !result && progress_ && cleaning_ == 0) return execWatched(sql, binds);
  if (!result && !binds.isEmpty()) {  // PostgreSQL writes: prepared once, reused
    QSqlQuery* q = preparedQuery(sql);
    if (!q) return false;
    for (int i = 0; i < binds.size(); ++i) q->bindValue(i, binds[i]);
    const bool ok = q->exec();
    if (ok) lastRowsAffected_ = q->numRowsAffected();
    else noteServerFailure(q->lastError(), sql);
    q->finish();
    return ok;
  }
  QSqlQuery q(connection());
  q.setForwardOnly(true);
  // A statement without values runs directly: PostgreSQL cannot prepare structure statements.
  const bool ran = binds.isEmpty() ? q.exec(sql) : [&] {
    if (!q.prepare(sql)) return false;
    for (const QVariant& v : binds) q.addBindValue(v);
    return q.exec();
  }();
  if (!ran) {
    noteServerFailure(q.lastError(), sql);
    return false;
  }
  lastRowsAffected_ = q.numRowsAffected();
  if (result) *result = std::move(q);
  return true;
}

QVariant Database::scalar(const QString& sql, const QVariantList& binds) {
  if (handle_) {
    QVariant v;
    return execRaw(sql, binds, &v) ? v : QVariant();
  }
  if (!binds.isEmpty()) {
    QList<QVariantList> rows;
    if (!select(sql, binds, &rows) || rows.isEmpty()) return {};
    return rows.first().value(0);
  }
  QSqlQuery q;
  if (!exec(sql, binds, &q) || !q.next()) return {};
  return q.value(0);
}

bool Database::createTable(const TableDef& def, Indexing indexing) {
  clearStatements();  // prepared statements must not outlive the structure they were made for
  const QString name = qualified(def);
  if (!exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(name))) return false;
  QStringList cols;
  cols << (isSqlite() ? QStringLiteral("\"_rowid\" INTEGER PRIMARY KEY AUTOINCREMENT")
                      : QStringLiteral("\"_rowid\" BIGSERIAL PRIMARY KEY"));
  for (const FieldDef& f : def.fields) cols << quote(f.name) + QLatin1Char(' ') + sqlType(backend(), f);
  const QString temp = def.database.compare(QLatin1String("TEMP"), Qt::CaseInsensitive) == 0 && !isSqlite()
                           ? QStringLiteral("TEMP ")
                           : QString();
  if (!exec(QStringLiteral("CREATE %1TABLE %2 (%3)").arg(temp, name, cols.join(QStringLiteral(", "))))) return false;
  return indexing == Indexing::None || createIndexes(def, indexing == Indexing::Full);
}

bool Database::createIndexes(const TableDef& def, bool sides) {
  const QString name = qualified(def);
  // The page orders: each page an index range read in the list's order.
  for (const auto& [idx, fields] : def.pageOrderIndexes(isSqlite())) {
    QStringList parts;
    for (const QString& f : fields) {
      const FieldDef* fd = def.field(f);
      parts << (!isSqlite() && fd && fd->type == FieldType::Char ? big5Order(quote(f)) : quote(f));
    }
    const QString sql = isSqlite() ? QStringLiteral("CREATE INDEX %1.%2 ON %3 (%4)")
                                         .arg(quote(schemaOf(def.database)), quote(idx), quote(def.name.toLower()),
                                              parts.join(QStringLiteral(", ")))
                                   : QStringLiteral("CREATE INDEX %1 ON %2 (%3, \"_rowid\")")
                                         .arg(quote(idx), name, parts.join(QStringLiteral(", ")));
    if (!exec(sql)) return false;
  }
  if (!createShownDateIndexes(def)) return false;
  for (const TagDef& tag : def.tags) {
    QStringList parts;
    for (const TagPart& p : tag.parts)
      if (!parts.contains(quote(p.field))) parts << quote(p.field);
    const QString idx = def.name.toLower() + QLatin1Char('_') + tag.name.toLower();
    QString sql;
    const QString unique = tag.unique() ? QStringLiteral("UNIQUE ") : QString();
    if (isSqlite()) {
      sql = QStringLiteral("CREATE %1INDEX %2.%3 ON %4 (%5)")
                .arg(unique, quote(schemaOf(def.database)), quote(idx), quote(def.name.toLower()),
                     parts.join(QStringLiteral(", ")));
    } else {
      sql = QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
                .arg(unique, quote(idx), name, parts.join(QStringLiteral(", ")));
    }
    if (!exec(sql)) return false;
  }
  for (const IndexDef& index : def.indexes) {
    if (isSqlite() && !index.sqliteToo) continue;
    if (index.pieces) {
      if (!isSqlite()) createPieceIndex(def, index);  // SQLite: a side table
      continue;
    }
    QStringList parts, included;
    for (const QString& f : index.fields) {
      const FieldDef* fd = def.field(f);
      // The same expression as the reads' order (big5Order), or the planner cannot match it.
      if (index.big5 && !isSqlite() && fd && fd->type == FieldType::Char) {
        parts << big5Order(quote(f));
        included << quote(f);  // so that a count over the index never visits the rows
      } else {
        parts << quote(f);
      }
    }
    if (index.big5 && !isSqlite())
      parts << quote(QStringLiteral("_rowid"));  // SQLite's indexes end in the row id anyway
    const QString idx = quote(def.name.toLower() + QLatin1Char('_') + index.name);
    const QString sql =
        isSqlite()
            ? QStringLiteral("CREATE INDEX %1.%2 ON %3 (%4)")
                  .arg(quote(schemaOf(def.database)), idx, quote(def.name.toLower()), parts.join(QStringLiteral(", ")))
            : QStringLiteral("CREATE INDEX %1 ON %2 (%3)%4")
                  .arg(idx, name, parts.join(QStringLiteral(", ")),
                       included.isEmpty() ? QString()
                                          : QStringLiteral(" INCLUDE (%1)").arg(included.join(QStringLiteral(", "))));
    if (!exec(sql)) return false;
  }
  if (sides) createSideTables(def);
  return true;
}

bool Database::createShownDateIndexes(const TableDef& def) {
  const ShownDates form = shownDates();
  if (form == ShownDates::Calendar || def.database.compare(QLatin1String("TEMP"), Qt::CaseInsensitive) == 0)
    return true;
  for (const QStringList& o : def.shownDateOrders) {
    const QString idx = def.name.toLower() + QStringLiteral("__%1_%2_%3").arg(o[0], shownDatesTag(form), o[1]);
    // The very expression the list orders by (forms::shownDateOrder), or the planner cannot match it.
    const QString shown = shownDateText(quote(o[0]), form);
    const FieldDef* number = def.field(o[1]);
    const QString by = !isSqlite() && number && number->type == FieldType::Char ? big5Order(quote(o[1])) : quote(o[1]);
    const QString sql = isSqlite()
                            ? QStringLiteral("CREATE INDEX IF NOT EXISTS %1.%2 ON %3 (%4, %5)")
                                  .arg(quote(schemaOf(def.database)), quote(idx), quote(def.name.toLower()), shown, by)
                            : QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3, %4, \"_rowid\")")
                                  .arg(quote(idx), qualified(def), shown, by);
    if (!exec(sql)) return false;
  }
  return true;
}

bool Database::ensureShownDateIndexes() {
  const ShownDates form = shownDates();
  if (shownIndexed_ == static_cast<int>(form) || inTransaction_) return true;
  // Tried once per form: a refusal (rights, a lock held long) is not met again at every window.
  shownIndexed_ = static_cast<int>(form);
  if (form == ShownDates::Calendar) return true;  // dates sort as stored
  bool ok = true;
  for (const QString& database : localDatabases())
    for (const TableDef* def : Registry::instance().tables(database))
      if (!def->shownDateOrders.isEmpty() && tableExists(def->database, def->name) && !createShownDateIndexes(*def)) {
        qWarning("%s: no index of the shown dates (%s)", qPrintable(def->name), qPrintable(lastError_));
        ok = false;
      }
  return ok;
}

void Database::createPieceIndex(const TableDef& def, const IndexDef& index) {
  if (def.database.compare(QLatin1String("TEMP"), Qt::CaseInsensitive) == 0) return;  // no search runs on a copy
  // An array of the pieces, which a GIN index over it finds by containment; IMMUTABLE, as the
  // index needs, and plpgsql, so that the planner never inlines it and always matches the index.
  // In the table's own schema, where the store's user makes its tables. Made apart from the
  // table's own indexes: a failure is no failure of the build.
  const QString field = quote(index.fields.value(0));
  const QString idx = def.name.toLower() + QLatin1Char('_') + index.name;
  const bool nested = inTransaction_;
  if (nested && !savepoint(QStringLiteral("pieces"))) return;
  const QString fn = quote(schemaOf(def.database)) + QStringLiteral(".sp_pieces");
  bool ok = exec(
      QStringLiteral("CREATE OR REPLACE FUNCTION %1(t text) RETURNS text[] LANGUAGE plpgsql IMMUTABLE STRICT AS $f$ "
                     "DECLARE s text := rtrim(t); n int := length(s); r text[] := '{}'; "
                     "BEGIN "
                     "  FOR i IN 1..n LOOP "
                     "    r := r || substr(s, i, 1); "
                     "    IF i < n THEN r := r || substr(s, i, 2); END IF; "
                     "  END LOOP; "
                     "  RETURN r; "
                     "END $f$")
          .arg(fn));
  ok =
      ok && exec(QStringLiteral("CREATE INDEX %1 ON %2 USING gin (%3(%4))").arg(quote(idx), qualified(def), fn, field));
  if (!ok) qInfo("%s: searched without a piece index (%s)", qPrintable(idx), qPrintable(lastError_));
  if (nested) {
    if (ok) releaseSavepoint(QStringLiteral("pieces"));
    else rollbackToSavepoint(QStringLiteral("pieces"));
  }
  lastError_.clear();
}

namespace {

bool isTemp(const TableDef& def) { return def.database.compare(QLatin1String("TEMP"), Qt::CaseInsensitive) == 0; }

bool hasPieces(const TableDef& def) {
  return std::any_of(def.indexes.begin(), def.indexes.end(), [](const IndexDef& i) { return i.pieces; });
}

// The pieces of one text on SQLite: every character and every pair of neighbours, trailing blanks
// not counted. SQLite allows no WITH in a trigger: the positions come from a list.
QString piecePositions(const FieldDef* field) {
  QStringList positions;
  for (int k = 1; k <= std::max(1, field ? field->width : 254); ++k) positions << QStringLiteral("(%1)").arg(k);
  return positions.join(QStringLiteral(", "));
}

// The table's triggers that keep its side tables, one per event ("_ins", "_del", "_upd").
QString sideTrigger(const TableDef& t, const char* event) {
  return t.name.toLower() + QStringLiteral("__side") + QLatin1String(event);
}

}  // namespace

QString Database::pieceTable(const TableDef& def, const IndexDef& index) {
  return def.name.toLower() + QLatin1Char('_') + index.name;
}

bool Database::makePieceTable(const TableDef& def, const IndexDef& index) {
  const QString schema = quote(schemaOf(def.database)), side = quote(pieceTable(def, index));
  const QString field = quote(index.fields.value(0));
  // Filled in one statement, in the order of its key: the pieces then go into their table as a
  // sorted run instead of a million scattered inserts.
  return exec(QStringLiteral("DROP TABLE IF EXISTS %1.%2").arg(schema, side)) &&
         exec(QStringLiteral("CREATE TABLE %1.%2 (piece TEXT COLLATE BINARY NOT NULL, rid INTEGER NOT NULL, "
                             "PRIMARY KEY (piece, rid)) WITHOUT ROWID")
                  .arg(schema, side)) &&
         exec(QStringLiteral("INSERT OR IGNORE INTO %1.%2 (piece, rid) SELECT substr(rtrim(g.%3), k.column1, "
                             "w.column1), g.\"_rowid\" FROM %1.%4 AS g, (VALUES %5) AS k, (VALUES (1), (2)) AS w "
                             "WHERE k.column1 + w.column1 - 1 <= length(rtrim(g.%3)) ORDER BY 1, 2")
                  .arg(schema, side, field, quote(def.name.toLower()),
                       piecePositions(def.field(index.fields.value(0)))));
}

QList<std::pair<const TableDef*, const StrayCodes*>> Database::strayPairs(const TableDef& def) const {
  QList<std::pair<const TableDef*, const StrayCodes*>> out;
  if (isTemp(def) || isLinked(def.database)) return out;
  for (const StrayCodes& s : def.strayCodes) out.append({&def, &s});
  for (const TableDef* t : Registry::instance().tables(def.database))
    if (t->name != def.name)
      for (const StrayCodes& s : t->strayCodes)
        if (s.master == def.name) out.append({t, &s});
  return out;
}

namespace {
// The tables whose triggers follow a change of side tables, each once.
struct Touched {
  QList<const TableDef*> tables;
  void add(const TableDef* t) {
    if (!t) return;
    for (const TableDef* x : tables)
      if (x->name == t->name && x->database.compare(t->database, Qt::CaseInsensitive) == 0) return;
    tables << t;
  }
};
}  // namespace

void Database::createSideTables(const TableDef& def) { createSideTables(QList<const TableDef*>{&def}); }

void Database::createSideTables(const QList<const TableDef*>& defs) {
  Touched touched;
  QStringList made;
  const bool nested = inTransaction_;
  // Each made apart from the table's own indexes: a failure (rights the owner lacks) is no
  // failure of the build, and leaves the table without that side table.
  auto apart = [&](const QString& what, const std::function<bool()>& make, const std::function<void()>& undo) {
    if (nested && !savepoint(QStringLiteral("sides"))) return;
    const bool ok = make();
    if (!ok) qInfo("%s: worked without a side table (%s)", qPrintable(what), qPrintable(lastError_));
    if (nested) {
      if (ok) releaseSavepoint(QStringLiteral("sides"));
      else rollbackToSavepoint(QStringLiteral("sides"));
    }
    if (!ok) undo();
  };
  for (const TableDef* def : defs) {
    if (isTemp(*def) || isLinked(def->database)) continue;
    touched.add(def);
    if (isSqlite())
      for (const IndexDef& index : def->indexes)
        if (index.pieces)
          apart(
              pieceTable(*def, index), [&] { return makePieceTable(*def, index); },
              [&] {
                exec(QStringLiteral("DROP TABLE IF EXISTS %1.%2")
                         .arg(quote(schemaOf(def->database)), quote(pieceTable(*def, index))));
              });
    for (const auto& pair : strayPairs(*def)) {
      const TableDef* rows = pair.first;
      const StrayCodes* s = pair.second;
      if (made.contains(s->table)) continue;
      made << s->table;
      touched.add(rows);
      touched.add(Registry::instance().table(s->master, rows->database));
      apart(
          s->table, [&] { return makeStrayTable(*rows, *s); }, [&] { dropStrayTable(*rows, *s); });
    }
  }
  for (const TableDef* t : touched.tables) {
    bool ok = false;
    apart(
        sideTrigger(*t, ""), [&] { return ok = makeSideTriggers(*t); }, [] {});
    // Side tables no trigger keeps would go stale: without them the readers find the rows themselves.
    if (!ok) dropSideTables(QList<const TableDef*>{t});
  }
  lastError_.clear();
}

void Database::dropSideTables(const QList<const TableDef*>& defs) {
  Touched touched;
  for (const TableDef* def : defs) {
    if (isTemp(*def) || isLinked(def->database)) continue;
    touched.add(def);
    const QString schema = quote(schemaOf(def->database));
    if (isSqlite())
      for (const IndexDef& index : def->indexes)
        if (index.pieces) {
          // The piece table's own triggers, as older data have them.
          for (const char* t : {"_ins", "_del", "_upd"})
            exec(QStringLiteral("DROP TRIGGER IF EXISTS %1.%2")
                     .arg(schema, quote(pieceTable(*def, index) + QLatin1String(t))));
          exec(QStringLiteral("DROP TABLE IF EXISTS %1.%2").arg(schema, quote(pieceTable(*def, index))));
        }
    for (const auto& [rows, s] : strayPairs(*def)) {
      touched.add(rows);
      touched.add(Registry::instance().table(s->master, rows->database));
      dropStrayTable(*rows, *s);
    }
  }
  // The tables' triggers again, over the side tables left.
  for (const TableDef* t : touched.tables)
    if (!makeSideTriggers(*t)) qWarning("%s: side triggers not made (%s)", qPrintable(t->name), qPrintable(lastError_));
  lastError_.clear();
}

void Database::dropStrayTable(const TableDef& rows, const StrayCodes& s) {
  const QString schema = quote(schemaOf(rows.database));
  // The triggers of older data that kept this side table alone.
  if (isSqlite()) {
    for (const char* t : {"_ins", "_del", "_upd", "_mins", "_mdel", "_mupd", "_mold"})
      exec(QStringLiteral("DROP TRIGGER IF EXISTS %1.%2").arg(schema, quote(s.table + QLatin1String(t))));
  } else {
    for (const char* fn : {"_rows", "_master"})
      exec(QStringLiteral("DROP FUNCTION IF EXISTS %1.%2() CASCADE").arg(schema, quote(s.table + QLatin1String(fn))));
  }
  exec(QStringLiteral("DROP TABLE IF EXISTS %1.%2").arg(schema, quote(s.table)));
}

bool Database::makeStrayTable(const TableDef& rows, const StrayCodes& s) {
  dropStrayTable(rows, s);
  // Triggers of an SQLite file name tables of that file only: the master is of the rows' database.
  const TableDef* master = Registry::instance().table(s.master, rows.database);
  Q_ASSERT_X(master || !Registry::instance().table(s.master), "Database::createSideTables", qPrintable(s.table));
  if (!master || !tableExists(rows.database, rows.name) || !tableExists(master->database, master->name)) return true;
  const QString schema = quote(schemaOf(rows.database)), side = quote(s.table);
  QStringList steps;
  if (isSqlite()) {
    // The text columns' own collation (Big5, trailing blanks ignored) makes a code one row however
    // its rows spell it, as the master's lookup and the rows' index compare it.
    steps << QStringLiteral(
                 "CREATE TABLE %1.%2 (c TEXT COLLATE BIG5 NOT NULL PRIMARY KEY, n INTEGER NOT NULL) "
                 "WITHOUT ROWID")
                 .arg(schema, side);
  } else {
    // The very text, as the master's lookup compares it; read in Big5 order along an index.
    steps << QStringLiteral("CREATE TABLE %1.%2 (c TEXT COLLATE \"C\" NOT NULL PRIMARY KEY, n BIGINT NOT NULL)")
                 .arg(schema, side)
          << QStringLiteral("CREATE INDEX %1 ON %2.%3 (%4)")
                 .arg(quote(s.table + QStringLiteral("_big5")), schema, side, big5Order(QStringLiteral("c")));
  }
  // Filled in one statement: it is made where no one else writes (a build, a re-index).
  steps << QStringLiteral(
               "INSERT INTO %1.%2 (c, n) SELECT g.c, g.n FROM (SELECT o.%3 AS c, COUNT(*) AS n FROM %1.%4 o "
               "WHERE o.%3 IS NOT NULL GROUP BY o.%3) g "
               "WHERE NOT EXISTS (SELECT 1 FROM %1.%5 x WHERE x.%6 = g.c)")
               .arg(schema, side, quote(s.field), quote(rows.name.toLower()), quote(master->name.toLower()),
                    quote(s.masterField));
  for (const QString& sql : steps)
    if (!exec(sql)) return false;
  return true;
}

bool Database::makeSideTriggers(const TableDef& t) {
  // Only a table with a piece index or a pair of stray codes ever has them.
  if (strayPairs(t).isEmpty() && !(isSqlite() && hasPieces(t))) return true;
  const QString schema = quote(schemaOf(t.database)), table = quote(t.name.toLower());
  const QString qualifiedTable = schema + QLatin1Char('.') + table;
  const bool exists = tableExists(t.database, t.name);
  const char* const events[] = {"_ins", "_del", "_upd"};
  for (const char* e : events) {
    if (isSqlite()) {
      if (!exec(QStringLiteral("DROP TRIGGER IF EXISTS %1.%2").arg(schema, quote(sideTrigger(t, e))))) return false;
    } else {
      // A table moved in from another schema brings its triggers along (a structure update).
      if (exists &&
          !exec(QStringLiteral("DROP TRIGGER IF EXISTS %1 ON %2").arg(quote(sideTrigger(t, e)), qualifiedTable)))
        return false;
      if (!exec(QStringLiteral("DROP FUNCTION IF EXISTS %1.%2() CASCADE").arg(schema, quote(sideTrigger(t, e)))))
        return false;
    }
  }
  if (!exists) return true;
  // What each event does to each side table the table has now.
  QStringList ins, del, upd, watched, changed;
  QMap<QString, QStringList> masterIns, masterDel;  // PostgreSQL, by the master's field
  auto watch = [&](const QString& field) {
    if (watched.contains(field)) return;
    watched << field;
    changed << QStringLiteral("OLD.%1 IS DISTINCT FROM NEW.%1").arg(field);
  };
  if (isSqlite()) {
    for (const IndexDef& index : t.indexes) {
      if (!index.pieces || !tableExists(t.database, pieceTable(t, index))) continue;
      const QString field = quote(index.fields.value(0)), side = quote(pieceTable(t, index));
      const QString positions = piecePositions(t.field(index.fields.value(0)));
      auto pieces = [&](const QString& text) {
        return QStringLiteral(
                   "SELECT DISTINCT substr(rtrim(%1), k.column1, w.column1) AS p FROM (VALUES %2) AS k, "
                   "(VALUES (1), (2)) AS w WHERE k.column1 + w.column1 - 1 <= length(rtrim(%1))")
            .arg(text, positions);
      };
      // Compared byte for byte: two texts the Big5 order holds equal may still differ.
      const QString moved =
          QStringLiteral("(old.%1 IS NOT new.%1 COLLATE BINARY OR old.\"_rowid\" IS NOT new.\"_rowid\")").arg(field);
      const QString erase = QStringLiteral("DELETE FROM %1 WHERE rid = old.\"_rowid\" AND piece IN (%2)%3;")
                                .arg(side, pieces(QStringLiteral("old.") + field));
      const QString insert =
          QStringLiteral("INSERT OR IGNORE INTO %1 (piece, rid) SELECT x.p, new.\"_rowid\" FROM (%2) AS x%3;")
              .arg(side, pieces(QStringLiteral("new.") + field));
      ins << insert.arg(QString());
      del << erase.arg(QString());
      upd << erase.arg(QStringLiteral(" AND ") + moved) << insert.arg(QStringLiteral(" WHERE ") + moved);
      watch(field);
      watch(QStringLiteral("\"_rowid\""));
    }
  }
  for (const auto& [rows, s] : strayPairs(t)) {
    const TableDef* master = Registry::instance().table(s->master, rows->database);
    if (!master || !tableExists(rows->database, s->table)) continue;
    const bool own = rows->name == t.name;
    const QString f = quote(s->field), mf = quote(s->masterField);
    const QString rt = quote(rows->name.toLower()), mt = quote(master->name.toLower());
    if (isSqlite()) {
      // A trigger's statements name their tables bare: those of its own file.
      const QString side = quote(s->table);
      const QString held = QStringLiteral("EXISTS (SELECT 1 FROM %1 x WHERE x.%2 = %3)");
      if (own) {
        const QString add = QStringLiteral(
                                "INSERT INTO %1 (c, n) SELECT new.%2, 1 WHERE %4new.%2 IS NOT NULL AND NOT %3 "
                                "ON CONFLICT (c) DO UPDATE SET n = n + 1;")
                                .arg(side, f, held.arg(mt, mf, QStringLiteral("new.") + f));
        const QString take = QStringLiteral(
                                 "UPDATE %1 SET n = n - 1 WHERE %3c = old.%2; DELETE FROM %1 WHERE %3c = old.%2 AND "
                                 "n <= 0;")
                                 .arg(side, f);
        const QString moved = QStringLiteral("old.%1 IS NOT new.%1 AND ").arg(f);
        ins << add.arg(QString());
        del << take.arg(QString());
        upd << take.arg(moved) << add.arg(moved);
        watch(f);
      } else {
        // A master row gone whose code no other row holds: its code, with its rows' count.
        const QString putBack = QStringLiteral(
                                    "INSERT OR REPLACE INTO %1 (c, n) SELECT old.%2, k FROM (SELECT COUNT(*) AS k "
                                    "FROM %3 o WHERE o.%4 = old.%2) WHERE %6k > 0 AND old.%2 IS NOT NULL AND NOT %5;")
                                    .arg(side, mf, rt, f, held.arg(mt, mf, QStringLiteral("old.") + mf));
        const QString found = QStringLiteral("DELETE FROM %1 WHERE %3c = new.%2;").arg(side, mf);
        const QString moved = QStringLiteral("old.%1 IS NOT new.%1 AND ").arg(mf);
        ins << found.arg(QString());
        del << putBack.arg(QString());
        upd << found.arg(moved) << putBack.arg(moved);
        watch(mf);
      }
      continue;
    }
    // PostgreSQL: the rows of a statement at once, from its transition table.
    const QString sideTable = schema + QLatin1Char('.') + quote(s->table), rowsTable = schema + QLatin1Char('.') + rt,
                  masterTable = schema + QLatin1Char('.') + mt;
    if (own) {
      // The master row a new code is found in is held (FOR KEY SHARE) until the row's transaction
      // ends: another workstation removing it meanwhile waits, and then counts this row in.
      ins << QStringLiteral(
                 "INSERT INTO %1 AS s (c, n) SELECT r.%2, COUNT(*) FROM new_rows r LEFT JOIN LATERAL (SELECT 1 AS held "
                 "FROM %3 x WHERE x.%4 = r.%2 LIMIT 1 FOR KEY SHARE) h ON true WHERE r.%2 IS NOT NULL AND h.held IS "
                 "NULL GROUP BY r.%2 ON CONFLICT (c) DO UPDATE SET n = s.n + EXCLUDED.n;")
                 .arg(sideTable, f, masterTable, mf);
      del << QStringLiteral(
                 "UPDATE %1 AS s SET n = s.n - g.k FROM (SELECT r.%2 AS c, COUNT(*) AS k FROM old_rows r WHERE r.%2 "
                 "IS NOT NULL GROUP BY r.%2) g WHERE s.c = g.c; "
                 "DELETE FROM %1 WHERE n <= 0 AND c IN (SELECT r.%2 FROM old_rows r);")
                 .arg(sideTable, f);
      upd << QStringLiteral(
                 "IF OLD.%2 IS DISTINCT FROM NEW.%2 THEN "
                 "  UPDATE %1 SET n = n - 1 WHERE c = OLD.%2; "
                 "  IF FOUND THEN DELETE FROM %1 WHERE c = OLD.%2 AND n <= 0; END IF; "
                 "  IF NEW.%2 IS NOT NULL THEN "
                 "    PERFORM 1 FROM %3 x WHERE x.%4 = NEW.%2 LIMIT 1 FOR KEY SHARE; "
                 "    IF NOT FOUND THEN "
                 "      INSERT INTO %1 AS s (c, n) VALUES (NEW.%2, 1) ON CONFLICT (c) DO UPDATE SET n = s.n + 1; "
                 "    END IF; "
                 "  END IF; "
                 "END IF;")
                 .arg(sideTable, f, masterTable, mf);
      watch(f);
    } else {
      const QString count = QStringLiteral("SELECT COUNT(*) AS k FROM %1 o WHERE %2 = %3 AND o.%4 = %5")
                                .arg(rowsTable, big5Order(QStringLiteral("o.") + f), big5Order(QStringLiteral("%1")), f,
                                     QStringLiteral("%1"));
      // Joined below into one statement over all the table's pairs of this field.
      masterIns[mf] << QStringLiteral("DELETE FROM %1 WHERE c IN (SELECT r.%2 FROM new_rows r)").arg(sideTable, mf);
      masterDel[mf] << QStringLiteral(
                           "INSERT INTO %1 AS s (c, n) SELECT g.c, k.k FROM gone g CROSS JOIN LATERAL (%2) k "
                           "WHERE k.k > 0 ON CONFLICT (c) DO UPDATE SET n = EXCLUDED.n")
                           .arg(sideTable, count.arg(QStringLiteral("g.c")));
      upd << QStringLiteral(
                 "IF OLD.%2 IS DISTINCT FROM NEW.%2 THEN "
                 "  DELETE FROM %1 WHERE c = NEW.%2; "
                 "  IF OLD.%2 IS NOT NULL AND NOT EXISTS (SELECT 1 FROM %3 x WHERE x.%2 = OLD.%2) THEN "
                 "    %4 INTO k; "
                 "    IF k > 0 THEN "
                 "      INSERT INTO %1 AS s (c, n) VALUES (OLD.%2, k) ON CONFLICT (c) DO UPDATE SET n = EXCLUDED.n; "
                 "    END IF; "
                 "  END IF; "
                 "END IF;")
                 .arg(sideTable, mf, masterTable, count.arg(QStringLiteral("OLD.") + mf));
      watch(mf);
    }
  }
  // PostgreSQL: the master's statements on its side tables (independent of each other) as one
  // statement each event, its parts in data-modifying WITH clauses: a removed code is looked up in
  // the master once, and the trigger runs one plan instead of one a pair.
  auto joined = [](const QStringList& parts, const QString& head) {
    QStringList with;
    if (!head.isEmpty()) with << head;
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) with << QStringLiteral("w%1 AS (%2)").arg(i).arg(parts[i]);
    return (with.isEmpty() ? QString() : QStringLiteral("WITH ") + with.join(QStringLiteral(", ")) + QLatin1Char(' ')) +
           parts.last() + QLatin1Char(';');
  };
  for (auto it = masterIns.cbegin(); it != masterIns.cend(); ++it) ins << joined(it.value(), QString());
  for (auto it = masterDel.cbegin(); it != masterDel.cend(); ++it)
    del << joined(it.value(),
                  QStringLiteral("gone AS MATERIALIZED (SELECT DISTINCT r.%1 AS c FROM old_rows r WHERE "
                                 "r.%1 IS NOT NULL AND NOT EXISTS (SELECT 1 FROM %2.%3 x WHERE x.%1 = r.%1))")
                      .arg(it.key(), schema, table));
  QStringList steps;
  if (isSqlite()) {
    auto trigger = [&](const char* event, const QString& on, const QStringList& body) {
      if (!body.isEmpty())
        steps << QStringLiteral("CREATE TRIGGER %1.%2 AFTER %3 ON %4 BEGIN %5 END")
                     .arg(schema, quote(sideTrigger(t, event)), on, table, body.join(QLatin1Char(' ')));
    };
    trigger("_ins", QStringLiteral("INSERT"), ins);
    trigger("_del", QStringLiteral("DELETE"), del);
    trigger("_upd", QStringLiteral("UPDATE OF ") + watched.join(QStringLiteral(", ")), upd);
  } else {
    // Inserts and deletes once per statement over its rows; a changed code, rare and alone, per
    // row, and only when the code did change.
    auto function = [&](const char* event, const QString& body) {
      return QStringLiteral(
                 "CREATE OR REPLACE FUNCTION %1.%2() RETURNS trigger LANGUAGE plpgsql AS $f$ DECLARE k bigint; "
                 "BEGIN %3 RETURN NULL; END $f$")
          .arg(schema, quote(sideTrigger(t, event)), body);
    };
    if (!ins.isEmpty())
      steps << function("_ins", ins.join(QLatin1Char(' ')))
            << QStringLiteral(
                   "CREATE TRIGGER %1 AFTER INSERT ON %2 REFERENCING NEW TABLE AS new_rows FOR EACH STATEMENT "
                   "EXECUTE PROCEDURE %3.%1()")
                   .arg(quote(sideTrigger(t, "_ins")), qualifiedTable, schema);
    if (!del.isEmpty())
      steps << function("_del", del.join(QLatin1Char(' ')))
            << QStringLiteral(
                   "CREATE TRIGGER %1 AFTER DELETE ON %2 REFERENCING OLD TABLE AS old_rows FOR EACH STATEMENT "
                   "EXECUTE PROCEDURE %3.%1()")
                   .arg(quote(sideTrigger(t, "_del")), qualifiedTable, schema);
    if (!upd.isEmpty())
      steps << function("_upd", upd.join(QLatin1Char(' ')))
            << QStringLiteral(
                   "CREATE TRIGGER %1 AFTER UPDATE OF %2 ON %3 FOR EACH ROW WHEN (%4) EXECUTE PROCEDURE %5.%1()")
                   .arg(quote(sideTrigger(t, "_upd")), watched.join(QStringLiteral(", ")), qualifiedTable,
                        changed.join(QStringLiteral(" OR ")), schema);
  }
  for (const QString& sql : steps)
    if (!exec(sql)) return false;
  return true;
}

bool Database::rebuildIndexes(const TableDef& def, Indexing indexing) {
  if (!dropIndexes(def)) return false;
  return indexing == Indexing::None || createIndexes(def, indexing == Indexing::Full);
}

bool Database::rebuildIndexes(const QList<const TableDef*>& defs) {
  dropSideTables(defs);
  for (const TableDef* def : defs)
    if (!rebuildIndexes(*def, Indexing::WithoutSides)) return false;
  createSideTables(defs);
  return true;
}

bool Database::dropIndexes(const TableDef& def) {
  clearStatements();
  const QString schema = schemaOf(def.database);
  dropSideTables(QList<const TableDef*>{&def});
  QList<QVariantList> found;
  bool ok;
  if (isSqlite()) {
    // Indexes without SQL are the engine's own (the row key): they stay.
    ok = select(
        QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type = 'index' AND tbl_name = ? AND sql IS NOT NULL")
            .arg(quote(schema)),
        {def.name.toLower()}, &found);
  } else {
    ok = select(QStringLiteral("SELECT c.relname FROM pg_index i JOIN pg_class c ON c.oid = i.indexrelid "
                               "JOIN pg_class t ON t.oid = i.indrelid JOIN pg_namespace n ON n.oid = t.relnamespace "
                               "WHERE n.nspname = ? AND t.relname = ? AND NOT i.indisprimary"),
                {schema, def.name.toLower()}, &found);
  }
  if (!ok) return false;
  for (const QVariantList& row : found)
    if (!exec(QStringLiteral("DROP INDEX %1.%2").arg(quote(schema), quote(row.value(0).toString())))) return false;
  return true;
}

bool Database::dropTable(const QString& database, const QString& table) {
  // What a stopped run made for itself goes however it ended.
  std::optional<CleanUp> cleaning;
  if (database.compare(QLatin1String("TEMP"), Qt::CaseInsensitive) == 0) cleaning.emplace(*this);
  clearStatements();
  // Its side tables go with it, and the triggers of the other tables keep only theirs.
  if (const TableDef* def = tableDef(table, database)) dropSideTables(QList<const TableDef*>{def});
  return exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(qualified(database, table)));
}

bool Database::tableExists(const QString& database, const QString& table) {
  if (isSqlite()) {
    const QString schema = schemaOf(database);
    const QString master = schema == QLatin1String("temp") ? QStringLiteral("sqlite_temp_master")
                                                           : quote(schema) + QStringLiteral(".sqlite_master");
    if (handle_) {
      // The engine's own copy of the schema answers (a save asks this for every invoice number);
      // a statement that reads nothing first brings it up to date with the file, so a table
      // another connection made or dropped is seen as a query would see it. Views are not tables.
      if (!execRaw(QStringLiteral("SELECT 1 FROM %1 LIMIT 0").arg(master), {})) return false;
      const QByteArray s = schema.toUtf8(), t = table.toLower().toUtf8();
      return sqlite3_table_column_metadata(handle_, s.constData(), t.constData(), nullptr, nullptr, nullptr, nullptr,
                                           nullptr, nullptr) == SQLITE_OK;
    }
    return scalar(QStringLiteral("SELECT 1 FROM %1 WHERE type = 'table' AND name = ?").arg(master), {table.toLower()})
        .isValid();
  }
  return scalar(QStringLiteral("SELECT 1 FROM information_schema.tables WHERE table_schema = ? AND table_name = ?"),
                {schemaOf(database), table.toLower()})
      .isValid();
}

bool Database::createTemp(const TableDef& def) {
  TableDef t = def;
  t.database = QStringLiteral("TEMP");
  t.name = def.name.toLower();
  if (!createTable(t)) return false;
  dropTemp(t.name);  // forget an earlier definition of the name, keep the new table
  temps_.append(t);
  return true;
}

bool Database::dropTemp(const QString& name) {
  for (int i = 0; i < temps_.size(); ++i) {
    if (temps_[i].name.compare(name, Qt::CaseInsensitive) == 0) {
      temps_.removeAt(i);
      return true;
    }
  }
  return false;
}

const TableDef* Database::tempDef(const QString& name) const {
  for (const auto& t : temps_)
    if (t.name.compare(name, Qt::CaseInsensitive) == 0) return &t;
  return nullptr;
}

const TableDef* Database::tableDef(const QString& name, const QString& database) const {
  if (database.isEmpty() || database.compare(QLatin1String("TEMP"), Qt::CaseInsensitive) == 0)
    if (const TableDef* t = tempDef(name)) return t;
  return Registry::instance().table(name, database);
}

bool Database::isBusyError(const QString& err) const {
  return err.contains(QLatin1String("locked"), Qt::CaseInsensitive) ||
         err.contains(QLatin1String("busy"), Qt::CaseInsensitive) ||
         err.contains(QLatin1String("lock timeout"), Qt::CaseInsensitive) ||
         err.contains(QLatin1String("could not obtain lock"), Qt::CaseInsensitive);
}

bool Database::beginOnce(bool* busy) {
  *busy = false;
  lastFailure_ = Failure::None;
  if (!exec(QStringLiteral("BEGIN"))) {
    *busy = isBusyError(lastError_);
    return false;
  }
  inTransaction_ = true;
  if (isSqlite()) {
    // Take the write lock of ST at once, as BEGIN IMMEDIATE would, but of ST alone: IMMEDIATE would
    // start a write on every attached file and make each commit go through a super-journal. Every
    // write transaction takes ST first, so ST orders the writers and the other files follow.
    if (!exec(QStringLiteral("DELETE FROM \"main\".\"_locks\" WHERE 0 = 1"))) {
      *busy = isBusyError(lastError_);
      const QString err = lastError_;
      rollback();
      lastError_ = err;
      return false;
    }
  }
  return true;
}

bool Database::begin() {
  if (inTransaction_) {
    lastError_ = QStringLiteral("transaction already open");
    lastFailure_ = Failure::Other;
    return false;
  }
  for (;;) {
    bool busy = false;
    if (beginOnce(&busy)) return true;
    if (!busy || !lockHandler_ || !lockHandler_(LockKind::File)) return false;
  }
}

bool Database::commit() {
  if (!inTransaction_) return false;
  // PostgreSQL: the transaction's number, so that a commit whose answer is lost can be asked after.
  const QVariant xid = handle_ ? QVariant() : scalar(QStringLiteral("SELECT txid_current()"));
  if (exec(QStringLiteral("COMMIT"))) {
    inTransaction_ = false;
    return true;
  }
  if (!broken_) return false;
  inTransaction_ = false;
  const QString err = lastError_;
  if (xid.isValid() && reconnect(true)) {
    // The old session may still be finishing: its answer comes within moments.
    QElapsedTimer waited;
    waited.start();
    for (;;) {
      const QString status = scalar(QStringLiteral("SELECT txid_status(?)"), {xid}).toString();
      if (status == QLatin1String("committed")) {
        qWarning("database: the commit went through before the connection was lost");
        return true;
      }
      if (status != QLatin1String("in progress") || waited.elapsed() > kOpeningWaitMs / 5) break;
      QThread::msleep(50);
    }
  }
  lastError_ = err;
  lastFailure_ = Failure::ConnectionLost;
  return false;
}

bool Database::rollback() {
  if (!inTransaction_) return false;
  const CleanUp cleaning(*this);
  if (broken_ || ended_) {  // rolled back already: by the server with the lost session, or by SQLite
    inTransaction_ = false;
    ended_ = false;
    return true;
  }
  const bool ok = exec(QStringLiteral("ROLLBACK"));
  inTransaction_ = false;
  return ok;
}

bool Database::savepoint(const QString& name) { return exec(QStringLiteral("SAVEPOINT %1").arg(quote(name))); }
bool Database::releaseSavepoint(const QString& name) {
  return exec(QStringLiteral("RELEASE SAVEPOINT %1").arg(quote(name)));
}
bool Database::rollbackToSavepoint(const QString& name) {
  const CleanUp cleaning(*this);
  return exec(QStringLiteral("ROLLBACK TO SAVEPOINT %1").arg(quote(name)));
}

bool Database::lockTables(const QStringList& tables) {
  if (isSqlite() || tables.isEmpty()) return true;  // BEGIN IMMEDIATE already holds every file against writers
  QStringList names;
  for (const QString& t : tables) {
    const TableDef* def = tableDef(t);
    names << (def ? qualified(*def) : qualified(QStringLiteral("ST"), t));
  }
  if (!exec(QStringLiteral("SET LOCAL lock_timeout = '%1ms'").arg(settings_.busyTimeoutMs))) return false;
  return exec(QStringLiteral("LOCK TABLE %1 IN SHARE ROW EXCLUSIVE MODE").arg(names.join(QStringLiteral(", "))));
}

bool Database::withFileLock(const QStringList& tables, const std::function<bool()>& work) {
  if (inTransaction_) return lockTables(tables) && work();
  for (;;) {
    bool busy = false;
    if (!beginOnce(&busy)) {
      if (busy && lockHandler_ && lockHandler_(LockKind::File)) continue;
      return false;
    }
    if (!lockTables(tables)) {
      const bool wasBusy = isBusyError(lastError_);
      rollback();
      if (wasBusy && lockHandler_ && lockHandler_(LockKind::File)) continue;
      return false;
    }
    if (!work()) {
      const QString err = lastError_;
      rollback();
      lastError_ = err;
      return false;
    }
    if (!commit()) {
      const QString err = lastError_;
      rollback();
      lastError_ = err;
      return false;
    }
    return true;
  }
}

bool Database::post(const Posting& p) {
  const TableDef* def = tableDef(p.table, p.database);
  if (!def) {
    lastError_ = QStringLiteral("no table %1").arg(p.table);
    lastFailure_ = Failure::Other;
    return false;
  }
  auto field = [&](const QString& n) -> const FieldDef* {
    const FieldDef* f = def->field(n);
    if (!f) {
      lastError_ = QStringLiteral("no field %1.%2").arg(def->name, n);
      lastFailure_ = Failure::Other;
    }
    return f;
  };
  if (p.keys.isEmpty()) {
    lastError_ = QStringLiteral("posting without keys");
    lastFailure_ = Failure::Other;
    return false;
  }
  QString shape;
  shape.reserve(80);
  shape += def->database;
  shape += QLatin1Char('.');
  shape += def->name;
  auto names = [&](const auto& map, char kind) {
    shape += QLatin1Char(kind);
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
      shape += it.key();
      shape += QLatin1Char(',');
    }
  };
  names(p.add, '+');
  names(p.set, '=');
  names(p.setIfGreater, '>');
  names(p.keys, '?');
  auto found = postings_.find(shape);
  if (found == postings_.end()) {
    // The fields of the shape, in the order of its values, and its statements: found once.
    const QString table = qualified(*def);
    PostingSql sql;
    QStringList sets, where;
    // Each field's place among the values, and its part of the statement.
    auto place = [&](const auto& values, const QString& form, QStringList& into) {
      for (auto it = values.cbegin(); it != values.cend(); ++it) {
        const FieldDef* f = field(it.key());
        if (!f) return false;
        sql.fields << static_cast<int>(f - def->fields.constData());
        into << form.arg(quote(f->name));
      }
      return true;
    };
    if (!place(p.add, QStringLiteral("%1 = %1 + ?"), sets) || !place(p.set, QStringLiteral("%1 = ?"), sets) ||
        !place(p.setIfGreater, QStringLiteral("%1 = CASE WHEN %1 < ? THEN ? ELSE %1 END"), sets) ||
        !place(p.keys, QStringLiteral("%1 = ?"), where))
      return false;
    if (sets.isEmpty())
      sql.count = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(table, where.join(QStringLiteral(" AND ")));
    else
      sql.update = QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                       .arg(table, sets.join(QStringLiteral(", ")), where.join(QStringLiteral(" AND ")));
    found = postings_.insert(shape, sql);
  }
  // The update's values, then the key values (all a count takes: it has no values to set).
  QVariantList setBinds;
  setBinds.reserve(p.add.size() + p.set.size() + 2 * p.setIfGreater.size() + p.keys.size());
  {
    // The field at the kept place, while it is still the one of that name; else found again.
    const QList<int> places = found->fields;
    qsizetype k = 0;
    auto at = [&](const QString& name) -> const FieldDef* {
      const int i = places.value(k++, -1);
      if (i >= 0 && i < def->fields.size() && def->fields[i].name == name) return &def->fields[i];
      return field(name);
    };
    for (auto it = p.add.cbegin(); it != p.add.cend(); ++it) {
      const FieldDef* f = at(it.key());
      if (!f) return false;
      setBinds << toStorage(*f, it.value());
    }
    for (auto it = p.set.cbegin(); it != p.set.cend(); ++it) {
      const FieldDef* f = at(it.key());
      if (!f) return false;
      setBinds << toStorage(*f, normalize(*f, it.value()));
    }
    for (auto it = p.setIfGreater.cbegin(); it != p.setIfGreater.cend(); ++it) {
      const FieldDef* f = at(it.key());
      if (!f) return false;
      const QVariant v = toStorage(*f, normalize(*f, it.value()));
      setBinds << v << v;
    }
    for (auto it = p.keys.cbegin(); it != p.keys.cend(); ++it) {
      const FieldDef* f = at(it.key());
      if (!f) return false;
      setBinds << toStorage(*f, normalize(*f, it.value()));
    }
  }
  // The cache may be cleared by a statement below (never by these): work on a copy of the texts.
  const PostingSql sql = *found;
  auto runUpdate = [&]() -> int {
    if (sql.update.isEmpty()) {
      QVariant n = scalar(sql.count, setBinds);
      return n.isValid() ? n.toInt() : -1;
    }
    if (!exec(sql.update, setBinds)) return -1;
    return lastRowsAffected_;
  };
  int n = runUpdate();
  if (n < 0) return false;
  if (n > 0 || p.skipIfMissing) return true;
  if (!p.createIfMissing) {
    lastError_ = QStringLiteral("no row of %1 for the posting").arg(def->name);
    lastFailure_ = Failure::Other;
    return false;
  }
  // Another workstation may be creating the same row: hold the table, then look again. An SQLite
  // transaction holds every file against other writers from its start: nobody can have made it.
  if (!isSqlite() || !inTransaction_) {
    if (!lockTables({def->name})) return false;
    n = runUpdate();
    if (n < 0) return false;
    if (n > 0) return true;
  }
  auto again = postings_.find(shape);
  if (again == postings_.end()) again = postings_.insert(shape, sql);
  if (again->insert.isEmpty()) {
    // Which value fills each column, found once for the shape: the last of keys, add, set and
    // setIfGreater that names the field, else its blank.
    using Source = PostingSql::Source;
    QStringList cols, marks;
    again->insertFrom.clear();
    again->insertBlanks.clear();
    for (int i = 0; i < def->fields.size(); ++i) {
      const FieldDef& f = def->fields[i];
      Source from = Source::Blank;
      if (p.keys.contains(f.name)) from = Source::Key;
      if (p.add.contains(f.name)) from = Source::Add;
      if (p.set.contains(f.name)) from = Source::Set;
      // A field left empty (NULL) unless the posting names it; a later date alone does not.
      if (f.nullable && from == Source::Blank) continue;
      if (p.setIfGreater.contains(f.name)) from = Source::SetIfGreater;
      cols << quote(f.name);
      marks << QStringLiteral("?");
      again->insertFrom.append({i, from});
      again->insertBlanks.append(toStorage(f, blankValue(f)));
    }
    again->insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                        .arg(qualified(*def), cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
  }
  const PostingSql made = *again;
  QVariantList vals;
  vals.reserve(made.insertFrom.size());
  for (qsizetype k = 0; k < made.insertFrom.size(); ++k) {
    const auto [i, from] = made.insertFrom[k];
    const FieldDef& f = def->fields[i];
    switch (from) {
      case PostingSql::Blank: vals << made.insertBlanks[k]; break;
      case PostingSql::Key: vals << toStorage(f, normalize(f, p.keys.value(f.name))); break;
      case PostingSql::Add: vals << toStorage(f, normalize(f, QVariant::fromValue(p.add.value(f.name)))); break;
      case PostingSql::Set: vals << toStorage(f, normalize(f, p.set.value(f.name))); break;
      case PostingSql::SetIfGreater: vals << toStorage(f, normalize(f, p.setIfGreater.value(f.name))); break;
    }
  }
  return exec(made.insert, vals);
}

bool Database::acquireExclusive(const QString& table, QString* holder) {
  const QString locks = qualified(QStringLiteral("ST"), QStringLiteral("_locks"));
  const QString name = table.trimmed().toLower();
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (exec(QStringLiteral("INSERT INTO %1 (name, holder, since) VALUES (?, ?, ?)").arg(locks),
             {name, settings_.workstation, QDateTime::currentDateTime().toString(Qt::ISODate)})) {
      heldExclusive_.append(name);
      return true;
    }
    const QString who = exclusiveHolder(name);
    if (holder) *holder = who;
    if (who.isEmpty()) continue;  // released meanwhile
    // A holder on this machine whose process is gone left a stale lock: take it over.
    const QString host = settings_.workstation.section(QLatin1Char(':'), 0, 0);
    if (who != settings_.workstation && who.section(QLatin1Char(':'), 0, 0) == host &&
        !pidAlive(who.section(QLatin1Char(':'), 1, 1).toLongLong())) {
      exec(QStringLiteral("DELETE FROM %1 WHERE name = ? AND holder = ?").arg(locks), {name, who});
      continue;
    }
    return false;
  }
  return false;
}

void Database::releaseExclusive(const QString& table) {
  const QString name = table.trimmed().toLower();
  exec(QStringLiteral("DELETE FROM %1 WHERE name = ? AND holder = ?")
           .arg(qualified(QStringLiteral("ST"), QStringLiteral("_locks"))),
       {name, settings_.workstation});
  heldExclusive_.removeAll(name);
}

QString Database::exclusiveHolder(const QString& table) {
  return scalar(QStringLiteral("SELECT holder FROM %1 WHERE name = ?")
                    .arg(qualified(QStringLiteral("ST"), QStringLiteral("_locks"))),
                {table.trimmed().toLower()})
      .toString();
}

QString Database::big5Order(const QString& e) const {
  return isSqlite() ? e + QStringLiteral(" COLLATE BIG5") : QStringLiteral("public.sp_big5(%1)").arg(e);
}

QString Database::startsWith(const QString& a, const QString& b) const {
  if (isSqlite()) return QStringLiteral("(substr(%1, 1, length(%2)) = %2)").arg(a, b);
  return QStringLiteral("(substr(%1, 1, length(CAST(%2 AS TEXT))) = CAST(%2 AS TEXT))").arg(a, b);
}

QString Database::fromKey(const QString& a, const QString& b) const {
  return isSqlite() ? QStringLiteral("(%1 >= %2 COLLATE BIG5)").arg(a, b)
                    : QStringLiteral("(public.sp_big5(%1) >= public.sp_big5(CAST(%2 AS TEXT)))").arg(a, b);
}

QString Database::contains(const QString& hay, const QString& needle) const {
  return isSqlite() ? QStringLiteral("(instr(%1, %2) > 0)").arg(hay, needle)
                    : QStringLiteral("(strpos(CAST(%1 AS TEXT), CAST(%2 AS TEXT)) > 0)").arg(hay, needle);
}

}  // namespace sp::db

// ---------------------------------------------------------------- watched work

namespace sp::db {

namespace {

// VM steps between two calls of the SQLite handler: a few microseconds of work.
constexpr int kWatchSteps = 4000;
// How long one wait on the server's answer lasts before the window is kept alive again.
constexpr int kServerWaitMs = 20;

PGconn* serverHandle(const QSqlDatabase& c) {
  const QVariant v = c.driver() ? c.driver()->handle() : QVariant();
  // The driver names the type by libpq's struct: "pg_conn*" (older ones "PGconn*").
  if (!v.isValid() || (qstrcmp(v.typeName(), "pg_conn*") != 0 && qstrcmp(v.typeName(), "PGconn*") != 0)) return nullptr;
  return *static_cast<PGconn* const*>(v.constData());
}

// "?" placeholders as libpq's "$1", "$2" ..., none inside quoted texts or names.
QByteArray numberedPlaceholders(const QString& sql) {
  QString out;
  out.reserve(sql.size() + 16);
  int n = 0;
  QChar quote;
  for (const QChar c : sql) {
    if (!quote.isNull()) {
      if (c == quote) quote = QChar();
      out += c;
    } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
      quote = c;
      out += c;
    } else if (c == QLatin1Char('?')) {
      out += QLatin1Char('$') + QString::number(++n);
    } else {
      out += c;
    }
  }
  return out.toUtf8();
}

// A bound value as libpq's text and type: numbers typed as Qt's own literals are, texts left to
// the statement to type.
struct ServerParam {
  QByteArray text;
  Oid type = 0;
  bool null = false;
};
ServerParam serverParam(const QVariant& v) {
  constexpr Oid kInt8 = 20, kFloat8 = 701;
  ServerParam p;
  if (!v.isValid()) {
    p.null = true;
    return p;
  }
  switch (v.metaType().id()) {
    case QMetaType::Bool:
      p.text = v.toBool() ? "1" : "0";
      p.type = kInt8;
      break;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
      p.text = QByteArray::number(v.toLongLong());
      p.type = kInt8;
      break;
    case QMetaType::Double:
    case QMetaType::Float:
      p.text = QByteArray::number(v.toDouble(), 'g', 17);
      p.type = kFloat8;
      break;
    case QMetaType::QDate: p.text = v.toDate().toString(Qt::ISODate).toUtf8(); break;
    default: p.text = v.toString().toUtf8();
  }
  return p;
}

// A statement as libpq takes it: "$n" placeholders, each value as its text and type.
struct ServerStatement {
  ServerStatement(const QString& sql, const QVariantList& binds)
      : text(binds.isEmpty() ? sql.toUtf8() : numberedPlaceholders(sql)) {
    params.reserve(binds.size());
    for (const QVariant& v : binds) params.push_back(serverParam(v));
    for (const ServerParam& p : params) {
      values.push_back(p.null ? nullptr : p.text.constData());
      types.push_back(p.type);
    }
  }
  int send(PGconn* conn) const {
    return PQsendQueryParams(conn, text.constData(), static_cast<int>(params.size()), types.data(), values.data(),
                             nullptr, nullptr, 0);
  }
  QByteArray text;
  std::vector<ServerParam> params;
  std::vector<const char*> values;
  std::vector<Oid> types;
};

}  // namespace

bool Database::serverLost(PGconn* conn, const QString& sql) {
  noteFailure(QString::fromUtf8(PQerrorMessage(conn)), sql);
  lastFailure_ = Failure::ConnectionLost;
  if (!broken_) qWarning("database: the connection to the server was lost (%s)", qPrintable(lastError_));
  broken_ = true;
  return false;
}

bool Database::execWatched(const QString& sql, const QVariantList& binds) {
  PGconn* conn = serverHandle(connection());
  // The driver's own query still under way: that statement runs as it always does.
  if (!conn || PQtransactionStatus(conn) == PQTRANS_ACTIVE) {
    const CleanUp plain(*this);
    return execServer(sql, binds, nullptr);
  }
  const ServerStatement st(sql, binds);
  auto lost = [&] { return serverLost(conn, sql); };
  // Without values as Qt sends it (several statements in one text are allowed then).
  const int sent = binds.isEmpty() ? PQsendQuery(conn, st.text.constData()) : st.send(conn);
  if (!sent)
    return PQstatus(conn) == CONNECTION_BAD ? lost()
                                            : (noteFailure(QString::fromUtf8(PQerrorMessage(conn)), sql), false);
  bool cancelSent = false;
  for (;;) {
    if (!PQconsumeInput(conn)) return lost();
    if (!PQisBusy(conn)) break;
    // The answer is not there yet: the window is kept alive, and a stop asks the server to cancel.
    if (!keepWatch() && !cancelSent) {
      cancelSent = true;
      if (PGcancel* c = PQgetCancel(conn)) {
        char why[256];
        if (!PQcancel(c, why, sizeof why)) qWarning("database: the cancel request failed (%s)", why);
        PQfreeCancel(c);
      }
    }
    pollfd fd{PQsocket(conn), POLLIN, 0};
    ::poll(&fd, 1, kServerWaitMs);
  }
  bool ok = true;
  while (PGresult* r = PQgetResult(conn)) {
    const ExecStatusType status = PQresultStatus(r);
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) {
      lastRowsAffected_ = QByteArray(PQcmdTuples(r)).toInt();
    } else if (ok) {
      ok = false;
      lastError_ = QString::fromUtf8(PQresultErrorMessage(r)).trimmed() + QStringLiteral(" [") + sql + QLatin1Char(']');
      lastFailure_ = serverFailure(QString::fromLatin1(PQresultErrorField(r, PG_DIAG_SQLSTATE)));
      noteIfStopped();
    }
    PQclear(r);
  }
  if (PQstatus(conn) == CONNECTION_BAD) return lost();
  return ok;
}

bool Database::selectEachServer(PGconn* conn, const QString& sql, const QVariantList& binds,
                                const std::function<bool(const StoredRow&)>& row, const std::function<bool()>& goOn,
                                bool* handed) {
  const ServerStatement st(sql, binds);
  auto lost = [&] { return serverLost(conn, sql); };
  if (!st.send(conn))
    return PQstatus(conn) == CONNECTION_BAD ? lost()
                                            : (noteFailure(QString::fromUtf8(PQerrorMessage(conn)), sql), false);
  // Row by row as the server sends them: neither libpq nor we keep the whole answer.
  PQsetSingleRowMode(conn);
  bool cancelSent = false;
  auto cancel = [&] {
    if (cancelSent) return;
    cancelSent = true;
    if (PGcancel* c = PQgetCancel(conn)) {
      char why[256];
      if (!PQcancel(c, why, sizeof why)) qWarning("database: the cancel request failed (%s)", why);
      PQfreeCancel(c);
    }
  };
  ServerRow current;
  bool ok = true;
  bool reading = true;  // false once the caller had enough or the work was stopped: the rest is drained
  QString failure;
  for (;;) {
    // Waiting for the server keeps the window alive, and a stop asks the server to cancel.
    while (PQisBusy(conn)) {
      if (!PQconsumeInput(conn)) return lost();
      if (!PQisBusy(conn)) break;
      if (reading && !keepWatch()) {
        reading = false;
        ok = false;
        failure = QString::fromUtf8(kStoppedText) + QStringLiteral(" [") + sql + QLatin1Char(']');
        lastFailure_ = Failure::Cancelled;
        cancel();
      }
      pollfd fd{PQsocket(conn), POLLIN, 0};
      ::poll(&fd, 1, kServerWaitMs);
    }
    PGresult* r = PQgetResult(conn);
    if (!r) break;
    const ExecStatusType status = PQresultStatus(r);
    if (status == PGRES_SINGLE_TUPLE) {
      if (reading) {
        current.next(r);
        *handed = true;
        if (!row(current)) {
          // The caller had enough: the rest is drained, not cancelled (a cancel would end the
          // transaction it may be in).
          reading = false;
          ok = false;
        } else if (!goOn()) {
          reading = false;
          ok = false;
          failure = lastError_;
          cancel();
        }
      }
    } else if (status != PGRES_TUPLES_OK && reading) {
      reading = false;
      ok = false;
      failure = QString::fromUtf8(PQresultErrorMessage(r)).trimmed() + QStringLiteral(" [") + sql + QLatin1Char(']');
      lastFailure_ = serverFailure(QString::fromLatin1(PQresultErrorField(r, PG_DIAG_SQLSTATE)));
    }
    PQclear(r);
  }
  if (PQstatus(conn) == CONNECTION_BAD) return lost();
  if (!failure.isEmpty()) {
    lastError_ = failure;
    noteIfStopped();
  }
  return ok;
}

ProgressScope::ProgressScope(Database& db, Progress* progress) : db_(db), previous_(db.progress_) {
  if (!progress) return;
  db_.progress_ = progress;
  if (db_.handle_) sqlite3_progress_handler(db_.handle_, kWatchSteps, &Database::sqliteWatch, &db_);
}

ProgressScope::~ProgressScope() {
  if (db_.progress_ == previous_) return;
  db_.progress_ = previous_;
  if (db_.handle_ && !previous_) sqlite3_progress_handler(db_.handle_, 0, nullptr, nullptr);
}

}  // namespace sp::db
