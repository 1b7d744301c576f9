#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <thread>

#include "admin/databackup.h"
#include "frame/settings/settings.h"
#include "frame/startup/startup.h"
#include "platform/db/database.h"
#include "schema/builder.h"
#include "support/dbfixture.h"
#include "support/stoppingwork.h"

using sp::admin::DataBackup;
using namespace sp;

namespace {

// Two tables in two files that every commit of the writer changes together.
db::TableDef pairTable(const char* database, const char* name) {
  db::TableDef t;
  t.database = QLatin1String(database);
  t.name = QLatin1String(name);
  t.add(db::N("amt", 10)).add(db::C("memo", 200));
  return t;
}

bool writeFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray readFile(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// A settings file as the program writes it, told apart by its company title.
QByteArray settingsFile(const char* title) {
  return frame::encodeSettings({{QStringLiteral("_xtitle"), frame::StoredValue::ofText(QString::fromUtf8(title))}});
}

// Damages a database file from page 2 on, as a failing disk would, and bumps its change counter
// so that every connection reads the damage.
void damage(const QString& path) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadWrite));
  const QByteArray head = f.read(100);
  const int pageSize = (static_cast<unsigned char>(head[16]) << 8 | static_cast<unsigned char>(head[17])) == 1
                           ? 65536
                           : (static_cast<unsigned char>(head[16]) << 8 | static_cast<unsigned char>(head[17]));
  ASSERT_GT(f.size(), 3 * pageSize) << "too small to damage";
  f.seek(pageSize);
  f.write(QByteArray(2 * pageSize, '\x5a'));
  f.seek(24);
  f.write(QByteArray("\x7f\x7f\x7f\x7f", 4));
}

