#include "platform/db/database.h"

#include <fcntl.h>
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
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>
#include <QSysInfo>
#include <QThread>
#include <QUrl>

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

}  // namespace

Database::Database(const ConnectionSettings& s) : settings_(s) {
  if (settings_.workstation.isEmpty())
    settings_.workstation = QSysInfo::machineHostName() + QLatin1Char(':') + QString::number(::getpid());
  connName_ = QStringLiteral("spdb_%1").arg(g_connectionSerial.fetchAndAddRelaxed(1));
}

Database::~Database() {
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
    if (error) *error = err;
    return nullptr;
  }
  return db;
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
      if (!openingStep(QStringLiteral("PRAGMA %1.journal_mode=DELETE").arg(s)) ||
          !openingStep(QStringLiteral("PRAGMA %1.synchronous=FULL").arg(s))) {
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
    if (!settings_.options.isEmpty()) c.setConnectOptions(settings_.options);
    if (!c.open()) {
      *error = c.lastError().text();
      return false;
    }
    exec(QStringLiteral("SET client_min_messages = warning"));
    for (const QString& name : settings_.databases)
      if (isLinked(name) && !checkLinked(name, error)) return false;
    QStringList claimed;
    for (const QString& name : settings_.databases) {
      const QString schema = schemaOf(name);
      if (claimed.contains(schema)) continue;
      if (scalar(QStringLiteral("SELECT pg_try_advisory_lock_shared(?)"), {presenceKey(schema)}).toBool() != true) {
        *error = QStringLiteral("資料維護中,請稍後再進入本系統");
        if (isLinked(name)) *error += QStringLiteral("(連結資料結構 %1)").arg(schema);
        return false;
      }
      claimed << schema;
    }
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
      lastError_ = q->lastError().text() + QStringLiteral(" [") + sql + QLatin1Char(']');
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
        lastError_ = QString::fromUtf8(sqlite3_errmsg(handle_)) + QStringLiteral(" [") + sql + QLatin1Char(']');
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
    if (!ok) lastError_ = QString::fromUtf8(sqlite3_errmsg(handle_)) + QStringLiteral(" [") + sql + QLatin1Char(']');
    sqlite3_reset(st);
    return ok;
  }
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
      lastError_ = q->lastError().text() + QStringLiteral(" [") + sql + QLatin1Char(']');
    }
    q->finish();
    return ok;
  }
  QSqlQuery q;
  if (!exec(sql, binds, &q)) return false;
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
    kindType_ = sqlite3_column_type(st_, c);
    switch (kindType_) {
      case SQLITE_NULL: return Kind::Null;
      case SQLITE_INTEGER: return Kind::Integer;
      case SQLITE_FLOAT: return Kind::Real;
      default: return Kind::Text;
    }
  }
  qint64 integer(int c) const override {
    const int type = c == kindColumn_ ? kindType_ : sqlite3_column_type(st_, c);
    return type == SQLITE_FLOAT ? qRound64(sqlite3_column_double(st_, c)) : sqlite3_column_int64(st_, c);
  }
  // Before each row: the kept kind is of the row before.
  void next() { kindColumn_ = -1; }
  double real(int c) const override { return sqlite3_column_double(st_, c); }
  qsizetype appendText(int c, std::vector<char16_t>& out) const override {
    const unsigned char* t = sqlite3_column_text(st_, c);
    return t ? appendUtf8(t, sqlite3_column_bytes(st_, c), out) : 0;
  }

 private:
  sqlite3_stmt* st_;
  int n_;
  mutable int kindColumn_ = -1;
  mutable int kindType_ = SQLITE_NULL;
};

// A row of Qt's driver (PostgreSQL).
class QueryRow : public StoredRow {
 public:
  explicit QueryRow(const QSqlQuery& q) : q_(q), n_(q.record().count()) {}
  void next() {
    values_.clear();
    for (int i = 0; i < n_; ++i) values_.append(q_.value(i));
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
    const QString t = values_[c].toString();
    out.insert(out.end(), t.utf16(), t.utf16() + t.size());
    return t.size();
  }

 private:
  const QSqlQuery& q_;
  int n_;
  QVariantList values_;
};

}  // namespace

