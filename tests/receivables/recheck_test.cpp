// The receivable re-check on both backends: right data stay as they are, wrong settled amounts,
// marks and open amounts are rebuilt from the stored receipt lines, the ranges limit what is
// touched, and a receipt saved by another workstation during a run waits and is not lost.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "forms/framework/search/pickers.h"
#include "forms/framework/search/seekwindow.h"
#include "frame/menus/screens.h"
#include "receivables/cashreceipts/cashsearch.h"
#include "receivables/checks/chkall.h"
#include "receivables/checks/datacheckpanel.h"
#include "receivables/checks/recheck.h"
#include "receivables/checks/recheckwindow.h"
#include "schema/writeoff.h"
#include "support/fitcheck.h"
#include "support/programfixture.h"

namespace sp::receivables::test {
namespace {

using db::Decimal;

// SetUp brings documents, receipt lines and settled figures into agreement. The tests then spoil
// the figures with corrupt() and leave the lines alone, because the lines are what the re-check
// rebuilds from.
class RecheckTest : public sp::test::ProgramFixture {
 protected:
  void SetUp() override {
    startProgram(QDate(2026, 12, 28));
    createTables({"outp", "outback", "cashin", "cashtra", "cashtrb"});
    doc("S01", "100", "5");   // 105, settled by two receipts
    doc("S02", "200", "10");  // 210, partly paid with an allowance
    doc("S03", "50", "0");    // no receipt line
    doc("S04", "80", "0.5");  // 80.5, paid in full
    ret("R01", "30");         // ticked by a receipt
    ret("R02", "40");         // listed but not ticked
    ret("R03", "20");         // no line
    // tpay is the whole amount settled and includes the allowance in tdis. S01 gets 60 + 45 = 105,
    // which is 100 in money and 5 in allowance. S02 gets 100, which is 90 and 10, and 210 - 100 =
    // 110 stay open.
    line("C001", "S01", "60", "0");
    line("C002", "S01", "45", "5");
    line("C002", "S02", "100", "10");
    line("C003", "S04", "80.5", "0");
    retLine("C002", "R01", true);
    retLine("C003", "R02", false);
    // The receipts posted as a save posts them.
    ASSERT_TRUE(db_->begin());
    // The postings are dated the 1st while the program runs on the 28th, so a re-check that wrote
    // its own payment date would be noticed.
    for (const auto& l : lines_) ASSERT_TRUE(schema::postWriteOff(*db_, l, QDate(2026, 12, 1)));
    // Only the ticked return is set off. R02 stands on a receipt without a tick and stays open
    // like R03.
    ASSERT_TRUE(schema::setOffReturn(*db_, QStringLiteral("R01"), QDate(2026, 12, 1)));
    ASSERT_TRUE(db_->commit());
  }
  void TearDown() override { stopProgram(); }

  static QVariant dec(const char* s) { return QVariant::fromValue(Decimal::fromString(QLatin1String(s))); }
  // A document starts fully open: total and open amount are both amount plus tax, so 80 and 0.5
  // give 80.5.
  void doc(const char* no, const char* amount, const char* tax) {
    const Decimal t = Decimal::fromString(QLatin1String(amount)) + Decimal::fromString(QLatin1String(tax));
    add("outp", {{"tradeno", QLatin1String(no)},
                 {"ctmno", QStringLiteral("C1")},
                 {"amount", dec(amount)},
                 {"tax", dec(tax)},
                 {"tamount", QVariant::fromValue(t)},
                 {"unpay", QVariant::fromValue(t)},
                 {"clsmark", QStringLiteral("N")}});
  }
  // paymark 1 with mark N is an open return. Once set off it reads paymark 2, nothing open and
  // mark Y.
  void ret(const char* no, const char* amount) {
    add("outback", {{"tradeno", QLatin1String(no)},
                    {"ctmno", QStringLiteral("C1")},
                    {"amount", dec(amount)},
                    {"tamount", dec(amount)},
                    {"unpay", dec(amount)},
                    {"paymark", 1},
                    {"clsmark", QStringLiteral("N")}});
  }
  // Storing a line moves no balance by itself. The line is also kept in lines_, and SetUp posts
  // those once all documents and lines are there.
  void line(const char* cashino, const char* tradeno, const char* tpay, const char* tdis) {
    add("cashtra", {{"cashino", QLatin1String(cashino)},
                    {"tradeno", QLatin1String(tradeno)},
                    {"tpay", dec(tpay)},
                    {"tdis", dec(tdis)}});
    lines_.append(
        {QLatin1String(tradeno), Decimal::fromString(QLatin1String(tpay)), Decimal::fromString(QLatin1String(tdis))});
  }
  void retLine(const char* cashino, const char* tradeno, bool ticked) {
    add("cashtrb", {{"cashino", QLatin1String(cashino)}, {"tradeno", QLatin1String(tradeno)}, {"cashmark", ticked}});
  }
  // Every receivable field of a table, row by row, as text.
  QStringList state(const char* table) {
    QStringList out;
    auto c = rows(table);
    for (bool m = c->first(); m; m = c->next()) {
      QStringList f;
      for (const char* n : {"tradeno", "moneypay", "discount", "unpay", "clsmark", "paydate", "paymark", "tpay"})
        f << c->text(QLatin1String(n)) + QLatin1Char('=') + c->value(QLatin1String(n)).toString();
      out << f.join(QLatin1Char(' '));
    }
    return out;
  }
  // Writes the given fields directly, without the posting rules, so the other fields keep values
  // that no longer fit. With moneypay of S01 set to 10, its open amount is still 0 and its mark
  // still Y.
  void corrupt(const char* table, const char* no, std::initializer_list<std::pair<const char*, QVariant>> values) {
    db::Database::Posting p;
    p.table = QLatin1String(table);
    p.keys = {{QStringLiteral("tradeno"), QLatin1String(no)}};
    for (const auto& [f, v] : values) p.set.insert(QLatin1String(f), v);
    ASSERT_TRUE(db_->post(p)) << db_->lastError().toStdString();
  }
  std::unique_ptr<db::Cursor> one(const char* table, const char* no) {
    auto c = rows(table, QStringLiteral("tradeno = '%1'").arg(QLatin1String(no)));
    EXPECT_TRUE(c->first());
    return c;
  }

