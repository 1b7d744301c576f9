#pragma once
// The faults of the disk under an SQLite store, made on purpose and undone: a data folder that
// takes no writing, and a database that cannot grow (as on a full disk). Both work for an
// ordinary user and for root (whom file modes do not stop) alike.
#include <gtest/gtest.h>

#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <functional>

#include "platform/db/cursor.h"
#include "platform/db/database.h"

namespace sp::test {

// The folder takes no writing while this lives: its mode for an ordinary user, and for root the
// file checks of this thread made as an ordinary user's (the open files stay writable, as they
// do when a folder is made read-only under a running program).
class UnwritableFolder {
 public:
  explicit UnwritableFolder(const QString& folder) : folder_(QFile::encodeName(folder)) {
    struct stat st {};
    if (::stat(folder_.constData(), &st) == 0) mode_ = st.st_mode & 07777;
    ::chmod(folder_.constData(), 0555);
    if (::geteuid() == 0) ::setfsuid(65534);
  }
  ~UnwritableFolder() {
    if (::geteuid() == 0) ::setfsuid(0);
    ::chmod(folder_.constData(), mode_);
  }
  UnwritableFolder(const UnwritableFolder&) = delete;
  UnwritableFolder& operator=(const UnwritableFolder&) = delete;

 private:
  QByteArray folder_;
  mode_t mode_ = 0700;
};

// The main file may grow no further, and rows are added to `table` by `fill` until one does not
// fit: the next row of that size (or a bigger one) finds the disk full.
inline void fillUntilFull(db::Database& db, const char* table, const std::function<void(db::Cursor&)>& fill) {
  // The filling needs no flush to the disk at each row.
  db.exec(QStringLiteral("PRAGMA main.synchronous = OFF"));
  struct Flushed {
    db::Database& db;
    ~Flushed() { db.exec(QStringLiteral("PRAGMA main.synchronous = FULL")); }
  } flushed{db};
  // No free pages left over from the building, which rows would take first.
  ASSERT_TRUE(db.exec(QStringLiteral("VACUUM main"))) << db.lastError().toStdString();
  const QString pages = db.scalar(QStringLiteral("PRAGMA main.page_count")).toString();
  ASSERT_TRUE(db.exec(QStringLiteral("PRAGMA main.max_page_count = ") + pages)) << db.lastError().toStdString();
  QString err;
  auto rows = db::Cursor::openTable(db, QLatin1String(table), db::Buffering::Table, &err, QStringLiteral("1 = 0"));
  ASSERT_TRUE(rows) << err.toStdString();
  for (int i = 0; i < 100000; ++i) {
    rows->append();
    fill(*rows);
    if (!rows->save(true, &err)) {
      ASSERT_EQ(db.lastFailure(), db::Failure::DiskFull) << err.toStdString();
      return;
    }
  }
  FAIL() << "the database never filled";
}
// The database may grow again.
inline void unlimitGrowth(db::Database& db) { db.exec(QStringLiteral("PRAGMA main.max_page_count = 1073741823")); }

}  // namespace sp::test
