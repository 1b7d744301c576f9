#pragma once
// Test databases on both backends. SQLite in a fresh temporary folder; PostgreSQL on the server that
// the test command starts (STOREPOS_TEST_PG="host=... port=... dbname=... user=..."), each test in a
// schema set of its own so that tests never see each other's rows.
#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <ostream>
#include <vector>

#include "platform/db/database.h"

namespace sp::test {

enum class Backend { SQLite, PostgreSQL };

// The backends to run on: SQLite always, PostgreSQL when the test server is configured or when
// CI=true (there a case without the server fails, never skips).
std::vector<Backend> backends();
const char* backendName(Backend b);
bool postgresAvailable();
bool postgresRequired();  // CI=true

// A fresh, empty set of databases. Connections opened with connect() share it (two workstations).
class TestDatabase {
 public:
  explicit TestDatabase(Backend b);
  ~TestDatabase();
  std::unique_ptr<db::Database> connect(QString* error = nullptr) const;
  db::ConnectionSettings settings() const { return settings_; }
  // How long a connection made after this waits for a lock (300 ms unless set: the lock tests
  // wait quickly; workstations racing under a loaded machine wait as the program does).
  void setBusyTimeout(int ms) { settings_.busyTimeoutMs = ms; }
  Backend backend() const { return backend_; }

 private:
  Backend backend_;
  std::unique_ptr<QTemporaryDir> dir_;
  db::ConnectionSettings settings_;
};

}  // namespace sp::test

// Readable QString values in test failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