// Opens a copied ST with its TAX beside it: integrity of both and the writer's invariant.
struct CopyCheck {
  QString integrity;
  qlonglong a = -1, b = -1;
};
CopyCheck checkCopy(const QString& folder) {
  CopyCheck out;
  sqlite3* h = nullptr;
  if (sqlite3_open_v2(QFile::encodeName(QDir(folder).filePath("ST")).constData(), &h, SQLITE_OPEN_READONLY, nullptr) !=
      SQLITE_OK) {
    out.integrity = "cannot open";
    sqlite3_close(h);
    return out;
  }
  db::Database::addSqliteCollations(h);
  auto one = [&](const QString& sql) {
    sqlite3_stmt* st = nullptr;
    QString v;
    if (sqlite3_prepare_v2(h, sql.toUtf8().constData(), -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
      v = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    else v = QString::fromUtf8(sqlite3_errmsg(h));
    sqlite3_finalize(st);
    return v;
  };
  one(QStringLiteral("ATTACH DATABASE '%1' AS tax").arg(QDir(folder).filePath("TAX")));
  out.integrity = one("PRAGMA main.integrity_check") + "/" + one("PRAGMA tax.integrity_check");
  out.a = one("SELECT COUNT(*) FROM main.bk_a").toLongLong();
  out.b = one("SELECT COUNT(*) FROM tax.bk_b").toLongLong();
  sqlite3_close(h);
  return out;
}

class BackupTest : public test::DbFixture {
 protected:
  void SetUp() override {
    DbFixture::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(db_->createTable(pairTable("ST", "bk_a"))) << db_->lastError().toStdString();
    ASSERT_TRUE(db_->createTable(pairTable("TAX", "bk_b"))) << db_->lastError().toStdString();
    ASSERT_TRUE(writeFile(program_.filePath("sysinit.ovl"), settingsFile("of the program")));
    QDir(program_.path()).mkpath("bak");
  }
  void addPair(db::Database& d, int n) {
    ASSERT_TRUE(d.begin());
    for (int i = 0; i < n; ++i) {
      const QString memo = QString(150, QChar(u'資'));
      ASSERT_TRUE(
          d.exec(QStringLiteral("INSERT INTO %1 (amt, memo) VALUES (?, ?)").arg(d.qualified("ST", "bk_a")), {1, memo}));
      ASSERT_TRUE(d.exec(QStringLiteral("INSERT INTO %1 (amt, memo) VALUES (?, ?)").arg(d.qualified("TAX", "bk_b")),
                         {1, memo}));
    }
    ASSERT_TRUE(d.commit());
  }
  qlonglong count(db::Database& d, const char* database, const char* table) {
    return d.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(d.qualified(database, table))).toLongLong();
  }
  QString bak() const { return program_.filePath("bak"); }
  QStringList leftovers(const QString& folder) const {
    return QDir(folder).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
  }

  QTemporaryDir program_;
};

TEST_P(BackupTest, RoundTripPutsTheCopyBackAndMovesTheSettings) {
  addPair(*db_, 3);
  DataBackup backup(*db_, program_.path());
  QString err;
  ASSERT_TRUE(db_->acquireExclusive("bk_a"));  // held while the copy is made, let go since
  ASSERT_TRUE(backup.backup(bak(), true, &err)) << err.toStdString();
  db_->releaseExclusive("bk_a");
  EXPECT_TRUE(DataBackup::holdsCopy(bak()));
  EXPECT_EQ(readFile(QDir(bak()).filePath("sysinit.ovl")), settingsFile("of the program"));
  EXPECT_FALSE(QFile::exists(QDir(bak()).filePath(DataBackup::kPresenceMarker)));
  EXPECT_TRUE(leftovers(bak()).isEmpty()) << leftovers(bak()).join(',').toStdString();

  // A dated copy beside it stays through the next generation.
  QString made;
  ASSERT_TRUE(backup.backupDated(bak(), QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)), &made, &err))
      << err.toStdString();
  EXPECT_EQ(QFileInfo(made).fileName(), "20260304_050607");
  EXPECT_TRUE(DataBackup::holdsCopy(made));
  ASSERT_TRUE(writeFile(QDir(bak()).filePath("stale.txt"), "of an older generation"));
  ASSERT_TRUE(backup.backup(bak(), true, &err)) << err.toStdString();
  EXPECT_TRUE(QFileInfo(made).isDir());
  EXPECT_TRUE(DataBackup::holdsCopy(made));
  EXPECT_FALSE(QFile::exists(QDir(bak()).filePath("stale.txt")));

  // Another workstation stays connected through the restore and sees the restored rows.
  QString e2;
  auto other = tdb_->connect(&e2);
  ASSERT_TRUE(other) << e2.toStdString();
  addPair(*other, 4);
  ASSERT_TRUE(other->acquireExclusive("bk_b"));
  ASSERT_TRUE(writeFile(program_.filePath("sysinit.ovl"), settingsFile("changed since")));
  ASSERT_TRUE(writeFile(QDir(bak()).filePath("sysinit.ovl"), settingsFile("of the copy")));
  ASSERT_TRUE(backup.restore(bak(), &err)) << err.toStdString();
  EXPECT_EQ(count(*db_, "ST", "bk_a"), 3);
  EXPECT_EQ(count(*db_, "TAX", "bk_b"), 3);
  EXPECT_EQ(count(*other, "ST", "bk_a"), 3);
  EXPECT_EQ(count(*other, "TAX", "bk_b"), 3);
  addPair(*other, 1);  // the restored files take writes as before
  EXPECT_EQ(count(*db_, "TAX", "bk_b"), 4);
  EXPECT_EQ(readFile(program_.filePath("sysinit.ovl")), settingsFile("of the copy"));
  // The exclusive opens are those of now, not of the copy's day.
  EXPECT_EQ(db_->exclusiveHolder("bk_a"), "");
  EXPECT_EQ(db_->exclusiveHolder("bk_b"), other->workstation());
  if (db_->isSqlite()) {
    EXPECT_FALSE(QFile::exists(QDir(tdb_->settings().dataDir).filePath("sysinit.ovl")));
    EXPECT_TRUE(leftovers(tdb_->settings().dataDir).isEmpty());
  }

  // A copy without the settings file leaves the program's as it is.
  ASSERT_TRUE(QFile::remove(QDir(bak()).filePath("sysinit.ovl")));
  ASSERT_TRUE(backup.restore(bak(), &err)) << err.toStdString();
  EXPECT_EQ(readFile(program_.filePath("sysinit.ovl")), settingsFile("of the copy"));
}

