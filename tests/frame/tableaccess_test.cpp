// Opening, exclusive opens, file and record locks between two workstations (two connections),
// the locked write, and temporary tables.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "frame/data/tableaccess.h"
#include "frame/data/workspace.h"
#include "frame/messages/msgbox.h"
#include "frame/settings/globals.h"
#include "frametest.h"
#include "platform/db/cursor.h"
#include "support/testdb.h"

using namespace sp;
using namespace sp::frame;

namespace {

// Title and text joined by '|', the form answerLocks builds for each message, so a reworded
// message box makes the comparisons fail.
const QString kFileBusy = QStringLiteral("訊息視窗|目前檔案被鎖定,請重試");
const QString kRecordBusy = QStringLiteral("訊息視窗|目前記錄被鎖定,請重試");

// The Candidate tag on ckno is what makes a second "A" fail when a test writes one. The view
// shares the base table, so a hold on the table can be tested through another name.
void registerFixture() {
  db::TableDef t;
  t.database = "ST";
  t.name = "tacnt";
  t.add(db::C("ckno", 10)).add(db::N("seqno", 10, 0)).add(db::C("note", 20));
  t.addTag("ckno", "ckno", db::TagKind::Candidate);
  db::Registry::instance().addTable(t);
  db::ViewDef v;
  v.name = "tacnt_v";
  v.baseTable = "tacnt";
  v.columns = db::allColumns(t, true, {"ckno"});
  v.order = {"ckno"};
  db::Registry::instance().addView(v);
}

class TableAccess : public frame::test::FrameTest, public ::testing::WithParamInterface<sp::test::Backend> {
 protected:
  // The definitions are registered first because createTable takes the table from the registry. It
  // is created once, through a_; b_ reaches it because both connections start from the same test
  // database settings.
  void SetUp() override {
    FrameTest::SetUp();
    registerFixture();
    tdb_ = std::make_unique<sp::test::TestDatabase>(GetParam());
    // Two workstations: two connections under names of their own.
    QString err;
    db::ConnectionSettings s = tdb_->settings();
    s.workstation = "till-a";
    a_ = db::Database::open(s, &err);
    ASSERT_TRUE(a_) << err.toStdString();
    s.workstation = "till-b";
    b_ = db::Database::open(s, &err);
    ASSERT_TRUE(b_) << err.toStdString();
    ASSERT_TRUE(a_->createTable(*db::Registry::instance().table("tacnt")));
    // Rows A and B both start with seqno 1. Later checks count on this: two rows after opening,
    // and B back at 1 after a rolled back write.
    for (const char* k : {"A", "B"})
      ASSERT_TRUE(a_->exec(
          QString("INSERT INTO %1 (\"ckno\", \"seqno\", \"note\") VALUES (?, 1, '')").arg(a_->qualified("ST", "tacnt")),
          {k}));
    // The handler turns a lock wait into a message box question, which the tests then answer
    // through the message sink.
    installLockWaitHandler(*a_);
    installLockWaitHandler(*b_);
    wa_ = std::make_unique<Workspace>(*a_);
    wb_ = std::make_unique<Workspace>(*b_);
  }
  // Workspaces are built on the connections and the connections on the test database, so they go
  // in that order. A test may have reset wb_ already; a second reset does nothing.
  void TearDown() override {
    wa_.reset();
    wb_.reset();
    a_.reset();
    b_.reset();
    tdb_.reset();
    FrameTest::TearDown();
  }
  // openfile takes its table name from globals, not from an argument. A failed open is recorded
  // but doesn't stop the test, so null can come back to the caller.
  db::Cursor* open(Workspace& ws, const QString& name) {
    globals().ctablename = name;
    QString err;
    db::Cursor* c = openfile(ws, db::Buffering::Row, &err);
    EXPECT_TRUE(c) << err.toStdString();
    return c;
  }
  // Answers the lock questions: Retry `retries` times, then Cancel; checks no transaction is open.
  void answerLocks(db::Database& asker, int retries) {
    // The sink stays installed after this returns and holds asker by reference. It counts
    // questions by the size of shown, so clearing shown gives the next lock attempt its full
    // number of retries again.
    setMessageSink([this, &asker, retries](const Message& m) {
      shown.append(m.title + QLatin1Char('|') + m.text);
      EXPECT_FALSE(asker.inTransaction()) << "asked with a transaction open";
      // With retries 1, the first message makes the size 1 and gets Retry, the second makes it 2
      // and gets Cancel.
      return int(shown.size()) <= retries ? kMsgRetry : kMsgCancel;
    });
  }
  // Reads by SQL through the given connection, past any cursor buffer, so it shows what the other
  // workstation would find. A missing row also gives 0.
  qlonglong seqnoSeenBy(db::Database& d, const char* ckno) {
    return d.scalar(QString("SELECT \"seqno\" FROM %1 WHERE \"ckno\" = ?").arg(d.qualified("ST", "tacnt")), {ckno})
        .toLongLong();
  }

