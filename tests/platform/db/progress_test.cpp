// Long work watching a connection: a long statement keeps calling back, a stop interrupts it
// (SQLite) or cancels it on the server (PostgreSQL) without the session being taken for lost,
// nothing of it stays written, later statements are refused and the clean-up still runs.
#include <QElapsedTimer>

#include "platform/db/progress.h"
#include "support/dbfixture.h"
#include "support/stoppingwork.h"

namespace sp::test {
namespace {

using db::Failure;

class ProgressTest : public DbFixture {
 protected:
  void SetUp() override {
    DbFixture::SetUp();
    ASSERT_TRUE(db_->exec(QStringLiteral("CREATE TEMPORARY TABLE w (n BIGINT, t TEXT, d DOUBLE PRECISION)")));
  }
  qlonglong rowsOfW() { return db_->scalar(QStringLiteral("SELECT COUNT(*) FROM w")).toLongLong(); }
  QVariant session() { return db_->isSqlite() ? QVariant(1) : db_->scalar(QStringLiteral("SELECT pg_backend_pid()")); }
  // Far more rows than a test waits for.
  static QString longInsert() {
    return QStringLiteral(
        "INSERT INTO w (n) WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 200000000) "
        "SELECT x FROM c");
  }
};

TEST_P(ProgressTest, StopInterruptsTheRunningStatementAndRefusesTheRest) {
  const QVariant before = session();
  StoppingWork work(StoppingWork::atPoll(3));
  QElapsedTimer took;
  took.start();
  {
    db::ProgressScope watch(*db_, &work);
    ASSERT_TRUE(db_->begin());
    EXPECT_FALSE(db_->exec(longInsert()));
    EXPECT_EQ(db_->lastFailure(), Failure::Cancelled) << db_->lastError().toStdString();
    EXPECT_GE(work.polls, 3);
    EXPECT_LT(took.elapsed(), 20000);
    // Nothing more of the stopped work runs, nor is committed.
    EXPECT_FALSE(db_->exec(QStringLiteral("INSERT INTO w (n) VALUES (1)")));
    EXPECT_EQ(db_->lastFailure(), Failure::Cancelled);
    EXPECT_FALSE(db_->commit());
    EXPECT_TRUE(db_->rollback());
    // Its clean-up runs.
    {
      db::CleanUp cleaning(*db_);
      EXPECT_TRUE(db_->exec(QStringLiteral("DELETE FROM w"))) << db_->lastError().toStdString();
    }
    EXPECT_FALSE(db_->scalar(QStringLiteral("SELECT 1")).isValid());
  }
  EXPECT_EQ(rowsOfW(), 0);
  // The same session goes on: a cancel is not a lost connection.
  EXPECT_EQ(session(), before);
  EXPECT_TRUE(db_->exec(QStringLiteral("INSERT INTO w (n) VALUES (2)")));
  EXPECT_EQ(rowsOfW(), 1);
}

// A long read keeps the window alive while the engine or the server works on it, a stop ends it
// with nothing handed over, and the session goes on.
TEST_P(ProgressTest, StopEndsALongReadAndTheSessionGoesOn) {
  const QVariant before = session();
  const QString longRead =
      db_->isSqlite() ? QStringLiteral(
                            "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 200000000) "
                            "SELECT SUM(x) FROM c")
                      : QStringLiteral("SELECT SUM(x) FROM generate_series(1, 2000000000) x");
  StoppingWork work(StoppingWork::atPoll(3));
  QElapsedTimer took;
  took.start();
  int handed = 0;
  {
    db::ProgressScope watch(*db_, &work);
    EXPECT_FALSE(db_->selectEach(longRead, {}, [&](const db::StoredRow&) { return ++handed, true; }));
    EXPECT_EQ(db_->lastFailure(), Failure::Cancelled) << db_->lastError().toStdString();
    EXPECT_TRUE(db_->lastError().startsWith(QString::fromUtf8(db::kStoppedText)));
  }
  EXPECT_EQ(handed, 0);
  EXPECT_GE(work.polls, 3);
  EXPECT_LT(took.elapsed(), 20000);
  EXPECT_EQ(session(), before);
}

// A reader that has had enough ends the read; the transaction it runs in goes on.
TEST_P(ProgressTest, AReadEndedByItsReaderLeavesTheTransactionUsable) {
  ASSERT_TRUE(
      db_->exec(QStringLiteral("INSERT INTO w (n, t, d) SELECT x, 'a', 1.5 FROM (SELECT 1 AS x UNION ALL "
                               "SELECT 2 UNION ALL SELECT 3) s")));
  db::Progress work;
  db::ProgressScope watch(*db_, &work);
  ASSERT_TRUE(db_->begin());
  QList<qint64> seen;
  EXPECT_FALSE(db_->selectEach(QStringLiteral("SELECT n, t, d FROM w ORDER BY n"), {}, [&](const db::StoredRow& r) {
    EXPECT_EQ(r.kind(0), db::StoredRow::Kind::Integer);
    EXPECT_EQ(r.kind(2), db::StoredRow::Kind::Real);
    EXPECT_DOUBLE_EQ(r.real(2), 1.5);
    seen << r.integer(0);
    return seen.size() < 2;
  }));
  EXPECT_EQ(seen, (QList<qint64>{1, 2}));
  if (!db_->isSqlite()) {
    // Rows still to come from the server when the reader has enough are waited for, not cancelled.
    int rows = 0;
    EXPECT_FALSE(db_->selectEach(QStringLiteral("SELECT x, pg_sleep(0.0005) FROM generate_series(1, 3000) x"), {},
                                 [&](const db::StoredRow&) { return ++rows < 1; }));
    EXPECT_EQ(rows, 1);
  }
  EXPECT_TRUE(db_->exec(QStringLiteral("INSERT INTO w (n) VALUES (4)"))) << db_->lastError().toStdString();
  EXPECT_TRUE(db_->commit()) << db_->lastError().toStdString();
  EXPECT_EQ(rowsOfW(), 4);
}

TEST_P(ProgressTest, WatchedStatementsStoreTheirValuesAndDropTheirTemporaryTables) {
  db::Progress work;
  int polls = 0;
  work.onCount = [&](qint64, qint64) { ++polls; };
  db::ProgressScope watch(*db_, &work);
  // Every kind of value, and a '?' inside a literal that is no placeholder.
  ASSERT_TRUE(db_->exec(QStringLiteral("INSERT INTO w (n, t, d) SELECT ?, ?, ? WHERE 'a?' = 'a?'"),
                        {QVariant::fromValue<qlonglong>(-12345678901LL), QStringLiteral("它's ? 中文"), 2.5}))
      << db_->lastError().toStdString();
  ASSERT_TRUE(db_->exec(QStringLiteral("INSERT INTO w (n, t) VALUES (?, ?)"), {true, QString()}));
  ASSERT_TRUE(db_->exec(QStringLiteral("INSERT INTO w (n, t) VALUES (?, ?)"), {QVariant(), QStringLiteral("x")}));
  EXPECT_EQ(db_->lastRowsAffected(), 1);
  QList<QVariantList> rows;
  ASSERT_TRUE(db_->select(QStringLiteral("SELECT n, t, d FROM w ORDER BY t"), {}, &rows));
  ASSERT_EQ(rows.size(), 3);
  EXPECT_EQ(rows[0][0].toLongLong(), 1);
  EXPECT_EQ(rows[0][1].toString(), QString());
  EXPECT_TRUE(rows[1][0].isNull() || rows[1][0].toString().isEmpty());  // NULL
  EXPECT_EQ(rows[2][0].toLongLong(), -12345678901LL);
  EXPECT_EQ(rows[2][1].toString(), QStringLiteral("它's ? 中文"));
  EXPECT_DOUBLE_EQ(rows[2][2].toDouble(), 2.5);

  // A temporary table of the work goes also after a stop.
  db::TableDef t;
  t.database = QStringLiteral("TEMP");
  t.name = QStringLiteral("_rpwork");
  t.fields << db::N(QStringLiteral("n"), 5);
  ASSERT_TRUE(db_->createTemp(t));
  work.stop();
  EXPECT_TRUE(db_->dropTable(QStringLiteral("TEMP"), t.name)) << db_->lastError().toStdString();
  db::CleanUp cleaning(*db_);
  EXPECT_FALSE(db_->tableExists(QStringLiteral("TEMP"), t.name));
}

DATA_BACKENDS(ProgressTest);

}  // namespace
}  // namespace sp::test