  QList<schema::WriteOffLine> lines_;
};

// An empty range means all documents and returns. The comparison takes in the payment date too, so
// even a rewrite that leaves the amounts right would show.
TEST_P(RecheckTest, RightDataStayAsTheyAre) {
  const QStringList docs = state("outp"), rets = state("outback");
  const RecheckResult r = recheckReceivables(*db_, {});
  EXPECT_TRUE(r.ok) << r.error.toStdString();
  // The S at the front belongs to the returned message. The window shows the text without it, as
  // the last test checks.
  EXPECT_EQ(r.message(), "S存檔完畢!");
  EXPECT_EQ(state("outp"), docs);
  EXPECT_EQ(state("outback"), rets);
}

// The damage differs from row to row: S01 has wrong sums, S02 is closed with 110 open, S03 is paid
// without a line, R01 is open though ticked and R02 is set off without a tick. S04 and R03 stay
// right and must come out unchanged.
TEST_P(RecheckTest, WrongFiguresAreRebuiltFromTheStoredLines) {
  corrupt("outp", "S01", {{"moneypay", dec("10")}, {"discount", dec("7")}});  // unpay and clsmark as they were
  corrupt("outp", "S02", {{"unpay", dec("0")}, {"clsmark", QStringLiteral("Y")}});
  corrupt("outp", "S03", {{"moneypay", dec("50")}, {"unpay", dec("0")}, {"clsmark", QStringLiteral("Y")}});
  corrupt("outback", "R01", {{"paymark", 1}, {"unpay", dec("30")}, {"clsmark", QStringLiteral("N")}});
  corrupt("outback", "R02", {{"paymark", 2}});
  std::vector<QString> lines;
  const RecheckResult r = recheckReceivables(*db_, {}, [&](const QString& l) { lines.push_back(l); });
  ASSERT_TRUE(r.ok) << r.error.toStdString();

  struct Doc {
    const char *no, *moneypay, *discount, *unpay, *clsmark;
  };
  // S03 has no line, so its payment of 50 falls to 0 and the document is open again.
  for (const Doc& d : {Doc{"S01", "100", "5", "0", "Y"}, Doc{"S02", "90", "10", "110", "N"},
                       Doc{"S03", "0", "0", "50", "N"}, Doc{"S04", "80.5", "0", "0", "Y"}}) {
    SCOPED_TRACE(d.no);
    auto c = one("outp", d.no);
    EXPECT_EQ(c->num("moneypay"), Decimal::fromString(QLatin1String(d.moneypay)));
    EXPECT_EQ(c->num("discount"), Decimal::fromString(QLatin1String(d.discount)));
    EXPECT_EQ(c->num("unpay"), Decimal::fromString(QLatin1String(d.unpay)));
    EXPECT_EQ(c->text("clsmark"), QLatin1String(d.clsmark));
  }
  // The payment date is the last posting's; the re-check leaves it.
  EXPECT_EQ(one("outp", "S01")->date("paydate"), QDate(2026, 12, 1));
  // No receipt was ever posted on S03, so it has no payment date.
  EXPECT_FALSE(one("outp", "S03")->date("paydate").isValid());
  struct Ret {
    const char* no;
    int paymark;
    const char *unpay, *clsmark;
  };
  // The tick on the stored line decides: R01 goes to 2 with nothing open, R02 back to 1 with its
  // 40 open.
  for (const Ret& t : {Ret{"R01", 2, "0", "Y"}, Ret{"R02", 1, "40", "N"}, Ret{"R03", 1, "20", "N"}}) {
    SCOPED_TRACE(t.no);
    auto c = one("outback", t.no);
    EXPECT_EQ(c->num("paymark"), Decimal(t.paymark));
    EXPECT_EQ(c->num("unpay"), Decimal::fromString(QLatin1String(t.unpay)));
    EXPECT_EQ(c->text("clsmark"), QLatin1String(t.clsmark));
  }
  // Each number is shown while it is checked.
  EXPECT_NE(std::find(lines.begin(), lines.end(), QStringLiteral("檢核 銷貨單號S02")), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), QStringLiteral("銷貨單檢核完畢")), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), QStringLiteral("銷退單號R03")), lines.end());
  // The returns are checked after the sales documents, so their closing line ends the run.
  EXPECT_EQ(lines.back(), "銷退單檢核完畢");
}