bool Database::selectEach(const QString& sql, const QVariantList& binds,
                          const std::function<bool(const StoredRow&)>& row) {
  if (handle_) {
    sqlite3_stmt* st = prepareRaw(sql, binds);
    if (!st) return false;
    SqliteRow r(st);
    int rc;
    bool stopped = false;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
      r.next();
      if (!row(r)) {
        stopped = true;
        break;
      }
    }
    const bool ok = stopped || rc == SQLITE_DONE;
    if (!ok) lastError_ = QString::fromUtf8(sqlite3_errmsg(handle_)) + QStringLiteral(" [") + sql + QLatin1Char(']');
    sqlite3_reset(st);
    return ok && !stopped;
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
    if (!row(r)) return false;
  }
  if (q.lastError().isValid()) {
    lastError_ = q.lastError().text() + QStringLiteral(" [") + sql + QLatin1Char(']');
    return false;
  }
  return true;
}

bool Database::execRaw(const QString& sql, const QVariantList& binds, QVariant* first) {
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
  if (!ok) lastError_ = QString::fromUtf8(sqlite3_errmsg(handle_)) + QStringLiteral(" [") + sql + QLatin1Char(']');
  sqlite3_reset(st);
  if (ok) {
    lastRowsAffected_ = sqlite3_changes(handle_);
    lastInsertRowid_ = sqlite3_last_insert_rowid(handle_);
  }
  return ok;
}

