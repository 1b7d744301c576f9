/*
 * Picks the backends for a run and gives each TestDatabase its own storage: a temporary folder for
 * SQLite, a schema prefix for PostgreSQL. The constructor only fills in settings; connect() opens
 * a database from them, so connections of one object meet in the same data. The destructor removes
 * PostgreSQL schemas over a connection of its own.
 */
#include "support/testdb.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <QAtomicInt>
#include <QCoreApplication>
#include <QProcessEnvironment>
#include <QRegularExpression>

namespace sp::test {
namespace {

// Atomic so that objects made on different threads still draw different numbers; relaxed order is
// enough, as only uniqueness counts.
QAtomicInt g_serial;

db::ConnectionSettings pgBase() {
  db::ConnectionSettings s;
  s.backend = db::Backend::PostgreSQL;
  const QString conn = QProcessEnvironment::systemEnvironment().value(QStringLiteral("STOREPOS_TEST_PG"));
  for (const QString& part : conn.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
    // Splits at the first '=' only: "password=a=b" gives the key password and the value a=b.
    // Spaces part the entries, so no value can hold one.
    const QString k = part.section(QLatin1Char('='), 0, 0), v = part.section(QLatin1Char('='), 1);
    if (k == QLatin1String("host")) s.host = v;
    else if (k == QLatin1String("port")) s.port = v.toInt();
    else if (k == QLatin1String("dbname")) s.dbName = v;
    else if (k == QLatin1String("user")) s.user = v;
    else if (k == QLatin1String("password")) s.password = v;
  }
  return s;
}

}  // namespace

bool postgresAvailable() { return !qEnvironmentVariableIsEmpty("STOREPOS_TEST_PG"); }

// Case is ignored, so "TRUE" counts, but "1" does not.
bool postgresRequired() { return qEnvironmentVariable("CI").compare(QLatin1String("true"), Qt::CaseInsensitive) == 0; }

std::vector<Backend> backends() {
  std::vector<Backend> out{Backend::SQLite};
  // Under CI the PostgreSQL cases always run, so that a missing server fails them instead of hiding them.
  if (postgresAvailable() || postgresRequired()) out.push_back(Backend::PostgreSQL);
  return out;
}

namespace {
const char kNoServer[] = "CI=true but STOREPOS_TEST_PG is not set: no PostgreSQL test server was started";
}  // namespace

const char* backendName(Backend b) { return b == Backend::SQLite ? "SQLite" : "PostgreSQL"; }

TestDatabase::TestDatabase(Backend b) : backend_(b) {
  if (b == Backend::SQLite) {
    dir_ = std::make_unique<QTemporaryDir>();
    settings_.backend = db::Backend::SQLite;
    settings_.dataDir = dir_->path();
  } else {
    // ADD_FAILURE records the failure without leaving the constructor, so connect() and the
    // destructor check for the server again.
    if (!postgresAvailable()) ADD_FAILURE() << kNoServer;
    settings_ = pgBase();
    // A database of schemas per test: names carry the process and a serial.
    settings_.schemaPrefix = QStringLiteral("t%1_%2_").arg(::getpid()).arg(g_serial.fetchAndAddRelaxed(1));
  }
  settings_.busyTimeoutMs = 300;
}

TestDatabase::~TestDatabase() {
  // SQLite needs no step here: dir_ deletes its folder when it is destroyed.
  if (backend_ == Backend::PostgreSQL && postgresAvailable()) {
    QString err;
    auto db = db::Database::open(settings_, &err);
    if (db)
      for (const QString& d : settings_.databases)
        db->exec(QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(db::Database::quote(db->schemaOf(d))));
  }
}

std::unique_ptr<db::Database> TestDatabase::connect(QString* error) const {
  if (backend_ == Backend::PostgreSQL && !postgresAvailable()) {
    if (error) *error = QString::fromLatin1(kNoServer);
    return nullptr;
  }
  QString err;
  auto db = db::Database::open(settings_, &err);
  if (error) *error = err;
  return db;
}

}  // namespace sp::test