// Rows are spoiled inside and outside the range. Those outside must keep their wrong values, which
// shows that they were not touched.
TEST_P(RecheckTest, OnlyTheRangesAreTouched) {
  corrupt("outp", "S01", {{"moneypay", dec("1")}});
  corrupt("outp", "S02", {{"moneypay", dec("2")}});
  corrupt("outp", "S04", {{"moneypay", dec("4")}});
  corrupt("outback", "R01", {{"paymark", 1}});
  corrupt("outback", "R02", {{"paymark", 2}});
  // A start above the end changes nothing and still ends well.
  const QStringList docs = state("outp"), rets = state("outback");
  // The range is first and last document, then first and last return. A reversed pair is taken as
  // empty and is not turned round.
  RecheckResult r = recheckReceivables(*db_, {"S04", "S01", "R09", "R01"});
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.message(), "S存檔完畢!");
  EXPECT_EQ(state("outp"), docs);
  EXPECT_EQ(state("outback"), rets);
  // A receipt over documents inside and outside the range changes only those inside.
  r = recheckReceivables(*db_, {"S02", "S03", "R02", "R03"});
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(one("outp", "S01")->num("moneypay"), Decimal(1));
  EXPECT_EQ(one("outp", "S02")->num("moneypay"), Decimal(90));
  EXPECT_EQ(one("outp", "S04")->num("moneypay"), Decimal(4));
  EXPECT_EQ(one("outback", "R01")->num("paymark"), Decimal(1));
  EXPECT_EQ(one("outback", "R02")->num("paymark"), Decimal(1));
}

// The status callback is called from within the run, which makes it the place to start a second
// save at a known moment. The run must hold its locks until it ends, or the two would overwrite
// each other's figures.
TEST_P(RecheckTest, AReceiptSavedDuringARunWaitsAndIsKept) {
  // Another workstation saves a receipt of 50 on S02 while the run holds the documents.
  std::atomic<bool> started{false}, saved{false};
  QString otherError;
  std::thread other;
  auto status = [&](const QString& l) {
    // Acts once, at the line that closes the sales documents. By then S02 has been rebuilt but the
    // run has not ended.
    if (l != QStringLiteral("銷貨單檢核完畢") || started) return;
    started = true;
    other = std::thread([&] {
      QString err;
      auto db2 = testDatabase().connect(&err);
      if (!db2) {
        otherError = err;
        return;
      }
      // Its user answers "retry" while the lock is held elsewhere.
      int tries = 0;
      // The count limits the waiting. If the lock were never released, the handler would give up
      // at the fiftieth call and the test would fail instead of hanging.
      db2->setLockWaitHandler([&tries](db::LockKind) { return ++tries < 50; });
      QString e;
      bool ok = db2->begin();
      if (ok) {
        // The condition 1 = 0 selects no row, as the cursor is needed for appending only.
        auto c =
            db::Cursor::openTable(*db2, QStringLiteral("cashtra"), db::Buffering::Table, &e, QStringLiteral("1 = 0"));
        ok = c != nullptr;
        if (ok) {
          c->append();
          c->setValue(QStringLiteral("cashino"), QStringLiteral("C009"));
          c->setValue(QStringLiteral("tradeno"), QStringLiteral("S02"));
          c->setValue(QStringLiteral("tpay"), Decimal(50));
          ok = c->write(false, true, &e);
        }
        // The line and its posting are in one transaction, so a re-check can never find the one
        // without the other.
        ok = ok && schema::postWriteOff(*db2, {QStringLiteral("S02"), Decimal(50), Decimal()}, QDate(2026, 12, 28), &e);
        ok = ok && db2->commit();
        if (!ok) db2->rollback();
      }
      // The cursor calls and the posting put their reason into e. begin() and commit() do not, so
      // the connection's last error is used for them.
      if (!ok) otherError = e.isEmpty() ? db2->lastError() : e;
      saved = ok;
    });
    // The other save is under way and has to wait for this run.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    EXPECT_FALSE(saved.load());
  };
  corrupt("outp", "S02", {{"moneypay", dec("0")}});
  const RecheckResult r = recheckReceivables(*db_, {}, status);
  // Checked before the join, because joining a thread that was never started throws an exception.
  ASSERT_TRUE(started.load());
  other.join();
  ASSERT_TRUE(r.ok) << r.error.toStdString();
  ASSERT_TRUE(saved.load()) << otherError.toStdString();
  // The run's 90 and the other receipt's 50 both count.
  auto c = one("outp", "S02");
  // 90 + 50 = 140 in money. With the allowance of 10 that leaves 210 - 150 = 60 open.
  EXPECT_EQ(c->num("moneypay"), Decimal(140));
  EXPECT_EQ(c->num("unpay"), Decimal(60));
  EXPECT_EQ(c->date("paydate"), QDate(2026, 12, 28));
  // And a second run agrees with what is stored.
  const QStringList docs = state("outp");
  // The line of C009 is now on file, so rebuilding from the lines must arrive at what the posting
  // stored.
  ASSERT_TRUE(recheckReceivables(*db_, {}).ok);
  EXPECT_EQ(state("outp"), docs);
}

