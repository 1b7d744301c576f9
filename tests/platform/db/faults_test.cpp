// Saves the data refuse: a full disk, a data folder that takes no writing, data another
// workstation holds, and a server connection lost between saves and in the middle of one. Each
// says why, leaves nothing half-saved, and the next save goes through once the fault is gone.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <functional>
#include <thread>

#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/db/savetransaction.h"
#include "support/dbfixture.h"
#include "support/diskfaults.h"
#include "support/privatepg.h"

using namespace sp::db;

namespace {

void registerTables() {
  static bool done = false;
  if (done) return;
  done = true;
  TableDef t;
  t.database = "ST";
  t.name = "fsave";
  t.add(C("tradeno", 10)).add(N("amount", 14, 4)).add(M("memo"));
  t.addTag("fsaven", "tradeno", TagKind::Primary);
  Registry::instance().addTable(t);
}

// A save of one row (its memo as long as asked) and a posting on the row A0, as a document's
// save writes its header and posts stock.
struct Save {
  Database& db;
  std::unique_ptr<Cursor> rows;
  explicit Save(Database& d) : db(d) {
    QString err;
    rows = Cursor::openTable(d, "fsave", Buffering::Table, &err, "1 = 0");
    EXPECT_TRUE(rows) << err.toStdString();
  }
  SaveTransaction::Result run(const QString& tradeno, int memoBytes = 10, const std::function<bool()>& midway = {}) {
    rows->append();
    rows->setValue("tradeno", tradeno);
    rows->setValue("amount", Decimal(100));
    rows->setValue("memo", QString(memoBytes, QLatin1Char('m')));
    SaveTransaction tx(db);
    tx.addCursor(rows.get(), true);
    if (midway) tx.addWork(midway);
    tx.addWork([this] {
      Database::Posting p;
      p.table = "fsave";
      p.keys = {{"tradeno", "A0"}};
      p.add = {{"amount", Decimal(1)}};
      p.skipIfMissing = true;
      return db.post(p);
    });
    return tx.run();
  }
};

QStringList stored(Database& d) {
  QList<QVariantList> got;
  EXPECT_TRUE(
      d.select(QStringLiteral("SELECT tradeno FROM %1 ORDER BY tradeno").arg(d.qualified("ST", "fsave")), {}, &got))
      << d.lastError().toStdString();
  QStringList out;
  for (const QVariantList& r : got) out << r.value(0).toString().trimmed();
  return out;
}

class Faults : public sp::test::DbFixture {
 protected:
  void SetUp() override {
    registerTables();
    DbFixture::SetUp();
    if (HasFatalFailure()) return;
    createTables({"fsave"});
  }
};

// Each fault refuses the whole save and names itself; with the fault gone the same save stores
// once. `how` makes the fault for a save and undoes it.
struct FaultCase {
  const char* name;
  bool onSqlite, onServer;
  Failure failure;
  const char* reason;
  int memoBytes;
  std::function<std::function<void()>(Faults&, Database& db, sp::test::TestDatabase& tdb)> how;
};

TEST_P(Faults, RefusedSaveSaysWhyAndLeavesNothing) {
  std::unique_ptr<Database> holder;
  std::unique_ptr<sp::test::UnwritableFolder> unwritable;
  const bool sqlite = GetParam() == sp::test::Backend::SQLite;
  ASSERT_TRUE(Save(*db_).run("A0").ok);
  const FaultCase cases[] = {
      // The file may grow no further, and the row needs pages of its own.
      {"disk full", true, false, Failure::DiskFull, "磁碟空間不足", 512 * 1024,
       [](Faults&, Database& db, sp::test::TestDatabase&) -> std::function<void()> {
         const QString pages = db.scalar("PRAGMA main.page_count").toString();
         EXPECT_TRUE(db.exec("PRAGMA main.max_page_count = " + pages)) << db.lastError().toStdString();
         return [&db] { db.exec("PRAGMA main.max_page_count = 1073741823"); };
       }},
      // No journal can be made beside the file.
      {"folder read-only", true, false, Failure::ReadOnly, "資料夾無法寫入", 10,
       [&](Faults&, Database&, sp::test::TestDatabase& tdb) -> std::function<void()> {
         unwritable = std::make_unique<sp::test::UnwritableFolder>(tdb.settings().dataDir);
         return [&] { unwritable.reset(); };
       }},
      {"server read-only", false, true, Failure::ReadOnly, "資料庫無法寫入", 10,
       [](Faults&, Database& db, sp::test::TestDatabase&) -> std::function<void()> {
         EXPECT_TRUE(db.exec("SET default_transaction_read_only = on"));
         return [&db] { db.exec("SET default_transaction_read_only = off"); };
       }},
      // Another workstation is in the middle of its save and the cashier gives up waiting.
      {"held by another", true, false, Failure::Locked, "資料被其他機台鎖定中", 10,
       [&](Faults&, Database& db, sp::test::TestDatabase& tdb) -> std::function<void()> {
         holder = tdb.connect();
         EXPECT_TRUE(holder && holder->begin());
         db.setLockWaitHandler([](LockKind) { return false; });
         return [&] {
           holder->rollback();
           holder.reset();
           db.setLockWaitHandler({});
         };
       }},
  };
  int n = 0;
  for (const FaultCase& c : cases) {
    SCOPED_TRACE(c.name);
    if (!(sqlite ? c.onSqlite : c.onServer)) continue;
    const QString no = QStringLiteral("A%1").arg(++n);
    Save save(*db_);
    std::function<void()> undo = c.how(*this, *db_, *tdb_);
    const SaveTransaction::Result r = save.run(no, c.memoBytes);
    undo();
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.failure, c.failure) << r.error.toStdString();
    const QString shown = withFailureReason("S存檔不成功!請檢查及重新輸入!(" + r.code + ")", r.failure, db_->backend());
    EXPECT_TRUE(shown.startsWith("S存檔不成功!請檢查及重新輸入!(" + r.code + ")")) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QString::fromUtf8(c.reason))) << shown.toStdString();
    EXPECT_FALSE(stored(*db_).contains(no));
    EXPECT_EQ(save.rows->count(), 0);  // reverted: the screen's own copy is what it saves again
    const SaveTransaction::Result again = save.run(no, c.memoBytes);
    EXPECT_TRUE(again.ok) << again.error.toStdString();
    EXPECT_EQ(again.failure, Failure::None);
  }
  QStringList all{"A0"};
  for (int i = 1; i <= n; ++i) all << QStringLiteral("A%1").arg(i);
  EXPECT_EQ(stored(*db_), all);
  // Posted by the saves that went through only: no statement of a refused one stayed.
  EXPECT_EQ(db_->scalar("SELECT amount FROM " + db_->qualified("ST", "fsave") + " WHERE tradeno = 'A0'").toLongLong(),
            (101 + n) * 10000);
}

