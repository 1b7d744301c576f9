// The change log: what a row holds, when it is written, and the archive of a full log.
#include <gtest/gtest.h>

#include <QFile>
#include <QTime>

#include "frame/data/changelog.h"
#include "frame/data/workspace.h"
#include "frame/messages/msgbox.h"
#include "frame/settings/globals.h"
#include "frame/settings/settings.h"
#include "frametest.h"
#include "platform/db/cursor.h"
#include "platform/text/big5.h"
#include "support/testdb.h"

using namespace sp;
using namespace sp::frame;

namespace {

// Exercises the change log against a real database on each backend: writing rows, creating the
// table on demand and moving a full log into a CSV file. The fixture fixes the working date and
// starts from blank settings, and each test then sets the log switch before it writes. Rows come
// either from insertlog, which cuts and translates its texts, or from a bulk statement that
// reaches the archive threshold quickly. Results are read back through the fixture's own
// connection, and dialogs are checked through the list of shown messages.
class ChangeLog : public frame::test::FrameDbTest, public ::testing::WithParamInterface<sp::test::Backend> {
 protected:
  void SetUp() override {
    // The grandparent's SetUp is called, not FrameDbTest's, because the database is opened below
    // with the backend of the test parameter.
    FrameTest::SetUp();
    openDatabase(GetParam());
    if (HasFatalFailure()) return;
    globals().xsysmark = QString(500, QLatin1Char(' '));
    globals().xtoday = QDate(2024, 5, 20);
  }
  // Takes the switch value, so it can also turn the log off: "0" is off and "1" is on. A blank is
  // read two ways, as on by insertlog and as off by archivezqlog.
  void logOn(const char* v) { ASSERT_TRUE(setmark(104, 1, v)); }
  bool exists(const QString& t = "syszqlog") { return db_->tableExists("ST", t); }
  int rows(const QString& t = "syszqlog") {
    return db_->scalar(QString("SELECT COUNT(*) FROM %1").arg(db_->qualified("ST", t))).toInt();
  }
  std::unique_ptr<db::Cursor> log() {
    QString err;
    auto c = db::Cursor::openTable(*db_, "syszqlog", db::Buffering::Row, &err, {}, {}, {});
    EXPECT_TRUE(c) << err.toStdString();
    return c;
  }
  // Fills the log with n rows in one statement.
  void fill(int n) {
    // The table has to exist before the raw INSERT, which goes past insertlog. The recursive query
    // counts 1 to n, and its rows carry the day before the working date, so they can be told from
    // rows insertlog writes.
    ASSERT_TRUE(crtzqlog(*db_));
    ASSERT_TRUE(db_->exec(QString("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                                  "INSERT INTO %2 (\"datadate\", \"sysname\", \"tradeno\", \"starttime\", \"cmdname\", "
                                  "\"hostid\", \"osuser\", \"dbuser\", \"okmark\", \"transnote\") "
                                  "SELECT '2024-05-19', 'row', '', '', '', '', '', '', '', '' FROM n")
                              .arg(n)
                              .arg(db_->qualified("ST", "syszqlog"))))
        << db_->lastError().toStdString();
  }
};

TEST_P(ChangeLog, RowHoldsTheWorkingDateClockIdentityAndCutTexts) {
  logOn("1");
  globals().xnowuser = "ADMIN";
  const QTime before = QTime::currentTime();
  // The screen name has 13 Chinese characters, 26 bytes, so the 20-byte column keeps the first 10.
  // The command arrives in lower case with blanks around it and is still recognised.
  ASSERT_TRUE(insertlog(*db_, QString::fromUtf8("銷貨單作業銷貨單作業銷貨單"), "T0001", "  savebtn ", "START", "note"));
  auto c = log();
  ASSERT_EQ(c->count(), 1);
  EXPECT_EQ(c->date("datadate"), QDate(2024, 5, 20));                        // the working date, not the clock's
  EXPECT_EQ(c->text("sysname"), QString::fromUtf8("銷貨單作業銷貨單作業"));  // 20 bytes
  EXPECT_EQ(c->text("tradeno"), "T0001");
  EXPECT_EQ(c->text("cmdname"), QString::fromUtf8("存檔"));
  EXPECT_EQ(c->text("okmark"), "START");
  EXPECT_EQ(c->text("transnote"), "note");
  EXPECT_EQ(c->text("dbuser"), "ADMIN");
  const QTime at = QTime::fromString(c->text("starttime"), "HH:mm:ss");
  ASSERT_TRUE(at.isValid()) << c->text("starttime").toStdString();
  // secsTo counts from the row's time to the earlier reading, so it is zero or negative: a row
  // written 3 seconds later gives -3, and up to 5 seconds are allowed.
  EXPECT_GE(at.secsTo(before), -5);
  // The identity is split at its first '#': host before it, user after it. section('#', 1) runs to
  // the end, so a further '#' would stay in the user part.
  const QString id = workstationIdentity();
  EXPECT_EQ(c->text("hostid"), text::big5Left(id.section('#', 0, 0).trimmed(), 20).trimmed());
  EXPECT_EQ(c->text("osuser"), text::big5Left(id.section('#', 1).trimmed(), 20).trimmed());
}

TEST(ChangeLogCommand, ButtonNamesAreTranslatedAndOtherCommandsKept) {
  struct Case {
    const char* passed;
    const char* stored;
  };
  // Button names match whole, without regard to case or outer blanks. SAVE lacks the BTN ending
  // and is therefore stored as passed.
  for (const Case& c : {Case{"NEWBTN", "新增"},
                        {"seabtn", "查詢"},
                        {"EditBtn", "修改"},
                        {" DELBTN ", "刪除"},
                        {"SAVEBTN", "存檔"},
                        {"abortbtn", "放棄"},
                        {"PRNBTN", "列印"},
                        {"ShowBtn", "調整"},
                        {"參數設定", "參數設定"},
                        {"TIREL", "TIREL"},
                        {"SAVE", "SAVE"}})
    EXPECT_EQ(zqlogCommand(QString::fromUtf8(c.passed)), QString::fromUtf8(c.stored)) << c.passed;
}

TEST_P(ChangeLog, SwitchOffWritesNothingBlankCountsAsOn) {
  logOn("0");
  EXPECT_FALSE(insertlog(*db_, "進入系統", "K", "TIREL", ""));
  EXPECT_FALSE(exists());  // not even made
  logOn(" ");
  EXPECT_TRUE(insertlog(*db_, "screen", "", "NEWBTN", ""));  // made on demand
  logOn("1");
  EXPECT_TRUE(insertlog(*db_, "screen", "", "NEWBTN", ""));
  EXPECT_EQ(rows(), 2);
  // Kind "SQL" goes to the server only: without a channel the row is lost, and said so.
  EXPECT_FALSE(insertlog(*db_, "screen", "", "NEWBTN", "", "", "", "SQL"));
  EXPECT_EQ(rows(), 2);
  EXPECT_TRUE(shown.contains("警示視窗|LOG通道無法建立!"));
  // The last argument, trimmed, names a separate log table, syszqlog_pos1, which is made on
  // demand; the main log stays at 2 rows.
  EXPECT_TRUE(insertlog(*db_, "screen", "", "NEWBTN", "", "", " pos1 "));
  EXPECT_EQ(rows("syszqlog_pos1"), 1);
  // The suffix becomes part of a table name, so one with a quote and a semicolon is refused and no
  // row is written.
  EXPECT_FALSE(insertlog(*db_, "screen", "", "NEWBTN", "", "", "a\"; DROP"));
  EXPECT_EQ(rows(), 2);
}

TEST_P(ChangeLog, CreatingAgainKeepsTheRows) {
  logOn("1");
  ASSERT_TRUE(insertlog(*db_, "a", "", "", ""));
  ASSERT_TRUE(crtzqlog(*db_));
  EXPECT_EQ(rows(), 1);
}

TEST_P(ChangeLog, InsideATransactionTheRowJoinsIt) {
  logOn("1");
  // Made before begin, so the rollback takes back the row but not the table that rows() counts.
  ASSERT_TRUE(crtzqlog(*db_));
  ASSERT_TRUE(db_->begin());
  ASSERT_TRUE(insertlog(*db_, "a", "", "SAVEBTN", "START"));
  ASSERT_TRUE(db_->rollback());
  EXPECT_EQ(rows(), 0);
}

TEST_P(ChangeLog, ArchiveAfterTenThousandRowsCopiesAndEmpties) {
  logOn("1");
  fill(10000);
  // Exactly 10000 rows is not yet due; the archive starts at 10001.
  ZqlogArchiveResult r = archivezqlog(*db_, QTime(14, 5));
  EXPECT_EQ(r.status, ZqlogArchive::NotDue);
  EXPECT_EQ(rows(), 10000);
  EXPECT_TRUE(shown.isEmpty());

  // The comma and the quotes make the CSV writer prove its quoting: the text is enclosed in quotes
  // and each inner quote is doubled.
  ASSERT_TRUE(insertlog(*db_, "last, \"quoted\"", "", "", ""));
  r = archivezqlog(*db_, QTime(14, 5));
  ASSERT_EQ(r.status, ZqlogArchive::Archived) << r.error.toStdString();
  EXPECT_EQ(r.rows, 10001);
  // The name joins the working date and the hour of the time passed in, so 14:05 and 14:59 share
  // one file.
  EXPECT_EQ(r.file, folder() + "/upd/zqlog20240520_14.csv");
  EXPECT_EQ(shown, QStringList{"|封存異動記錄檔中,請稍後........."});
  EXPECT_EQ(rows(), 0);
  QFile f(r.file);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray bytes = f.readAll();
  EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
  // Skips the three bytes of the UTF-8 mark; SkipEmptyParts drops the empty piece after the last
  // line end.
  const QStringList lines = QString::fromUtf8(bytes.mid(3)).split("\r\n", Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 1 + 10001);
  EXPECT_EQ(lines[0], "datadate,sysname,tradeno,starttime,cmdname,hostid,osuser,dbuser,okmark,transnote");
  EXPECT_TRUE(lines[1].startsWith("2024/05/19,\"row\""));
  EXPECT_TRUE(lines.last().startsWith("2024/05/20,\"last, \"\"quoted\"\"\""));

  // The same hour again replaces that file.
  fill(10001);
  r = archivezqlog(*db_, QTime(14, 59));
  ASSERT_EQ(r.status, ZqlogArchive::Archived);
  EXPECT_EQ(r.file, folder() + "/upd/zqlog20240520_14.csv");
  f.close();
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // One header and 10001 rows: the file was replaced. Appending would have given twice as many
  // lines.
  EXPECT_EQ(QString::fromUtf8(f.readAll()).count("\r\n"), 1 + 10001);
}

TEST_P(ChangeLog, ArchiveThatCannotBeWrittenLosesNothing) {
  logOn("1");
  fill(10001);
  QFile blocker(folder() + "/upd");  // a file where the folder should be
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  const ZqlogArchiveResult r = archivezqlog(*db_, QTime(9, 0));
  EXPECT_EQ(r.status, ZqlogArchive::Failed);
  EXPECT_FALSE(r.error.isEmpty());
  EXPECT_EQ(rows(), 10001);
  // A failed archive must not leave its own transaction open, or later writes would join it.
  EXPECT_FALSE(db_->inTransaction());

  // Inside the caller's transaction: refused, and the transaction is left to the caller.
  QFile::remove(folder() + "/upd");
  ASSERT_TRUE(db_->begin());
  EXPECT_EQ(archivezqlog(*db_, QTime(9, 0)).status, ZqlogArchive::Failed);
  EXPECT_TRUE(db_->inTransaction());
  ASSERT_TRUE(db_->rollback());
  EXPECT_EQ(rows(), 10001);
}

TEST_P(ChangeLog, ArchiveAsksWhileAnotherWorkstationArchives) {
  logOn("1");
  fill(10001);
  db::ConnectionSettings s = tdb_->settings();
  // A different workstation name lets the second connection stand for another till holding the
  // lock.
  s.workstation = "till-b";
  auto other = db::Database::open(s, nullptr);
  ASSERT_TRUE(other);
  ASSERT_TRUE(other->acquireExclusive("syszqlog"));
  // Answering Yes postpones the archive, and the rows stay for the next time.
  setMessageSink([&](const Message& m) {
    shown.append(m.text);
    return kMsgYes;
  });
  ZqlogArchiveResult r = archivezqlog(*db_, QTime(9, 0));
  EXPECT_EQ(r.status, ZqlogArchive::Postponed);
  EXPECT_EQ(rows(), 10001);
  EXPECT_EQ(shown.last(), "異動記錄檔使用中無法封存,下次封存(是)或要等待(否)");

  // Waiting (No) while the other one finishes: the archive goes through.
  shown.clear();
  setMessageSink([&](const Message& m) {
    shown.append(m.text);
    // The lock is released from inside the question, because archivezqlog is still running on this
    // thread and the test cannot act until it returns. Answering No then lets the waiting call get
    // the lock.
    if (m.kind == MsgKind::YesNo) other->releaseExclusive("syszqlog");
    return kMsgNo;
  });
  r = archivezqlog(*db_, QTime(9, 0));
  EXPECT_EQ(r.status, ZqlogArchive::Archived) << r.error.toStdString();
  EXPECT_EQ(rows(), 0);
}

TEST_P(ChangeLog, ArchiveOnlyWhenTheLogIsOn) {
  // A blank switch keeps the archive off and does not even create the table, although insertlog
  // would write with the same setting.
  logOn(" ");
  EXPECT_EQ(archivezqlog(*db_).status, ZqlogArchive::Off);
  EXPECT_FALSE(exists());
  logOn("1");
  EXPECT_EQ(archivezqlog(*db_).status, ZqlogArchive::NotDue);
  EXPECT_TRUE(exists());  // made when missing
}

TEST_P(ChangeLog, ProgramConnectionForms) {
  logOn("1");
  // The forms without a database argument use the program-wide connection; with none set they
  // report failure instead of writing.
  setDatabase(nullptr);
  EXPECT_FALSE(insertlog("a", "", "", ""));  // no connection yet
  EXPECT_EQ(archivezqlog().status, ZqlogArchive::Failed);
  setDatabase(tdb_->connect());
  EXPECT_TRUE(crtzqlog());
  EXPECT_TRUE(insertlog("進入系統", "K1", "TIREL", ""));
  EXPECT_EQ(archivezqlog().status, ZqlogArchive::NotDue);
  setDatabase(nullptr);
  // Counted through the fixture's connection, so the row written on the other one has been
  // committed. The call made without a connection left nothing behind.
  EXPECT_EQ(rows(), 1);
}

// Runs each ChangeLog test once per available backend and puts the backend's name into the test
// name.
INSTANTIATE_TEST_SUITE_P(Backends, ChangeLog, ::testing::ValuesIn(sp::test::backends()),
                         [](const auto& info) { return std::string(sp::test::backendName(info.param)); });

}  // namespace