// Goes the way of a user, from the panel's button to the window, its run and the message at the
// end. It then opens the pick window for returns on its own.
TEST_P(RecheckTest, TheWindowRunsOverItsRangesFromTheDataCheckPanel) {
  registerCashSearch();
  corrupt("outp", "S02", {{"moneypay", dec("0")}});
  bool ran = false;
  driveModals({on("chkqty", [&](QWidget* m) {
    auto* w = qobject_cast<RecheckWindow*>(m);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("客戶應收沖帳檢核"));
    sp::test::expectFitsSmallScreen(w, QStringLiteral("chkcashin"));
    // Every number on file by default.
    EXPECT_EQ(w->sales()->beginValue().trimmed(), "S01");
    EXPECT_EQ(w->sales()->endValue().trimmed(), "S04");
    EXPECT_EQ(w->returns()->beginValue().trimmed(), "R01");
    EXPECT_EQ(w->returns()->endValue().trimmed(), "R03");
    // run() is called directly and not through a button, so its result can be kept and checked
    // once the window is closed.
    ran = w->run();
    later(w->quitButton());
  })});
  DataCheckPanel panel;
  ASSERT_TRUE(panel.start(7, 6));
  EXPECT_EQ(panel.windowTitle(), QStringLiteral("資料檢核處理"));
  sp::test::expectFitsSmallScreen(&panel, QStringLiteral("chkall"));
  // The click returns only after the window has been closed, so the results can be looked at right
  // after it.
  panel.recheckButton()->click();
  EXPECT_EQ(stepsLeft(), 0u);
  EXPECT_TRUE(ran);
  EXPECT_EQ(shown, QStringList{"存檔完畢!"});
  EXPECT_EQ(one("outp", "S02")->num("moneypay"), Decimal(90));

  // The returns' pick window of the range boxes lists the returns from the typed number on.
  int listed = 0;
  driveModals({on("seekoutback", [&](QWidget* m) {
    sp::test::expectFitsSmallScreen(m, QStringLiteral("seekoutback"));
    auto* pick = m->findChild<forms::PickGrid*>();
    ASSERT_TRUE(pick);
    listed = pick->model()->rowCount();
    later(pick->okButton());
  })});
  // From R02 on there are R02 and R03, so two rows are listed. OK is pressed without choosing a
  // row, and the answer is the first one, R02.
  const auto picked = forms::openPicker(QStringLiteral("seekoutback"), {&panel, QStringLiteral("R02"), 5, 20, {}});
  EXPECT_EQ(stepsLeft(), 0u);
  EXPECT_EQ(listed, 2);
  ASSERT_TRUE(picked);
  EXPECT_EQ(picked->toString().trimmed(), QStringLiteral("R02"));
  panel.release();
}

// Runs the tests above once for each backend.
INSTANTIATE_TEST_SUITE_P(Backends, RecheckTest, ::testing::ValuesIn(sp::test::backends()), sp::test::backendParam);

}  // namespace
}  // namespace sp::receivables::test