qlonglong sessionOf(Database& db) { return db.scalar("SELECT pg_backend_pid()").toLongLong(); }

// Ends a server session as the server does when it is stopped or restarted, and waits until it is gone.
void cut(Database& killer, qlonglong pid) {
  ASSERT_TRUE(killer.scalar("SELECT pg_terminate_backend(?)", {pid}).toBool()) << killer.lastError().toStdString();
  QElapsedTimer t;
  t.start();
  while (killer.scalar("SELECT COUNT(*) FROM pg_stat_activity WHERE pid = ?", {pid}).toInt() > 0 && t.elapsed() < 5000)
    QThread::msleep(20);
}

TEST_P(Faults, CutConnectionReconnectsWithItsClaimsAndLosesNoSave) {
  if (db_->isSqlite()) GTEST_SKIP() << "a server connection only";
  auto killer = second();
  ASSERT_TRUE(killer);
  TableDef temp = *Registry::instance().table("fsave");
  temp.name = "fsavetmp";
  ASSERT_TRUE(db_->createTemp(temp));
  Save save(*db_);
  ASSERT_TRUE(save.run("A0").ok);
  ASSERT_TRUE(save.run("A1").ok);

  // Between two saves: the next one opens a new session and goes through.
  const qlonglong first = sessionOf(*db_);
  cut(*killer, first);
  const SaveTransaction::Result between = save.run("A2");
  EXPECT_TRUE(between.ok) << between.error.toStdString();
  EXPECT_NE(sessionOf(*db_), first);
  // The new session claims the data again: nobody else may hold them alone.
  EXPECT_FALSE(killer->claimAlone());
  // Its temporary table is there again, and its statements are made again.
  EXPECT_TRUE(db_->exec("INSERT INTO fsavetmp (tradeno) VALUES ('T')")) << db_->lastError().toStdString();

  // In the middle of one: nothing of it stays, it says why, and the next save goes through.
  const SaveTransaction::Result midway = save.run("A3", 10, [&] {
    cut(*killer, sessionOf(*db_));
    return true;
  });
  EXPECT_FALSE(midway.ok);
  EXPECT_EQ(midway.failure, Failure::ConnectionLost) << midway.error.toStdString();
  EXPECT_TRUE(withFailureReason("S存檔不成功!", midway.failure, db_->backend()).contains("資料庫連線中斷"));
  EXPECT_EQ(stored(*db_), QStringList({"A0", "A1", "A2"}));

  // At its commit (a check the server runs then takes its time): the new session is asked how it
  // ended, and it did not.
  const QString schema = Database::quote(db_->schemaOf("ST"));
  ASSERT_TRUE(db_->exec("CREATE FUNCTION " + schema +
                        ".fsave_slow() RETURNS trigger LANGUAGE plpgsql AS $f$ BEGIN IF NEW.tradeno = 'SLOW' THEN "
                        "PERFORM pg_sleep(10); END IF; RETURN NULL; END $f$"))
      << db_->lastError().toStdString();
  ASSERT_TRUE(db_->exec("CREATE CONSTRAINT TRIGGER fsave_slow AFTER INSERT ON " + db_->qualified("ST", "fsave") +
                        " DEFERRABLE INITIALLY DEFERRED FOR EACH ROW EXECUTE FUNCTION " + schema + ".fsave_slow()"))
      << db_->lastError().toStdString();
  const qlonglong committing = sessionOf(*db_);
  std::thread cutter([&] {
    auto conn = tdb_->connect();
    for (int i = 0; conn && i < 500; ++i) {
      if (conn->scalar("SELECT COUNT(*) FROM pg_stat_activity WHERE pid = ? AND wait_event = 'PgSleep'", {committing})
              .toInt() > 0) {
        cut(*conn, committing);
        return;
      }
      QThread::msleep(10);
    }
  });
  const SaveTransaction::Result atCommit = save.run("SLOW");
  cutter.join();
  EXPECT_FALSE(atCommit.ok);
  EXPECT_EQ(atCommit.failure, Failure::ConnectionLost) << atCommit.error.toStdString();
  EXPECT_EQ(stored(*db_), QStringList({"A0", "A1", "A2"}));

  const SaveTransaction::Result after = save.run("A3");
  EXPECT_TRUE(after.ok) << after.error.toStdString();
  EXPECT_EQ(stored(*db_), QStringList({"A0", "A1", "A2", "A3"}));
  EXPECT_EQ(db_->scalar("SELECT amount FROM " + db_->qualified("ST", "fsave") + " WHERE tradeno = 'A0'").toLongLong(),
            1040000);  // posted by the four saves that went through, never by the one lost
}