bool Database::exec(const QString& sql, const QVariantList& binds, QSqlQuery* result) {
  if (!result && handle_) return execRaw(sql, binds);
  if (!result && !binds.isEmpty()) {  // PostgreSQL writes: prepared once, reused
    QSqlQuery* q = preparedQuery(sql);
    if (!q) return false;
    for (int i = 0; i < binds.size(); ++i) q->bindValue(i, binds[i]);
    const bool ok = q->exec();
    if (ok) lastRowsAffected_ = q->numRowsAffected();
    else lastError_ = q->lastError().text() + QStringLiteral(" [") + sql + QLatin1Char(']');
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
    lastError_ = q.lastError().text() + QStringLiteral(" [") + sql + QLatin1Char(']');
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

bool Database::createTable(const TableDef& def) {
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
  return createIndexes(def);
}

bool Database::createIndexes(const TableDef& def) {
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
      createPieceIndex(def, index);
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
  createStrayCodes(def);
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
  const QString field = quote(index.fields.value(0));
  const QString idx = def.name.toLower() + QLatin1Char('_') + index.name;
  // Made apart from the table's own indexes: a failure is no failure of the build.
  const bool nested = inTransaction_;
  if (nested && !savepoint(QStringLiteral("pieces"))) return;
  bool ok = true;
  if (isSqlite()) {
    // The pieces of one text: every character and every pair of neighbours, trailing blanks
    // not counted. SQLite allows no WITH in a trigger: the positions come from a list.
    const FieldDef* fd = def.field(index.fields.value(0));
    QStringList positions;
    for (int k = 1; k <= std::max(1, fd ? fd->width : 254); ++k) positions << QStringLiteral("(%1)").arg(k);
    auto pieces = [&](const QString& text) {
      return QStringLiteral(
                 "SELECT DISTINCT substr(rtrim(%1), k.column1, w.column1) AS p FROM (VALUES %2) AS k, "
                 "(VALUES (1), (2)) AS w WHERE k.column1 + w.column1 - 1 <= length(rtrim(%1))")
          .arg(text, positions.join(QStringLiteral(", ")));
    };
    const QString schema = quote(schemaOf(def.database)), table = quote(def.name.toLower()), side = quote(idx);
    const QString insert =
        QStringLiteral("INSERT OR IGNORE INTO %1 (piece, rid) SELECT x.p, new.\"_rowid\" FROM (%2) AS x;")
            .arg(side, pieces(QStringLiteral("new.") + field));
    const QString erase = QStringLiteral("DELETE FROM %1 WHERE rid = old.\"_rowid\" AND piece IN (%2);")
                              .arg(side, pieces(QStringLiteral("old.") + field));
    const QStringList steps = {
        QStringLiteral("DROP TRIGGER IF EXISTS %1.%2").arg(schema, quote(idx + QStringLiteral("_ins"))),
        QStringLiteral("DROP TRIGGER IF EXISTS %1.%2").arg(schema, quote(idx + QStringLiteral("_del"))),
        QStringLiteral("DROP TRIGGER IF EXISTS %1.%2").arg(schema, quote(idx + QStringLiteral("_upd"))),
        QStringLiteral("DROP TABLE IF EXISTS %1.%2").arg(schema, side),
        QStringLiteral("CREATE TABLE %1.%2 (piece TEXT COLLATE BINARY NOT NULL, rid INTEGER NOT NULL, "
                       "PRIMARY KEY (piece, rid)) WITHOUT ROWID")
            .arg(schema, side),
        QStringLiteral("INSERT OR IGNORE INTO %1.%2 (piece, rid) SELECT substr(rtrim(g.%3), k.column1, w.column1), "
                       "g.\"_rowid\" FROM %1.%4 AS g, (VALUES %5) AS k, (VALUES (1), (2)) AS w "
                       "WHERE k.column1 + w.column1 - 1 <= length(rtrim(g.%3))")
            .arg(schema, side, field, table, positions.join(QStringLiteral(", "))),
        QStringLiteral("CREATE TRIGGER %1.%2 AFTER INSERT ON %3 BEGIN %4 END")
            .arg(schema, quote(idx + QStringLiteral("_ins")), table, insert),
        QStringLiteral("CREATE TRIGGER %1.%2 AFTER DELETE ON %3 BEGIN %4 END")
            .arg(schema, quote(idx + QStringLiteral("_del")), table, erase),
        QStringLiteral("CREATE TRIGGER %1.%2 AFTER UPDATE OF %3, \"_rowid\" ON %4 BEGIN %5 %6 END")
            .arg(schema, quote(idx + QStringLiteral("_upd")), field, table, erase, insert),
    };
    for (const QString& sql : steps)
      if (ok && !exec(sql)) ok = false;
  } else {
    // An array of the pieces, which a GIN index over it finds by containment; IMMUTABLE, as the
    // index needs, and plpgsql, so that the planner never inlines it and always matches the index.
    // In the table's own schema, where the store's user makes its tables.
    const QString fn = quote(schemaOf(def.database)) + QStringLiteral(".sp_pieces");
    ok = exec(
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
    ok = ok &&
         exec(QStringLiteral("CREATE INDEX %1 ON %2 USING gin (%3(%4))").arg(quote(idx), qualified(def), fn, field));
  }
  if (!ok) qInfo("%s: searched without a piece index (%s)", qPrintable(idx), qPrintable(lastError_));
  if (nested) {
    if (ok) releaseSavepoint(QStringLiteral("pieces"));
    else rollbackToSavepoint(QStringLiteral("pieces"));
  }
  lastError_.clear();
}

QList<std::pair<const TableDef*, const StrayCodes*>> Database::strayPairs(const TableDef& def) const {
  QList<std::pair<const TableDef*, const StrayCodes*>> out;
  if (def.database.compare(QLatin1String("TEMP"), Qt::CaseInsensitive) == 0 || isLinked(def.database)) return out;
  for (const StrayCodes& s : def.strayCodes) out.append({&def, &s});
  for (const TableDef* t : Registry::instance().tables(def.database))
    if (t->name != def.name)
      for (const StrayCodes& s : t->strayCodes)
        if (s.master == def.name) out.append({t, &s});
  return out;
}

void Database::createStrayCodes(const TableDef& def) {
  for (const auto& [rows, s] : strayPairs(def)) {
    // Made apart from the table's own indexes: a failure is no failure of the build.
    const bool nested = inTransaction_;
    if (nested && !savepoint(QStringLiteral("strays"))) continue;
    const bool ok = makeStrayCodes(*rows, *s);
    if (!ok) qInfo("%s: stray codes found without a side table (%s)", qPrintable(s->table), qPrintable(lastError_));
    if (nested) {
      if (ok) releaseSavepoint(QStringLiteral("strays"));
      else rollbackToSavepoint(QStringLiteral("strays"));
    }
    if (!ok) dropStrayCodes(*rows, *s);
  }
  lastError_.clear();
}

void Database::dropStrayCodes(const TableDef& rows, const StrayCodes& s) {
  const QString schema = quote(schemaOf(rows.database));
  if (isSqlite()) {
    // The triggers on the other table name the side table: they go too.
    for (const char* t : {"_ins", "_del", "_upd", "_mins", "_mdel", "_mupd", "_mold"})
      exec(QStringLiteral("DROP TRIGGER IF EXISTS %1.%2").arg(schema, quote(s.table + QLatin1String(t))));
  } else {
    // The functions' triggers go with them.
    for (const char* fn : {"_rows", "_master"})
      exec(QStringLiteral("DROP FUNCTION IF EXISTS %1.%2() CASCADE").arg(schema, quote(s.table + QLatin1String(fn))));
  }
  exec(QStringLiteral("DROP TABLE IF EXISTS %1.%2").arg(schema, quote(s.table)));
}

bool Database::makeStrayCodes(const TableDef& rows, const StrayCodes& s) {
  dropStrayCodes(rows, s);
  // Triggers of an SQLite file name tables of that file only: the master is of the rows' database.
  const TableDef* master = Registry::instance().table(s.master, rows.database);
  Q_ASSERT_X(master || !Registry::instance().table(s.master), "Database::createStrayCodes", qPrintable(s.table));
  if (!master || !tableExists(rows.database, rows.name) || !tableExists(master->database, master->name)) return true;
  const QString schema = quote(schemaOf(rows.database)), side = quote(s.table);
  const QString rt = quote(rows.name.toLower()), mt = quote(master->name.toLower());
  const QString f = quote(s.field), mf = quote(s.masterField);
  QStringList steps;
  if (isSqlite()) {
    // The text columns' own collation (Big5, trailing blanks ignored) makes a code one row however
    // its rows spell it, as the master's lookup and the rows' index compare it. A trigger's
    // statements name their tables bare: those of its own file.
    steps << QStringLiteral(
                 "CREATE TABLE %1.%2 (c TEXT COLLATE BIG5 NOT NULL PRIMARY KEY, n INTEGER NOT NULL) "
                 "WITHOUT ROWID")
                 .arg(schema, side);
    const QString held = QStringLiteral("EXISTS (SELECT 1 FROM %1 x WHERE x.%2 = %3)");
    const QString newHeld = held.arg(mt, mf, QStringLiteral("new.") + f);
    const QString add = QStringLiteral(
                            "INSERT INTO %1 (c, n) SELECT new.%2, 1 WHERE new.%2 IS NOT NULL AND NOT %3 "
                            "ON CONFLICT (c) DO UPDATE SET n = n + 1;")
                            .arg(side, f, newHeld);
    const QString take =
        QStringLiteral("UPDATE %1 SET n = n - 1 WHERE c = old.%2; DELETE FROM %1 WHERE c = old.%2 AND n <= 0;")
            .arg(side, f);
    // A master row gone whose code no other row holds: its code, with its rows' count.
    const QString oldGone =
        QStringLiteral("old.%1 IS NOT NULL AND NOT %2").arg(mf, held.arg(mt, mf, QStringLiteral("old.") + mf));
    const QString putBack =
        QStringLiteral(
            "INSERT OR REPLACE INTO %1 (c, n) SELECT old.%2, k FROM (SELECT COUNT(*) AS k FROM %3 o "
            "WHERE o.%4 = old.%2) WHERE k > 0;")
            .arg(side, mf, rt, f);
    auto trigger = [&](const char* suffix, const QString& event, const QString& table, const QString& when,
                       const QString& body) {
      return QStringLiteral("CREATE TRIGGER %1.%2 AFTER %3 ON %4 WHEN %5 BEGIN %6 END")
          .arg(schema, quote(s.table + QLatin1String(suffix)), event, table, when, body);
    };
    steps << trigger("_ins", QStringLiteral("INSERT"), rt,
                     QStringLiteral("new.%1 IS NOT NULL AND NOT %2").arg(f, newHeld),
                     QStringLiteral("INSERT INTO %1 (c, n) VALUES (new.%2, 1) ON CONFLICT (c) DO UPDATE SET n = n + 1;")
                         .arg(side, f))
          << trigger("_del", QStringLiteral("DELETE"), rt,
                     QStringLiteral("EXISTS (SELECT 1 FROM %1 WHERE c = old.%2)").arg(side, f), take)
          << trigger("_upd", QStringLiteral("UPDATE OF %1").arg(f), rt, QStringLiteral("old.%1 IS NOT new.%1").arg(f),
                     take + QLatin1Char(' ') + add)
          << trigger("_mins", QStringLiteral("INSERT"), mt, QStringLiteral("new.%1 IS NOT NULL").arg(mf),
                     QStringLiteral("DELETE FROM %1 WHERE c = new.%2;").arg(side, mf))
          << trigger("_mdel", QStringLiteral("DELETE"), mt, oldGone, putBack)
          << trigger("_mupd", QStringLiteral("UPDATE OF %1").arg(mf), mt,
                     QStringLiteral("old.%1 IS NOT new.%1").arg(mf),
                     QStringLiteral("DELETE FROM %1 WHERE c = new.%2;").arg(side, mf))
          << trigger("_mold", QStringLiteral("UPDATE OF %1").arg(mf), mt,
                     QStringLiteral("old.%1 IS NOT new.%1 AND ").arg(mf) + oldGone, putBack);
  } else {
    // The very text, as the master's lookup compares it; read in Big5 order along an index.
    const QString sideTable = schema + QLatin1Char('.') + side, rowsTable = schema + QLatin1Char('.') + rt,
                  masterTable = schema + QLatin1Char('.') + mt;
    steps << QStringLiteral("CREATE TABLE %1 (c TEXT COLLATE \"C\" NOT NULL PRIMARY KEY, n BIGINT NOT NULL)")
                 .arg(sideTable)
          << QStringLiteral("CREATE INDEX %1 ON %2 (%3)")
                 .arg(quote(s.table + QStringLiteral("_big5")), sideTable, big5Order(QStringLiteral("c")));
    // Which code comes and which goes, by the kind of change. The master row a new code is found
    // in is held (FOR KEY SHARE) until the row's transaction ends: another workstation removing
    // it meanwhile waits, and then counts this row in.
    const QString which = QStringLiteral(
        "IF TG_OP = 'INSERT' THEN fresh := NEW.%1; "
        "ELSIF TG_OP = 'DELETE' THEN gone := OLD.%1; "
        "ELSIF OLD.%1 IS DISTINCT FROM NEW.%1 THEN gone := OLD.%1; fresh := NEW.%1; END IF; ");
    const QString rowsFn = schema + QLatin1Char('.') + quote(s.table + QStringLiteral("_rows")),
                  masterFn = schema + QLatin1Char('.') + quote(s.table + QStringLiteral("_master"));
    steps << QStringLiteral(
                 "CREATE OR REPLACE FUNCTION %1() RETURNS trigger LANGUAGE plpgsql AS $f$ "
                 "DECLARE gone text; fresh text; "
                 "BEGIN %2"
                 "  IF gone IS NOT NULL THEN "
                 "    UPDATE %3 SET n = n - 1 WHERE c = gone; "
                 "    IF FOUND THEN DELETE FROM %3 WHERE c = gone AND n <= 0; END IF; "
                 "  END IF; "
                 "  IF fresh IS NOT NULL THEN "
                 "    PERFORM 1 FROM %4 x WHERE x.%5 = fresh LIMIT 1 FOR KEY SHARE; "
                 "    IF NOT FOUND THEN "
                 "      INSERT INTO %3 AS s (c, n) VALUES (fresh, 1) ON CONFLICT (c) DO UPDATE SET n = s.n + 1; "
                 "    END IF; "
                 "  END IF; "
                 "  RETURN NULL; "
                 "END $f$")
                 .arg(rowsFn, which.arg(f), sideTable, masterTable, mf)
          << QStringLiteral(
                 "CREATE OR REPLACE FUNCTION %1() RETURNS trigger LANGUAGE plpgsql AS $f$ "
                 "DECLARE gone text; fresh text; k bigint; "
                 "BEGIN %2"
                 "  IF fresh IS NOT NULL THEN DELETE FROM %3 WHERE c = fresh; END IF; "
                 "  IF gone IS NOT NULL AND NOT EXISTS (SELECT 1 FROM %4 x WHERE x.%5 = gone) THEN "
                 "    SELECT COUNT(*) INTO k FROM %6 o WHERE %7 = %8 AND o.%9 = gone; "
                 "    IF k > 0 THEN "
                 "      INSERT INTO %3 AS s (c, n) VALUES (gone, k) ON CONFLICT (c) DO UPDATE SET n = EXCLUDED.n; "
                 "    END IF; "
                 "  END IF; "
                 "  RETURN NULL; "
                 "END $f$")
                 .arg(masterFn, which.arg(mf), sideTable, masterTable, mf, rowsTable,
                      big5Order(QStringLiteral("o.") + f), big5Order(QStringLiteral("gone")), f)
          // A table moved in from another schema brings its triggers along (a structure update).
          << QStringLiteral("DROP TRIGGER IF EXISTS %1 ON %2").arg(quote(s.table + QStringLiteral("_rows")), rowsTable)
          << QStringLiteral("DROP TRIGGER IF EXISTS %1 ON %2")
                 .arg(quote(s.table + QStringLiteral("_master")), masterTable)
          << QStringLiteral(
                 "CREATE TRIGGER %1 AFTER INSERT OR DELETE OR UPDATE OF %2 ON %3 FOR EACH ROW "
                 "EXECUTE PROCEDURE %4()")
                 .arg(quote(s.table + QStringLiteral("_rows")), f, rowsTable, rowsFn)
          << QStringLiteral(
                 "CREATE TRIGGER %1 AFTER INSERT OR DELETE OR UPDATE OF %2 ON %3 FOR EACH ROW "
                 "EXECUTE PROCEDURE %4()")
                 .arg(quote(s.table + QStringLiteral("_master")), mf, masterTable, masterFn);
  }
  // Filled before its triggers are made: it is made where no one else writes (a build, a re-index).
  steps.insert(
      isSqlite() ? 1 : 2,
      QStringLiteral("INSERT INTO %1.%2 (c, n) SELECT g.c, g.n FROM (SELECT o.%3 AS c, COUNT(*) AS n FROM %1.%4 o "
                     "WHERE o.%3 IS NOT NULL GROUP BY o.%3) g "
                     "WHERE NOT EXISTS (SELECT 1 FROM %1.%5 x WHERE x.%6 = g.c)")
          .arg(schema, side, f, rt, mt, mf));
  for (const QString& sql : steps)
    if (!exec(sql)) return false;
  return true;
}

bool Database::rebuildIndexes(const TableDef& def) { return dropIndexes(def) && createIndexes(def); }

bool Database::dropIndexes(const TableDef& def) {
  clearStatements();
  const QString schema = schemaOf(def.database);
  for (const auto& [rows, s] : strayPairs(def)) dropStrayCodes(*rows, *s);
  if (isSqlite())
    for (const IndexDef& index : def.indexes)
      if (index.pieces) {
        const QString idx = def.name.toLower() + QLatin1Char('_') + index.name;
        for (const char* t : {"_ins", "_del", "_upd"})
          if (!exec(QStringLiteral("DROP TRIGGER IF EXISTS %1.%2").arg(quote(schema), quote(idx + QLatin1String(t)))))
            return false;
      }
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
  clearStatements();
  // A side table of stray codes goes with either of its tables, and the other's triggers with it.
  if (const TableDef* def = tableDef(table, database))
    for (const auto& [rows, s] : strayPairs(*def)) dropStrayCodes(*rows, *s);
  if (const TableDef* def = isSqlite() ? tableDef(table, database) : nullptr)
    for (const IndexDef& index : def->indexes)
      if (index.pieces)
        exec(QStringLiteral("DROP TABLE IF EXISTS %1.%2")
                 .arg(quote(schemaOf(database)), quote(def->name.toLower() + QLatin1Char('_') + index.name)));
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
  if (!exec(QStringLiteral("COMMIT"))) return false;
  inTransaction_ = false;
  return true;
}

bool Database::rollback() {
  if (!inTransaction_) return false;
  const bool ok = exec(QStringLiteral("ROLLBACK"));
  inTransaction_ = false;
  return ok;
}

bool Database::savepoint(const QString& name) { return exec(QStringLiteral("SAVEPOINT %1").arg(quote(name))); }
bool Database::releaseSavepoint(const QString& name) {
  return exec(QStringLiteral("RELEASE SAVEPOINT %1").arg(quote(name)));
}
bool Database::rollbackToSavepoint(const QString& name) {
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
    return false;
  }
  auto field = [&](const QString& n) -> const FieldDef* {
    const FieldDef* f = def->field(n);
    if (!f) lastError_ = QStringLiteral("no field %1.%2").arg(def->name, n);
    return f;
  };
  if (p.keys.isEmpty()) {
    lastError_ = QStringLiteral("posting without keys");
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
  QStringList cols;
  QVariantList vals;
  for (const FieldDef& f : def->fields) {
    QVariant v = blankValue(f);
    if (p.keys.contains(f.name)) v = normalize(f, p.keys.value(f.name));
    if (p.add.contains(f.name)) v = normalize(f, QVariant::fromValue(p.add.value(f.name)));
    if (p.set.contains(f.name)) v = normalize(f, p.set.value(f.name));
    if (p.setIfGreater.contains(f.name)) v = normalize(f, p.setIfGreater.value(f.name));
    if (f.nullable && !p.keys.contains(f.name) && !p.add.contains(f.name) && !p.set.contains(f.name)) continue;
    cols << quote(f.name);
    vals << toStorage(f, v);
  }
  auto again = postings_.find(shape);
  if (again != postings_.end() && !again->insert.isEmpty()) return exec(again->insert, vals);
  QStringList marks;
  for (int i = 0; i < cols.size(); ++i) marks << QStringLiteral("?");
  const QString insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                             .arg(qualified(*def), cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
  if (again != postings_.end()) again->insert = insert;
  return exec(insert, vals);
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