  // Members are destroyed in reverse order, which matches the release order in TearDown.
  std::unique_ptr<sp::test::TestDatabase> tdb_;
  std::unique_ptr<db::Database> a_, b_;
  std::unique_ptr<Workspace> wa_, wb_;
};

TEST_P(TableAccess, OpensTablesViewsAndTemporaryTablesUnderTheirStem) {
  db::Cursor* t = open(*wa_, "  TACNT ");
  ASSERT_TRUE(t);
  EXPECT_EQ(wa_->selectedAlias(), "tacnt");
  EXPECT_EQ(t->count(), 2);
  ASSERT_TRUE(open(*wa_, "tacnt_v"));
  EXPECT_EQ(wa_->selectedAlias(), "tacnt_v");

  globals().xtemppath = folder() + "/";
  const QString path = tempfile("F");
  ASSERT_TRUE(createdbf(path, {"rem C(24)"}, *wa_));
  // createdbf leaves the new table open under xalias; it is closed here so that the next open
  // really goes by the path with its extension.
  wa_->close(globals().xalias);
  db::Cursor* temp = open(*wa_, path + ".dbf");
  ASSERT_TRUE(temp);
  EXPECT_EQ(wa_->selectedAlias(), globals().xalias.toLower());

  // An unknown name fails through err alone, with no message box, unlike a table in use.
  globals().ctablename = "nosuch";
  QString err;
  EXPECT_EQ(openfile(*wa_, db::Buffering::Row, &err), nullptr);
  EXPECT_FALSE(err.isEmpty());
  EXPECT_TRUE(shown.isEmpty());
}

TEST_P(TableAccess, ExclusiveOpenIsRefusedOnceEverywhereElseUntilClosed) {
  globals().ctablename = "tacnt";
  ASSERT_TRUE(openonly(*wa_));

  // The other workstation: refused once, by openonly and by openfile alike.
  EXPECT_EQ(openonly(*wb_), nullptr);
  EXPECT_EQ(shown, QStringList{"警示視窗|檔案使用中(tacnt)"});
  shown.clear();
  globals().ctablename = "tacnt_v";  // a view over the held table
  EXPECT_EQ(openfile(*wb_), nullptr);
  EXPECT_EQ(shown, QStringList{"警示視窗|檔案使用中(tacnt_v)"});
  shown.clear();

  // Still open in its own workspace: refused, without looping.
  globals().ctablename = "tacnt";
  EXPECT_EQ(openonly(*wa_), nullptr);
  EXPECT_EQ(shown, QStringList{"警示視窗|檔案使用中(tacnt)"});
  EXPECT_TRUE(wa_->isOpen("tacnt"));  // the first open stays

  closefile("tacnt", *wa_);
  shown.clear();
  ASSERT_TRUE(openonly(*wb_));
  EXPECT_TRUE(shown.isEmpty());
  // b_ stays connected here, so it is the end of the workspace, not of the connection, that
  // releases the table.
  wb_.reset();  // closing the workspace gives it back
  EXPECT_TRUE(open(*wa_, "tacnt"));
}

TEST_P(TableAccess, FileLockHeldElsewhereAsksAndCancelFailsCleanly) {
  ASSERT_TRUE(open(*wa_, "tacnt"));
  ASSERT_TRUE(open(*wb_, "tacnt"));
  ASSERT_TRUE(lockfdb(*wa_));
  EXPECT_TRUE(isLocked(*a_, "tacnt"));

  answerLocks(*b_, 1);
  EXPECT_FALSE(lockfdb(*wb_));
  EXPECT_EQ(shown, (QStringList{kFileBusy, kFileBusy}));  // retried once, then cancelled
  EXPECT_FALSE(b_->inTransaction());
  EXPECT_FALSE(isLocked(*b_, "tacnt"));

  shown.clear();
  EXPECT_FALSE(lockrdb(*wb_));  // a record of a table locked elsewhere
  // first() on an empty list is invalid, so the test stops here if no question was asked.
  ASSERT_FALSE(shown.isEmpty());
  EXPECT_EQ(shown.first(), kRecordBusy);

  // A connection with a handler of its own (a worker's) is answered by it, and nothing is shown.
  shown.clear();
  int asked = 0;
  // True means wait again and false means give up: the first call returns true, the second false,
  // hence asked is 2.
  b_->setLockWaitHandler([&](db::LockKind k) {
    EXPECT_EQ(k, db::LockKind::File);
    return ++asked < 2;
  });
  EXPECT_FALSE(lockfdb(*wb_));
  EXPECT_EQ(asked, 2);
  EXPECT_TRUE(shown.isEmpty());
  EXPECT_FALSE(b_->inTransaction());
  // The handler above refers to the local variable asked, so it must be replaced before the test
  // body ends.
  installLockWaitHandler(*b_);

  ASSERT_TRUE(unlockdb(*wa_));
  EXPECT_FALSE(a_->inTransaction());
  shown.clear();
  EXPECT_TRUE(lockfdb(*wb_));
  EXPECT_TRUE(shown.isEmpty());
  EXPECT_TRUE(unlockdb(*wb_));
}

TEST_P(TableAccess, RecordLocksGuardRowsAndFileLocks) {
  db::Cursor* ca = open(*wa_, "tacnt");
  db::Cursor* cb = open(*wb_, "tacnt");
  ASSERT_TRUE(ca->seek({"A"}));
  ASSERT_TRUE(lockrdb(*wa_));
  // With no retries the first question is cancelled, so each refused lock leaves exactly one
  // message.
  answerLocks(*b_, 0);
  ASSERT_TRUE(cb->seek({"A"}));
  EXPECT_FALSE(lockrdb(*wb_));
  EXPECT_EQ(shown, QStringList{kRecordBusy});
  shown.clear();
  EXPECT_FALSE(lockfdb(*wb_));  // a file lock waits for the record locks too
  EXPECT_EQ(shown, QStringList{kFileBusy});
  shown.clear();
  // SQLite has no row locks, so locking B while A is held can only be tested on the other
  // backends.
  if (!b_->isSqlite()) {
    // Row by row: another row can be locked meanwhile, and a second lock inside the held one
    // is refused without a question.
    ASSERT_TRUE(cb->seek({"B"}));
    EXPECT_TRUE(lockrdb(*wb_));
    ASSERT_TRUE(cb->seek({"A"}));
    EXPECT_FALSE(lockrdb(*wb_));
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_TRUE(b_->inTransaction());  // the lock on B still stands
    EXPECT_TRUE(unlockdb(*wb_));
  }
  EXPECT_TRUE(unlockdb(*wa_));
  // cb stands on A whether or not the block above ran, so this is the same lock that was refused
  // before wa_ let go.
  EXPECT_TRUE(lockrdb(*wb_));
  EXPECT_TRUE(unlockdb(*wb_));
}

TEST_P(TableAccess, LockedWriteReadsTheCurrentRowsAndUnlockWritesThem) {
  db::Cursor* ca = open(*wa_, "tacnt");
  // Another workstation moves the counter after this one fetched it.
  ASSERT_TRUE(b_->exec(QString("UPDATE %1 SET \"seqno\" = 7 WHERE \"ckno\" = 'A'").arg(b_->qualified("ST", "tacnt"))));
  ASSERT_TRUE(lockfdb(*wa_));
  ASSERT_TRUE(ca->seek({"A"}));
  EXPECT_EQ(ca->num("seqno").toString(0), "7");  // read again under the lock
  // 7 + 1 gives the 8 checked below; counting on from the row as first fetched would give 2 and
  // lose the other workstation's change.
  ca->setValue("seqno", ca->num("seqno") + db::Decimal(1));
  ASSERT_TRUE(appenddb(*wa_));
  ca->setValue("ckno", "C");
  ASSERT_TRUE(unlockdb(*wa_));
  EXPECT_FALSE(a_->inTransaction());
  EXPECT_FALSE(ca->hasChanges());
  EXPECT_EQ(seqnoSeenBy(*b_, "A"), 8);
  // seqno was never set on the new row. As a missing row would read 0 too, the next check proves
  // that C exists.
  EXPECT_EQ(seqnoSeenBy(*b_, "C"), 0);
  EXPECT_TRUE(b_->scalar(QString("SELECT 1 FROM %1 WHERE \"ckno\" = 'C'").arg(b_->qualified("ST", "tacnt"))).isValid());

  // A write that fails (a second "A") rolls everything back and reverts the buffer.
  ASSERT_TRUE(lockfdb(*wa_));
  ASSERT_TRUE(ca->seek({"B"}));
  // This change is valid by itself; B still at 1 afterwards shows that it was undone together with
  // the duplicate key.
  ca->setValue("seqno", 99);
  ASSERT_TRUE(appenddb(*wa_));
  ca->setValue("ckno", "A");
  EXPECT_FALSE(unlockdb(*wa_));
  EXPECT_FALSE(a_->inTransaction());
  EXPECT_FALSE(ca->hasChanges());
  EXPECT_EQ(seqnoSeenBy(*b_, "B"), 1);
  EXPECT_FALSE(isLocked(*a_, "tacnt"));

  // Without a lock, unlockdb still writes what the work area changed.
  ASSERT_TRUE(ca->seek({"B"}));
  ca->setValue("seqno", 5);
  EXPECT_TRUE(unlockdb(*wa_));
  EXPECT_EQ(seqnoSeenBy(*b_, "B"), 5);
}

// Locking and appending need a selected table, while unlocking with nothing to write counts as
// success.
TEST_P(TableAccess, LocksWithNothingSelectedFail) {
  EXPECT_FALSE(lockfdb(*wa_));
  EXPECT_FALSE(lockrdb(*wa_));
  EXPECT_FALSE(appenddb(*wa_));
  EXPECT_TRUE(unlockdb(*wa_));
  EXPECT_FALSE(a_->inTransaction());
}

TEST_P(TableAccess, CreatedbfMakesATemporaryTableAndKeepsTheSelection) {
  globals().xtemppath = folder() + "/";
  ASSERT_TRUE(open(*wa_, "tacnt"));
  const QString path = tempfile("F");
  const QString alias = globals().xalias.toLower();
  // The count decides how many definitions are used: 3 of the 4 here, so "unused" never becomes a
  // column.
  createdbfFields() = {3, {"field01 C(20) null", "amo N(6,0)", "when D", "unused C(1)"}};
  QString err;
  ASSERT_TRUE(createdbf(path, *wa_, &err)) << err.toStdString();
  EXPECT_EQ(wa_->selectedAlias(), "tacnt");
  db::Cursor* c = wa_->cursor(alias);
  ASSERT_TRUE(c);
  ASSERT_EQ(c->columnCount(), 3);
  EXPECT_EQ(c->column(1).type.typeText(), "N(6)");
  c->append();
  c->setValue("field01", "x");
  ASSERT_TRUE(c->save());

  // The files made under the same name go with it; others stay.
  for (const QString& f : {path + ".csv", path + ".txt", folder() + "/other.csv"}) {
    QFile file(f);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  erasetemp(path, *wa_);
  EXPECT_FALSE(wa_->isOpen(alias));
  EXPECT_FALSE(a_->tempDef(alias));
  EXPECT_FALSE(QFile::exists(path + ".csv"));
  EXPECT_FALSE(QFile::exists(path + ".txt"));
  EXPECT_TRUE(QFile::exists(folder() + "/other.csv"));

  struct Bad {
    QString name;
    QStringList defs;
  };
  // In turn: an unknown type, two names that differ only in case, no columns at all, and a path
  // whose stem is a registered table.
  for (const Bad& bad : {Bad{"_tmp1", {"rem X(3)"}}, Bad{"_tmp2", {"a C(2)", "A N(3)"}}, Bad{"_tmp3", {}},
                         Bad{folder() + "/tacnt", {"a C(2)"}}}) {
    err.clear();
    EXPECT_FALSE(createdbf(bad.name, bad.defs, *wa_, &err)) << bad.name.toStdString();
    EXPECT_FALSE(err.isEmpty());
    EXPECT_FALSE(a_->tempDef(tableStem(bad.name)));
  }
  EXPECT_TRUE(a_->tempDef("tacnt") == nullptr);
  createdbfFields() = {5, {"a C(1)"}};  // more fields counted than listed
  EXPECT_FALSE(createdbf("_tmp4", *wa_));
  EXPECT_TRUE(wa_->isOpen("tacnt"));
  // The field list is global state, so it is emptied for whatever runs next.
  createdbfFields() = {};
}

// The stem is trimmed and lower-cased, and loses its directory, with either kind of slash, and its
// extension. An empty name stays empty.
TEST(TableAccessNames, StemOfNamesAndPaths) {
  struct Case {
    const char* name;
    const char* stem;
  };
  for (const Case& c : {Case{"seqno", "seqno"}, Case{" OUTP_V ", "outp_v"},
                        Case{"C:\\tmp\\_A1B2C3D4E.dbf", "_a1b2c3d4e"}, Case{"/tmp/x/_ABC", "_abc"}, Case{"", ""}})
    EXPECT_EQ(tableStem(c.name), c.stem) << c.name;
}

// Without a database even unlockdb fails, although it succeeds on a connected workspace with
// nothing selected.
TEST(TableAccessNoDatabase, DefaultWorkspaceFormsFailWithoutAConnection) {
  setDatabase(nullptr);
  EXPECT_EQ(openfile(), nullptr);
  EXPECT_EQ(openonly(), nullptr);
  EXPECT_FALSE(lockfdb());
  EXPECT_FALSE(unlockdb());
  EXPECT_FALSE(createdbf("_x", {"a C(1)"}));
}

// Each TEST_P above runs once per available backend, with the backend's name in the test name; the
// plain TEST cases run once.
INSTANTIATE_TEST_SUITE_P(Backends, TableAccess, ::testing::ValuesIn(sp::test::backends()),
                         [](const auto& info) { return std::string(sp::test::backendName(info.param)); });

}  // namespace