DATA_BACKENDS(Faults);

// The real outage: the till's server stopped and started again, between two saves and in the
// middle of one.
TEST(ServerOutage, StoppedAndStartedBetweenAndDuringSaves) {
  if (sp::test::PrivateServer::programs().isEmpty()) {
    if (sp::test::postgresRequired()) FAIL() << "CI=true but no PostgreSQL server programs are installed";
    GTEST_SKIP() << "no PostgreSQL server programs installed";
  }
  registerTables();
  sp::test::PrivateServer server;
  QString err;
  ASSERT_TRUE(server.start(&err)) << err.toStdString();
  auto db = Database::open(server.settings(), &err);
  ASSERT_TRUE(db) << err.toStdString();
  ASSERT_TRUE(db->createTable(*Registry::instance().table("fsave")));
  Save save(*db);
  ASSERT_TRUE(save.run("A1").ok);

  ASSERT_TRUE(server.stop(&err)) << err.toStdString();
  const SaveTransaction::Result down = save.run("A2");
  EXPECT_FALSE(down.ok);
  EXPECT_EQ(down.failure, Failure::ConnectionLost) << down.error.toStdString();
  // A read while the server is away says so in the system's words, never with its statement.
  EXPECT_FALSE(db->scalar("SELECT COUNT(*) FROM " + db->qualified("ST", "fsave")).isValid());
  EXPECT_EQ(db->lastFailure(), Failure::ConnectionLost);
  EXPECT_EQ(failureMessage(db->lastFailure(), db->backend()), QStringLiteral("S資料庫連線中斷,請稍後再試"));

  ASSERT_TRUE(server.start(&err)) << err.toStdString();
  QThread::msleep(Database::kReconnectPauseMs + 100);
  const SaveTransaction::Result back = save.run("A2");
  EXPECT_TRUE(back.ok) << back.error.toStdString();

  const SaveTransaction::Result midway = save.run("A3", 10, [&] { return server.stop(); });
  EXPECT_FALSE(midway.ok);
  EXPECT_EQ(midway.failure, Failure::ConnectionLost) << midway.error.toStdString();
  ASSERT_TRUE(server.start(&err)) << err.toStdString();
  QThread::msleep(Database::kReconnectPauseMs + 100);
  EXPECT_EQ(stored(*db), QStringList({"A1", "A2"}));  // the lost save left nothing
  const SaveTransaction::Result again = save.run("A3");
  EXPECT_TRUE(again.ok) << again.error.toStdString();
  EXPECT_EQ(stored(*db), QStringList({"A1", "A2", "A3"}));
}

}  // namespace