// 取消 while a backup copies or checks leaves the previous generation as it was and no half copy
// beside it; while a restore stages or replaces, the live data as they were.
TEST_P(BackupTest, StoppedBackupOrRestoreChangesNothing) {
  addPair(*db_, 3);
  DataBackup backup(*db_, program_.path());
  QString err;
  ASSERT_TRUE(backup.backup(bak(), true, &err)) << err.toStdString();
  auto files = [this] {
    QMap<QString, QByteArray> out;
    for (const QString& f : QDir(bak()).entryList(QDir::Files | QDir::Hidden))
      out[f] = readFile(QDir(bak()).filePath(f));
    return out;
  };
  const QMap<QString, QByteArray> generation = files();
  const QStringList beside = QDir(program_.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
  addPair(*db_, 2);
  auto startsWith = [](const char* text) {
    return [t = QString::fromUtf8(text)](const test::StoppingWork& w) { return w.text().startsWith(t); };
  };
  struct Case {
    const char* at;  // the step's text when 取消 is pressed
    bool restore;
  };
  QList<Case> cases{{"資料備份中", false}, {"資料還原中", true}};
  if (db_->isSqlite()) cases << Case{"資料檢查中", false} << Case{"資料還原準備中", true};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.at);
    test::StoppingWork work(startsWith(c.at));
    backup.progress = &work;
    bool unfit = false;
    err.clear();
    EXPECT_FALSE(c.restore ? backup.restore(bak(), &err, &unfit) : backup.backup(bak(), true, &err));
    backup.progress = nullptr;
    EXPECT_TRUE(work.stopped());
    EXPECT_EQ(err, "作業已取消");
    EXPECT_FALSE(unfit);
    EXPECT_EQ(files(), generation);
    EXPECT_TRUE(leftovers(bak()).isEmpty()) << leftovers(bak()).join(',').toStdString();
    EXPECT_EQ(QDir(program_.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), beside);
    EXPECT_EQ(count(*db_, "ST", "bk_a"), 5);
    EXPECT_EQ(count(*db_, "TAX", "bk_b"), 5);
    if (db_->isSqlite()) {
      EXPECT_TRUE(leftovers(tdb_->settings().dataDir).isEmpty());
    }
  }
  // The connection goes on: the next backup is whole.
  ASSERT_TRUE(backup.backup(bak(), true, &err)) << err.toStdString();
  ASSERT_TRUE(backup.restore(bak(), &err)) << err.toStdString();
  EXPECT_EQ(count(*db_, "ST", "bk_a"), 5);
}

TEST_P(BackupTest, FoldersThatAreNoCopyOrOverlapTheDataAreRefused) {
  DataBackup backup(*db_, program_.path());
  QString err;
  QTemporaryDir empty;
  EXPECT_FALSE(DataBackup::holdsCopy(empty.path()));
  EXPECT_FALSE(backup.restore(empty.path(), &err));
  EXPECT_FALSE(err.isEmpty());
  EXPECT_FALSE(backup.backup(empty.filePath("missing"), true, &err));
  if (!db_->isSqlite()) return;
  // A data folder inside a folder of the test's own, so that a refusal that fails erases nothing else.
  QTemporaryDir parent;
  db::ConnectionSettings s = tdb_->settings();
  s.dataDir = parent.filePath("data");
  auto own = db::Database::open(s, &err);
  ASSERT_TRUE(own) << err.toStdString();
  ASSERT_TRUE(writeFile(parent.filePath("other.txt"), "beside the data"));
  DataBackup ownBackup(*own, program_.path());
  const QString data = s.dataDir;
  QDir(data).mkpath("inner");
  for (const QString& target : {data, data + "/inner", data + "/./inner/..", parent.path()}) {
    err.clear();
    EXPECT_FALSE(ownBackup.backup(target, true, &err)) << target.toStdString();
    EXPECT_FALSE(err.isEmpty());
  }
  EXPECT_EQ(leftovers(data), QStringList{"inner"});
  EXPECT_EQ(leftovers(parent.path()), QStringList{"data"});
  EXPECT_TRUE(QFile::exists(QDir(data).filePath("ST")));
  EXPECT_EQ(readFile(parent.filePath("other.txt")), "beside the data");
}

