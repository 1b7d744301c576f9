// Invoice numbers from the purchased ranges: the routines' edge cases, the typed refusals, takes
// inside open saves, two workstations racing over one range, killed workstations, a counter
// set back by hand, the checks before a take and the check digits.
#include "invoice/invoicenumbers.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include "frame/settings/globals.h"
#include "frame/settings/settings.h"
#include "frame/settings/settingscatalog.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "schema/st_builder.h"
#include "schema/tax_tables.h"
#include "support/datafixture.h"
#include "support/programstate.h"

using namespace sp;
using namespace sp::invoice;

namespace {

// One row of recpseq: by default 100 triplicate numbers under KM and 100 duplicate ones under AB,
// nothing issued yet, valid for May and June 2024 (113 + 1911 = 2024). Fields ending in 3 belong
// to the triplicate range, those in 2 to the duplicate one; rfixmark 1 makes the triplicate range
// serve both.
struct Rec {
  QString tradeno = "0001";
  QString rphead3 = "KM", init3 = "00000001", final3 = "00000100", nowcount3;
  QString rphead2 = "AB", init2 = "00000001", final2 = "00000100", nowcount2;
  QString brecpmoth = "11305", erecpmoth = "11306";
  int rfixmark = 0;
};

class Invoice : public test::DataFixture {
 protected:
  void SetUp() override {
    DataFixture::SetUp();
    if (HasFatalFailure()) return;
    // Till and user have to be set before any take, because each log row records them as machno
    // and userno; TakeEdgeCases reads T01 and U7 back.
    frame::setting::put(frame::setting::tillno, QStringLiteral("T01"));
    frame::globals().xnowuser = "U7";
    QString err;
    ASSERT_TRUE(schema::_indextax(*db_, {}, &err)) << err.toStdString();
    // The stored bills are needed as well as the TAX tables: a take also skips numbers that a bill
    // in outp already carries.
    ASSERT_TRUE(db_->createTable(*db::Registry::instance().table("outp", "ST"))) << db_->lastError().toStdString();
  }
  void add(const Rec& r) {
    QString err;
    // The condition 1 = 0 opens the table without loading a row, since the cursor is used only to
    // append. Going through the cursor stores blanks the way the program does, not as hand-written
    // SQL would.
    auto c = db::Cursor::openTable(*db_, "recpseq", db::Buffering::Table, &err, "1 = 0");
    ASSERT_TRUE(c) << err.toStdString();
    c->append();
    const std::pair<const char*, QVariant> values[] = {
        {"tradeno", r.tradeno},     {"rphead3", r.rphead3},     {"init3", r.init3},         {"final3", r.final3},
        {"nowcount3", r.nowcount3}, {"rphead2", r.rphead2},     {"init2", r.init2},         {"final2", r.final2},
        {"nowcount2", r.nowcount2}, {"brecpmoth", r.brecpmoth}, {"erecpmoth", r.erecpmoth}, {"rfixmark", r.rfixmark}};
    for (const auto& [f, v] : values) ASSERT_TRUE(c->setValue(f, v)) << f;
    ASSERT_TRUE(c->save(false, &err)) << err.toStdString();
  }
  // A null counter and an empty one both come back as the empty string, so tests can compare with
  // "" whichever the backend stores.
  QString field(const char* f, const QString& serial = "0001") {
    return db_
        ->scalar(QString("SELECT \"%1\" FROM %2 WHERE \"tradeno\" = ?").arg(f, db_->qualified("TAX", "recpseq")),
                 {serial})
        .toString();
  }
  // The order is by invoice number whatever column is asked for, not by time of issue. Expected
  // lists must follow it: AB numbers come before KM ones even when taken later.
  QStringList logged(const char* col = "recpno") {
    QList<QVariantList> rows;
    EXPECT_TRUE(db_->select(
        QString("SELECT \"%1\" FROM %2 ORDER BY \"recpno\"").arg(col, db_->qualified("TAX", "recplog")), {}, &rows));
    QStringList out;
    for (const auto& r : rows) out << r.value(0).toString();
    return out;
  }
  // A standalone triplicate take (mode "1", no bill number) from serial 0001. Passing another
  // connection makes it the take of a second workstation.
  QString take3(db::Database* d = nullptr) {
    return getrecp("recpseq", "nowcount3", "rphead3", "1", "", 1, "0001", d ? d : db_.get());
  }
};

// The counter holds the last number issued, not the next one, so a blank counter means that
// nothing has been issued.
struct EdgeCase {
  const char* name;
  int kind;  // 1 or 2
  const char* track;
  const char* first;
  const char* end;
  const char* counter;
  const char* expect;        // "NODATA" or the number
  const char* counterAfter;  // the range's counter afterwards
  int clsAfter;
};

TEST_P(Invoice, TakeEdgeCases) {
  // The next number is the counter plus one, or the first number if the counter is blank or below
  // it: 00000099 gives 00000100, while 00000010 in a range from 00000050 gives 00000050. Only the
  // take that issues the end number sets clsmark; a range found already at its end answers NODATA
  // and leaves the mark at 0. Numbers that are not eight digits, or a track that is not two
  // capitals, issue nothing.
  const EdgeCase cases[] = {
      {"one below the end issues the end and closes", 1, "KM", "00000001", "00000100", "00000099", "KM00000100",
       "00000100", 1},
      {"at the end: nothing", 1, "KM", "00000001", "00000100", "00000100", "NODATA", "00000100", 0},
      {"past the end: nothing", 1, "KM", "00000001", "00000100", "00000150", "NODATA", "00000150", 0},
      {"blank counter starts at the first number", 1, "KM", "00000050", "00000100", "", "KM00000050", "00000050", 0},
      {"counter at the first number", 1, "KM", "00000050", "00000100", "00000050", "KM00000051", "00000051", 0},
      {"counter below the first number", 1, "KM", "00000050", "00000100", "00000010", "KM00000050", "00000050", 0},
      {"single-number range", 1, "KM", "00000070", "00000070", "", "KM00000070", "00000070", 1},
      {"short end number", 1, "KM", "00000001", "100", "00000010", "NODATA", "00000010", 0},
      {"short counter", 1, "KM", "00000001", "00000100", "123", "NODATA", "123", 0},
      {"blank track", 1, "", "00000001", "00000100", "00000123", "NODATA", "00000123", 0},
      {"small letters", 1, "km", "00000001", "00000100", "00000001", "NODATA", "00000001", 0},
      {"reversed range", 1, "KM", "00000100", "00000001", "", "NODATA", "", 0},
      {"last duplicate closes the record", 2, "AB", "00000001", "00000100", "00000099", "AB00000100", "00000100", 1},
  };
  for (const EdgeCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The log must go as well as the range. Two of the cases expect KM00000050, and a log row left
    // by the first would make the second skip to KM00000051.
    ASSERT_TRUE(db_->exec("DELETE FROM " + db_->qualified("TAX", "recpseq")));
    ASSERT_TRUE(db_->exec("DELETE FROM " + db_->qualified("TAX", "recplog")));
    Rec r;
    // References into r let one assignment fill either kind. The other range keeps its defaults
    // and still has all its numbers, so clsmark 1 in these cases shows that one exhausted range
    // closes the whole record.
    QString& track = c.kind == 1 ? r.rphead3 : r.rphead2;
    QString& first = c.kind == 1 ? r.init3 : r.init2;
    QString& end = c.kind == 1 ? r.final3 : r.final2;
    QString& counter = c.kind == 1 ? r.nowcount3 : r.nowcount2;
    track = c.track, first = c.first, end = c.end, counter = c.counter;
    add(r);
    const char* counterField = c.kind == 1 ? "nowcount3" : "nowcount2";
    const char* trackField = c.kind == 1 ? "rphead3" : "rphead2";
    EXPECT_EQ(getrecp("recpseq", counterField, trackField, "1", "", c.kind, "0001", db_.get()), c.expect);
    // After NODATA the counter must read exactly as before, even when it was malformed, like
    // "123".
    EXPECT_EQ(field(counterField), c.counterAfter);
    EXPECT_EQ(field("clsmark").toInt(), c.clsAfter);
    if (c.clsAfter) {
      EXPECT_EQ(getrecp("recpseq", counterField, trackField, "1", "", c.kind, "0001", db_.get()), "NODATA");
    }
  }

  // The serial is found without its trailing blanks; the peek writes nothing.
  ASSERT_TRUE(db_->exec("DELETE FROM " + db_->qualified("TAX", "recpseq")));
  ASSERT_TRUE(db_->exec("DELETE FROM " + db_->qualified("TAX", "recplog")));
  Rec r;
  r.nowcount3 = "00000007";
  add(r);
  // Mode "0" is the peek: it answers 8 while the counter stays at 7. The take after it therefore
  // gets the same 8, this time with the table name in capitals.
  EXPECT_EQ(getrecp("recpseq", "nowcount3", "rphead3", "0", "", 1, "0001      ", db_.get()), "KM00000008");
  EXPECT_EQ(field("nowcount3"), "00000007");
  EXPECT_EQ(getrecp("RECPSEQ", "nowcount3", "rphead3", "1", "", 1, "0001      ", db_.get()), "KM00000008");
  // Only the two field pairs of its callers, only modes 0 and 1, only known serials.
  for (auto [table, counter, track, mode, kind, serial] :
       {std::tuple{"recpseq", "nowcount3", "rphead2", "1", 1, "0001"},
        {"recpseq", "nowcount2", "rphead2", "1", 1, "0001"},
        {"recpseq", "nowcount3", "rphead3", "1", 2, "0001"},
        {"outp", "nowcount3", "rphead3", "1", 1, "0001"},
        {"recpseq", "tradeno", "rphead3", "1", 1, "0001"},
        {"recpseq", "nowcount3", "rphead3", "2", 1, "0001"},
        {"recpseq", "nowcount3", "rphead3", "1", 1, "0002"}})
    EXPECT_EQ(getrecp(table, counter, track, mode, "", kind, serial, db_.get()), "NODATA") << counter << track << kind;
  // None of the refused calls above moved the counter or wrote a log row, so the one take before
  // them is still all there is.
  EXPECT_EQ(field("nowcount3"), "00000008");
  EXPECT_EQ(logged(), QStringList({"KM00000008"}));
  EXPECT_EQ(logged("machno"), QStringList({"T01"}));
  EXPECT_EQ(logged("userno"), QStringList({"U7"}));
  EXPECT_EQ(logged("tradeno"), QStringList({"0001"}));
}

// getnowrecp joins the track and the counter as they stand, without adding one, so it names the
// number issued last.
TEST_P(Invoice, CurrentNumberByTaxKind) {
  Rec r;
  r.nowcount3 = "00000012", r.nowcount2 = "00000034";
  add(r);
  // The same Rec is changed and stored again, so 0002 keeps both counters. With rfixmark 1 a
  // duplicate request must answer KM00000012 and ignore the 00000034 of the duplicate range.
  r.tradeno = "0002", r.rfixmark = 1;
  add(r);
  // A blank track is padded to its two places, so the digits always start at the third character.
  r.tradeno = "0003", r.rfixmark = 0, r.rphead3 = "", r.nowcount3 = "00000124";
  add(r);
  EXPECT_EQ(getnowrecp("0001", 1, db_.get()), "KM00000012");
  EXPECT_EQ(getnowrecp("0001", 2, db_.get()), "AB00000034");
  EXPECT_EQ(getnowrecp("0001", 3, db_.get()), "AB00000034");  // zero-rated with separate ranges: the duplicate
  EXPECT_EQ(getnowrecp("0002", 2, db_.get()), "KM00000012");  // one range for both kinds
  EXPECT_EQ(getnowrecp("0003", 1, db_.get()), "  00000124");
  EXPECT_EQ(getnowrecp("0009", 1, db_.get()), "");
}

// The old routine folds all refusals into NODATA; take and peek keep them apart. Here the
// triplicate counter stands at its end (UsedUp), and A1 is not a track of two letters (NotSetUp).
TEST_P(Invoice, TypedResultsSayWhyNothingWasIssued) {
  Rec r;
  r.nowcount3 = "00000100";
  r.rphead2 = "A1";
  add(r);
  InvoiceNumbers n(db_.get());
  EXPECT_EQ(n.take("0001", RangeKind::Triplicate).status, TakeStatus::UsedUp);
  EXPECT_EQ(n.take("0001", RangeKind::Duplicate).status, TakeStatus::NotSetUp);
  EXPECT_EQ(n.take("0404", RangeKind::Triplicate).status, TakeStatus::NoRecord);
  EXPECT_EQ(n.peek("0001", RangeKind::Triplicate).status, TakeStatus::UsedUp);
  EXPECT_TRUE(logged().isEmpty());

  // Another workstation holds the range: standalone, the user is asked and may give up.
  ASSERT_TRUE(db_->exec("UPDATE " + db_->qualified("TAX", "recpseq") + " SET \"nowcount3\" = ''"));
  QString err;
  auto other = tdb_->connect(&err);
  ASSERT_TRUE(other) << err.toStdString();
  // The open transaction keeps the range locked after the take, which is what the second
  // connection runs into below.
  ASSERT_TRUE(db_->begin());
  ASSERT_EQ(n.take("0001", RangeKind::Triplicate, "S0001").number, "KM00000001");
  int asked = 0;
  // The handler answers whether to go on waiting. The first call makes asked 1 and returns true,
  // the second makes it 2 and returns false, so the take gives up after exactly two questions and
  // must leave no transaction open behind it.
  other->setLockWaitHandler([&](db::LockKind) { return ++asked < 2; });
  InvoiceNumbers there(other.get());
  EXPECT_EQ(there.take("0001", RangeKind::Triplicate).status, TakeStatus::LockCancelled);
  EXPECT_EQ(asked, 2);
  EXPECT_FALSE(other->inTransaction());
  // SQLite locks the whole database for writing and not single rows, so two open saves side by
  // side are tried only on the other backends.
  if (!other->isSqlite()) {
    // Inside an open save it never asks: the lock's timeout fails the take, and with it the save.
    asked = 0;
    ASSERT_TRUE(other->begin());
    const TakeResult t = there.take("0001", RangeKind::Triplicate);
    EXPECT_EQ(t.status, TakeStatus::Failed);
    EXPECT_EQ(asked, 0);
    other->rollback();
  }
  // Only the commit frees the range. The second workstation then gets 2, because it reads the
  // counter after the lock and not the value from before its wait.
  ASSERT_TRUE(db_->commit());
  EXPECT_EQ(there.take("0001", RangeKind::Triplicate).number, "KM00000002");
  EXPECT_EQ(logged(), QStringList({"KM00000001", "KM00000002"}));
  EXPECT_EQ(logged("billno"), QStringList({"S0001", ""}));
}

// Counter and log row must share the caller's transaction. Had the log row outlived the rollback,
// the take for S2 would skip KM00000001 and leave a gap; had the counter, it would go on at 3.
TEST_P(Invoice, RollbackUndoesCounterAndLogTogether) {
  add(Rec{});
  InvoiceNumbers n(db_.get());
  ASSERT_TRUE(db_->begin());
  EXPECT_EQ(n.take("0001", RangeKind::Triplicate, "S1").number, "KM00000001");
  EXPECT_EQ(n.take("0001", RangeKind::Triplicate, "S1").number, "KM00000002");
  // A take inside an open save must not commit or end it; the caller alone decides about both
  // numbers.
  EXPECT_TRUE(db_->inTransaction());
  ASSERT_TRUE(db_->rollback());
  EXPECT_EQ(field("nowcount3"), "");
  EXPECT_TRUE(logged().isEmpty());
  ASSERT_TRUE(db_->begin());
  EXPECT_EQ(n.take("0001", RangeKind::Triplicate, "S2").number, "KM00000001");
  ASSERT_TRUE(db_->commit());
  EXPECT_EQ(logged("billno"), QStringList({"S2"}));
}

TEST_P(Invoice, CounterSetBackByHandSkipsIssuedNumbers) {
  add(Rec{});
  for (const char* want : {"KM00000001", "KM00000002", "KM00000003"}) EXPECT_EQ(take3(), want);
  // A stored bill carries a number the log never saw (typed before the log existed).
  ASSERT_TRUE(db_->exec("INSERT INTO " + db_->qualified("ST", "outp") +
                        " (\"tradeno\", \"recpno\") VALUES ('B1', 'KM00000005')"));
  // With the counter at zero the search starts again at 1. It passes 1 to 3, which are in the log,
  // and issues 4; the next take passes 5, which only the bill B1 holds, and issues 6.
  ASSERT_TRUE(db_->exec("UPDATE " + db_->qualified("TAX", "recpseq") + " SET \"nowcount3\" = '00000000'"));
  EXPECT_EQ(take3(), "KM00000004");
  EXPECT_EQ(take3(), "KM00000006");
  EXPECT_EQ(field("nowcount3"), "00000006");
  // A TAX without the log gets it at the next take.
  ASSERT_TRUE(db_->dropTable("TAX", "recplog"));
  EXPECT_EQ(take3(), "KM00000007");
  EXPECT_EQ(logged(), QStringList({"KM00000007"}));
  EXPECT_EQ(InvoiceNumbers(db_.get()).peek("0001", RangeKind::Triplicate).number, "KM00000008");
}

// Two workstations take from one range of 100 until it is used up, standalone and inside open
// saves of which some roll back.
TEST_P(Invoice, TwoWorkstationsShareOneRangeWithoutDuplicates) {
  add(Rec{});
  QTemporaryDir out;
  ASSERT_TRUE(out.isValid());
  // This runs in a forked child, which must leave through _exit on every path: returning would run
  // the rest of the test and the fixture's teardown a second time on the parent's connection. For
  // the same reason it opens a connection of its own. A failed EXPECT would be lost with the
  // child, so distinct exit codes tell the parent which step failed.
  auto work = [&](int who) {
    QString err;
    auto d = tdb_->connect(&err);
    if (!d) _exit(2);
    // Always waiting means that a busy range never shows up as a failed take, so a child stops
    // only when the range is used up.
    d->setLockWaitHandler([](db::LockKind) { return true; });
    QFile f(QDir(out.path()).filePath(QString::number(who)));
    if (!f.open(QIODevice::WriteOnly)) _exit(3);
    InvoiceNumbers n(d.get());
    for (int i = 0;; ++i) {
      const int how = i % 3;  // 0 standalone, 1 inside a committed save, 2 inside a rolled-back save
      if (how && !d->begin()) _exit(4);
      const TakeResult t = n.take("0001", RangeKind::Triplicate, QString("W%1-%2").arg(who).arg(i));
      // The end can be met in any of the three modes, so a save begun for this round has to be
      // rolled back before leaving.
      if (t.status == TakeStatus::UsedUp) {
        if (how) d->rollback();
        break;
      }
      if (!t.ok()) _exit(5);
      // A rolled-back number is not written to the file, because it goes back to the range and
      // will be issued again. This child carries on until UsedUp, so even 00000100 given back here
      // is still taken by one of the two.
      if (how == 2) {
        if (!d->rollback()) _exit(6);
        continue;
      }
      if (how == 1 && !d->commit()) _exit(7);
      // Written only after the commit, so the file lists just the numbers that this workstation
      // really keeps.
      f.write((t.number + "\n").toUtf8());
      f.flush();
    }
    f.close();
    _exit(0);
  };
  pid_t kids[2];
  for (int w = 0; w < 2; ++w) {
    kids[w] = fork();
    if (kids[w] == 0) work(w);
  }
  for (pid_t k : kids) {
    int status = 0;
    waitpid(k, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
  }
  QStringList all;
  for (int w = 0; w < 2; ++w) {
    QFile f(QDir(out.path()).filePath(QString::number(w)));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    for (const QByteArray& line : f.readAll().split('\n'))
      if (!line.isEmpty()) all << QString::fromUtf8(line);
  }
  // The count and the set together rule out duplicates; the comparison with the full list then
  // rules out gaps, and the log must agree with what the children received.
  EXPECT_EQ(all.size(), 100);
  EXPECT_EQ(QSet<QString>(all.begin(), all.end()).size(), 100);
  all.sort();
  QStringList want;
  for (int i = 1; i <= 100; ++i) want << "KM" + QString::number(i).rightJustified(8, '0');
  EXPECT_EQ(all, want);
  EXPECT_EQ(logged(), want);
  EXPECT_EQ(field("nowcount3"), "00000100");
  EXPECT_EQ(field("clsmark").toInt(), 1);
  EXPECT_EQ(take3(), "NODATA");
}

// A workstation killed after its take committed keeps its number; one killed inside its open
// save gives nothing out. Either way the next take issues nothing twice.
TEST_P(Invoice, KilledWorkstationsIssueNothingTwice) {
  // The log makes the run readable: the first child commits 1 and the restart takes 2; the second
  // child dies holding 3 uncommitted, and the restart takes that same 3.
  add(Rec{});
  QTemporaryDir out;
  ASSERT_TRUE(out.isValid());
  for (bool midTake : {false, true}) {
    SCOPED_TRACE(midTake ? "killed mid-take" : "killed after the take");
    const QString file = QDir(out.path()).filePath(midTake ? "mid" : "after");
    const pid_t kid = fork();
    if (kid == 0) {
      QString err;
      auto d = tdb_->connect(&err);
      if (!d) _exit(2);
      InvoiceNumbers n(d.get());
      if (midTake && !d->begin()) _exit(3);
      const TakeResult t = n.take("0001", RangeKind::Triplicate, "K");
      QFile f(file);
      if (!t.ok() || !f.open(QIODevice::WriteOnly)) _exit(4);
      // The number goes to a file because the killed child can report nothing else. Closing hands
      // the data to the system, so it survives the kill.
      f.write(t.number.toUtf8());
      f.close();
      // SIGKILL cannot be caught, so no destructor runs and the client sends no rollback; undoing
      // the open save is left to the database alone.
      raise(SIGKILL);  // no commit, no clean close
      _exit(5);
    }
    int status = 0;
    waitpid(kid, &status, 0);
    // This tells the intended kill from an early _exit after a failed step, which would leave the
    // file missing or empty.
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString theirs = QString::fromUtf8(f.readAll());
    // A restart: a fresh connection.
    QString err;
    auto d = tdb_->connect(&err);
    ASSERT_TRUE(d) << err.toStdString();
    // The dead session's lock may not be free at once, so the restart waits for it instead of
    // giving up.
    d->setLockWaitHandler([](db::LockKind) { return true; });
    const QString mine = take3(d.get());
    if (midTake) EXPECT_EQ(mine, theirs);  // never issued: the rollback gave it back with its log row
    else EXPECT_NE(mine, theirs);
  }
  const QStringList log = logged();
  EXPECT_EQ(log, QStringList({"KM00000001", "KM00000002", "KM00000003"}));
  EXPECT_EQ(QSet<QString>(log.begin(), log.end()).size(), log.size());
}

INSTANTIATE_TEST_SUITE_P(Backends, Invoice, ::testing::ValuesIn(sp::test::backends()),
                         [](const auto& info) { return std::string(sp::test::backendName(info.param)); });

// ---- Without a database ----

TEST(InvoiceRules, CheckDigits) {
  // Methods 1 to 3 give one digit as text, and 0, 4 and 5 give none. For an empty number, methods
  // 2 and 3 still answer "0" while method 1 answers nothing, so callers cannot treat the three
  // alike.
  EXPECT_EQ(InvoiceNumbers::checkDigit("KM58203746", 1), "5");
  EXPECT_EQ(InvoiceNumbers::checkDigit("KM58203746", 2), "5");
  EXPECT_EQ(InvoiceNumbers::checkDigit("KM58203746", 3), "7");
  for (int m : {0, 4, 5}) EXPECT_EQ(InvoiceNumbers::checkDigit("KM58203746", m), "") << m;
  EXPECT_EQ(InvoiceNumbers::checkDigit("", 2), "0");
  EXPECT_EQ(InvoiceNumbers::checkDigit("", 3), "0");
  EXPECT_EQ(InvoiceNumbers::checkDigit("", 1), "");
  EXPECT_EQ(InvoiceNumbers::checkDigit("YZ00000000", 1), "3");  // Y and Z count 9: 9 + 27 = 36
}

// The return value says whether a bill of this tax kind takes a number at all. Kind 3 takes none
// with separate ranges, but with rfixmark 1 all three kinds draw on the triplicate range.
TEST(InvoiceRules, RangeByTaxKindAndCombinedRanges) {
  const struct {
    int taxmark, rfixmark;
    bool takes;
    RangeKind kind;
  } cases[] = {
      {1, 0, true, RangeKind::Triplicate}, {2, 0, true, RangeKind::Duplicate},  {3, 0, false, {}},
      {1, 1, true, RangeKind::Triplicate}, {2, 1, true, RangeKind::Triplicate}, {3, 1, true, RangeKind::Triplicate},
  };
  for (const auto& c : cases) {
    RangeKind k = RangeKind::Triplicate;
    EXPECT_EQ(InvoiceNumbers::rangeFor(c.taxmark, c.rfixmark, &k), c.takes) << c.taxmark << c.rfixmark;
    // The range is compared only if a number is taken; otherwise the kind in the table is just a
    // filler.
    if (c.takes) {
      EXPECT_EQ(k, c.kind) << c.taxmark << c.rfixmark;
    }
  }
}

TEST(InvoiceRules, ChecksBeforeATake) {
  const test::ProgramState state;
  frame::setting::put(frame::setting::datemode, '1');  // calendar years on screen; the month key stays Taiwan
  const QDate may(2024, 5, 10);
  // The key is the year less 1911 followed by the two-digit month: 2024 gives 113 and 05. Years
  // below 100 are not padded, so February 2006 gives the four characters 9502.
  EXPECT_EQ(InvoiceNumbers::invoiceMonth(may), "11305");
  EXPECT_EQ(InvoiceNumbers::invoiceMonth(QDate(2006, 2, 1)), "9502");
  // ok stays an empty string: no message means that the take may go ahead.
  const QString ok, set02 = kMsgSetupWrong02, set03 = kMsgSetupWrong03, used = kMsgUsedUp, month = kMsgWrongMonth;
  // Starts from a record that passes every check, so each case changes only what it names and its
  // message can come from nothing else.
  auto found = [](std::function<void(PurchaseRecord&)> change) {
    PurchaseRecord r;
    r.found = true;
    r.tradeno = "0001", r.rphead3 = "KM", r.init3 = "00000001", r.final3 = "00000100";
    r.rphead2 = "AB", r.init2 = "00000001", r.final2 = "00000100";
    r.brecpmoth = "11305", r.erecpmoth = "11306";
    change(r);
    return r;
  };
  // Both ends of the period count: 30 June 2024 is 11306 and passes, 1 July is 11307 and does not.
  // With separate ranges both are checked whatever the bill needs, so a faulty or exhausted
  // duplicate range also stops a triplicate bill. With rfixmark 1 only the triplicate fields
  // count, and a bad setup has its own message.
  const struct {
    const char* name;
    PurchaseRecord record;
    QDate date;
    QString message;
  } cases[] = {
      {"set up, first month", found([](auto&) {}), may, ok},
      {"second month", found([](auto&) {}), QDate(2024, 6, 30), ok},
      {"another month", found([](auto&) {}), QDate(2024, 7, 1), month},
      {"blank track alone", found([](auto& r) { r.rphead3 = "", r.nowcount3 = "00000123"; }), may, set03},
      {"blank duplicate end alone", found([](auto& r) { r.final2 = ""; }), may, set03},
      {"combined: blank first number", found([](auto& r) { r.rfixmark = 1, r.init3 = ""; }), may, set02},
      {"combined: duplicate not looked at",
       found([](auto& r) { r.rfixmark = 1, r.rphead2 = "", r.nowcount2 = "00000100"; }), may, ok},
      {"triplicate used up", found([](auto& r) { r.nowcount3 = "00000100"; }), may, used},
      {"duplicate used up stops a triplicate bill too", found([](auto& r) { r.nowcount2 = "00000100"; }), may, used},
      {"no record", PurchaseRecord{}, may, set03},
  };
  for (const auto& c : cases) EXPECT_EQ(InvoiceNumbers::checkBeforeTake(c.record, c.date), c.message) << c.name;
}

// takeForBill joins the steps tested singly above: the checks, the choice of range by tax kind,
// then the take.
TEST_P(Invoice, TakeForABill) {
  Rec r;
  r.nowcount2 = "00000041";
  add(r);
  InvoiceNumbers n(db_.get());
  const QDate may(2024, 5, 10);
  BillNumber b = n.takeForBill("0001", 1, may, "S1");
  EXPECT_TRUE(b.ok);
  EXPECT_EQ(b.number, "KM00000001");
  b = n.takeForBill("0001", 2, may, "S2");
  EXPECT_EQ(b.number, "AB00000042");
  // Callers must look at ok and not at the number: here an empty number is a success, and nothing
  // is logged.
  b = n.takeForBill("0001", 3, may, "S3");  // zero-rated, separate ranges: printed without a number
  EXPECT_TRUE(b.ok);
  EXPECT_EQ(b.number, "");
  // August 2024 is 11308, outside 11305 to 11306, so the bill is refused before a number is used.
  b = n.takeForBill("0001", 1, QDate(2024, 8, 1), "S4");
  EXPECT_FALSE(b.ok);
  EXPECT_EQ(b.message, QString(kMsgWrongMonth));
  b = n.takeForBill("0404", 1, may, "S5");
  EXPECT_EQ(b.status, TakeStatus::NoRecord);
  EXPECT_EQ(b.message, QString(kMsgSetupWrong03));
  // Five bills leave two log rows; the zero-rated one and the two refusals used nothing up.
  EXPECT_EQ(logged(), QStringList({"AB00000042", "KM00000001"}));
}

}  // namespace