TEST_P(BackupTest, ADamagedCopyIsNeverPutBack) {
  addPair(*db_, 40);
  DataBackup backup(*db_, program_.path());
  QString err;
  ASSERT_TRUE(backup.backup(bak(), true, &err)) << err.toStdString();
  addPair(*db_, 1);
  const QString copyFile = QDir(bak()).filePath(db_->isSqlite() ? "TAX" : DataBackup::kDumpFile);
  if (db_->isSqlite()) {
    damage(copyFile);
  } else {
    QByteArray dump = readFile(copyFile);
    // Cut at the end: the table of contents reads, the data do not.
    ASSERT_TRUE(writeFile(copyFile, dump.left(dump.size() - 64)));
  }
  ASSERT_TRUE(writeFile(QDir(bak()).filePath("sysinit.ovl"), settingsFile("of the copy")));
  EXPECT_FALSE(backup.restore(bak(), &err));
  if (!db_->isSqlite()) {
    // The dump's contents read, its data did not: the live schemas were set aside and are back.
    EXPECT_FALSE(err.startsWith("備份檔無法讀取")) << err.toStdString();
    EXPECT_FALSE(
        db_->scalar(
               "SELECT 1 FROM information_schema.schemata WHERE schema_name LIKE ? AND schema_name LIKE '%\\_old%'",
               {tdb_->settings().schemaPrefix + "%"})
            .isValid());
  }
  EXPECT_FALSE(err.isEmpty());
  EXPECT_EQ(count(*db_, "ST", "bk_a"), 41);
  EXPECT_EQ(count(*db_, "TAX", "bk_b"), 41);
  EXPECT_EQ(readFile(program_.filePath("sysinit.ovl")), settingsFile("of the program"));
}

// Copies of the store's own databases: put back while they are this program's; refused, with
// the differences, when their tables have other columns, and when their settings file does not read.
TEST_P(BackupTest, ACopyOfOtherTablesOrUnreadableSettingsIsRefusedBeforeAnythingIsReplaced) {
  schema::registerAll();
  QString err;
  ASSERT_TRUE(frame::buildDatabases(*db_, {}, &err)) << err.toStdString();
  auto addGood = [&](const char* code) {
    ASSERT_TRUE(db_->exec(
        QStringLiteral("INSERT INTO %1 (goodno, goodname) VALUES (?, '名')").arg(db_->qualified("ST", "goods")),
        {QLatin1String(code)}))
        << db_->lastError().toStdString();
  };
  auto alter = [&](const QString& sql) { ASSERT_TRUE(db_->exec(sql)) << db_->lastError().toStdString(); };
  const QString goods = db_->qualified("ST", "goods"), ctm = db_->qualified("ST", "ctm");
  addGood("G1");
  DataBackup backup(*db_, program_.path());
  ASSERT_TRUE(backup.backup(bak(), true, &err)) << err.toStdString();
  addGood("G2");
  bool unfit = true;
  ASSERT_TRUE(backup.restore(bak(), &err, &unfit)) << err.toStdString();
  EXPECT_FALSE(unfit);
  EXPECT_EQ(count(*db_, "ST", "goods"), 1);

  // A copy whose goods name their column otherwise and whose customers have one more.
  alter(QStringLiteral("ALTER TABLE %1 RENAME COLUMN goodname TO gname").arg(goods));
  alter(QStringLiteral("ALTER TABLE %1 ADD COLUMN junk INTEGER").arg(ctm));
  ASSERT_TRUE(backup.backup(bak(), true, &err)) << err.toStdString();
  alter(QStringLiteral("ALTER TABLE %1 RENAME COLUMN gname TO goodname").arg(goods));
  alter(QStringLiteral("ALTER TABLE %1 DROP COLUMN junk").arg(ctm));
  addGood("G3");
  ASSERT_TRUE(writeFile(program_.filePath("sysinit.ovl"), settingsFile("since")));
  EXPECT_FALSE(backup.restore(bak(), &err, &unfit));
  EXPECT_TRUE(unfit);
  EXPECT_TRUE(err.startsWith("備份的 ST 資料庫結構與本系統不符,未還原:")) << err.toStdString();
  for (const char* d : {"GOODS.goodname 欄位不存在", "GOODS.gname 非本系統欄位", "CTM.junk 非本系統欄位"})
    EXPECT_TRUE(err.contains(QString::fromUtf8(d))) << d << "\n" << err.toStdString();
  EXPECT_EQ(db_->scalar(QStringLiteral("SELECT COUNT(goodname) FROM %1").arg(goods)).toInt(), 2);
  EXPECT_EQ(readFile(program_.filePath("sysinit.ovl")), settingsFile("since"));

  // A copy of this program whose settings file does not read: every setting would go back to
  // its default at the next start.
  ASSERT_TRUE(backup.backup(bak(), true, &err)) << err.toStdString();
  addGood("G4");
  for (const QByteArray& bad : {QByteArray("settings of another program"), settingsFile("cut").left(20)}) {
    ASSERT_TRUE(writeFile(QDir(bak()).filePath("sysinit.ovl"), bad));
    EXPECT_FALSE(backup.restore(bak(), &err, &unfit));
    EXPECT_TRUE(unfit);
    EXPECT_TRUE(err.contains("sysinit.ovl") && err.contains("無法讀取")) << err.toStdString();
    EXPECT_EQ(count(*db_, "ST", "goods"), 3);
    EXPECT_EQ(readFile(program_.filePath("sysinit.ovl")), settingsFile("since"));
  }
}

// A second workstation commits to both tables all through the copy: the copy holds as many rows
// in one as in the other (SQLite: read straight from the copied files; PostgreSQL: the dump put
// back). The writer stops only after the copy.
TEST_P(BackupTest, CopiesStayWholeWhileAnotherWorkstationCommits) {
  addPair(*db_, 20);
  std::atomic<bool> stop{false};
  std::atomic<int> commits{0};
  std::thread writer([&] {
    QString err;
    auto d = tdb_->connect(&err);
    if (!d) return;
    d->setLockWaitHandler([](db::LockKind) { return true; });
    while (!stop) {
      if (!d->begin()) continue;
      const bool ok = d->exec(QStringLiteral("INSERT INTO %1 (amt) VALUES (1)").arg(d->qualified("ST", "bk_a"))) &&
                      d->exec(QStringLiteral("INSERT INTO %1 (amt) VALUES (1)").arg(d->qualified("TAX", "bk_b")));
      if (ok && d->commit()) ++commits;
      else d->rollback();
    }
  });
  auto waitCommits = [&](int n) {
    for (int i = 0; i < 10000 && commits < n; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return commits >= n;
  };
  DataBackup backup(*db_, program_.path());
  QList<qlonglong> seen;
  const int rounds = db_->isSqlite() ? 6 : 2;
  for (int i = 0; i < rounds; ++i) {
    EXPECT_TRUE(waitCommits(5 * (i + 1))) << "the writer stopped";
    QString err;
    const bool ok = backup.backup(bak(), true, &err);
    EXPECT_TRUE(ok) << err.toStdString();
    if (!ok) break;
    if (db_->isSqlite()) {
      const CopyCheck c = checkCopy(bak());
      EXPECT_EQ(c.integrity, "ok/ok");
      EXPECT_EQ(c.a, c.b);
      seen << c.a;
    }
  }
  EXPECT_TRUE(waitCommits(commits + 3));
  stop = true;
  writer.join();
  if (db_->isSqlite()) {
    ASSERT_EQ(seen.size(), rounds);
    EXPECT_GT(seen.last(), seen.first());  // the writer went on while the copies were made
    return;
  }
  const qlonglong after = count(*db_, "ST", "bk_a");
  QString err;
  ASSERT_TRUE(backup.restore(bak(), &err)) << err.toStdString();
  const qlonglong a = count(*db_, "ST", "bk_a");
  EXPECT_EQ(a, count(*db_, "TAX", "bk_b"));
  EXPECT_GT(a, 20);
  EXPECT_LT(a, after);  // the copy is of a moment before the writer stopped
}

INSTANTIATE_TEST_SUITE_P(Backends, BackupTest, ::testing::ValuesIn(test::backends()),
                         [](const auto& info) { return std::string(test::backendName(info.param)); });

class SqliteBackupTest : public BackupTest {};

TEST_P(SqliteBackupTest, AFailureMidCopyKeepsTheOldGeneration) {
  addPair(*db_, 40);
  DataBackup backup(*db_, program_.path());
  QString err;
  ASSERT_TRUE(backup.backup(bak(), true, &err)) << err.toStdString();
  QDir(bak()).mkpath("20260101_010101");
  const QByteArray st = readFile(QDir(bak()).filePath("ST")), tax = readFile(QDir(bak()).filePath("TAX"));
  addPair(*db_, 5);
  damage(QDir(tdb_->settings().dataDir).filePath("TAX"));  // ST copies, TAX fails its check
  EXPECT_FALSE(backup.backup(bak(), true, &err));
  EXPECT_TRUE(err.contains("TAX")) << err.toStdString();
  EXPECT_EQ(readFile(QDir(bak()).filePath("ST")), st);
  EXPECT_EQ(readFile(QDir(bak()).filePath("TAX")), tax);
  EXPECT_EQ(readFile(QDir(bak()).filePath("sysinit.ovl")), settingsFile("of the program"));
  EXPECT_EQ(leftovers(bak()), QStringList{"20260101_010101"});
}

INSTANTIATE_TEST_SUITE_P(Sqlite, SqliteBackupTest, ::testing::Values(test::Backend::SQLite),
                         [](const auto& info) { return std::string(test::backendName(info.param)); });

}  // namespace
