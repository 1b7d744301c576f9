// The points submenu: the settings window (one position written, the log rows, the formula file
// edited until it compiles), the point lists, and the rebuilds of point and prepaid balances over
// checkouts, cash receipts and advance receipts, which leave right balances alone and repair
// wrong ones.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <atomic>
#include <chrono>
#include <random>
#include <thread>

#include "forms/framework/search/pickers.h"
#include "frame/data/workspace.h"
#include "frame/menus/screens.h"
#include "frame/settings/settingscatalog.h"
#include "masters/masters.h"
#include "pos/rules/checkoutsave.h"
#include "pos/rules/orderbill.h"
#include "pos/rules/pointsformula.h"
#include "receivables/points/chkctmpointwindow.h"
#include "receivables/points/pctmpointscreen.h"
#include "receivables/points/points.h"
#include "receivables/points/pointsrules.h"
#include "receivables/points/ppointioscreen.h"
#include "receivables/points/wzptmarkwindow.h"
#include "schema/balances.h"
#include "schema/st_builder.h"
#include "schema/tax_tables.h"
#include "schema/writeoff.h"
#include "support/fitcheck.h"
#include "support/programfixture.h"

namespace sp::receivables::test {

using db::Decimal;
namespace st = frame::setting;

namespace {

// Builds amounts from text so that values such as 0.2137 are exact, which a floating point literal
// would not be.
Decimal D(const char* s) { return Decimal::fromString(QString::fromLatin1(s)); }

// A bill of its own, as a till holds it.
struct Till {
  // The header needs its one row before the bill is built over it; checkout() then fills the
  // fields of that row without appending one.
  explicit Till(db::Database& db) : ws(db) {
    head = ws.openEmpty(QStringLiteral("outp_v"), db::Buffering::Row);
    items = ws.openEmpty(QStringLiteral("opitem_v"), db::Buffering::Table);
    head->append();
    bill = std::make_unique<pos::OrderBill>(db, *head, *items);
  }
  // Declared first and so destroyed last: the bill refers to the two cursors, which were opened
  // through this workspace.
  frame::Workspace ws;
  db::Cursor* head = nullptr;
  db::Cursor* items = nullptr;
  std::unique_ptr<pos::OrderBill> bill;
};

// Filled by position in the tests, so the order of the fields matters. rctmno1 receives the points
// and rctmno2 the cash points; left blank, they are filled by the checkout. prepay is what the
// bill's own customer spends.
struct Sale {
  QString ctmno, rctmno1, rctmno2;
  Decimal price, addpoint, usepoint, addcash, prepay;
};

}  // namespace

// Postings keep the balances up to date while documents are saved, and the rebuilds work them out
// again from the stored documents. The helpers save documents through the real posting code, take
// a snapshot of the balances and spoil them, so a test can hold one way of reaching a balance
// against the other.
class PointsTest : public sp::test::ProgramFixture {
 protected:
  void SetUp() override {
    startProgram(QDate(2024, 5, 20));
    // A fatal failure inside startProgram() leaves only that function, so without this check the
    // lines below would go on to use a database that may not be there.
    if (HasFatalFailure()) return;
    QString err;
    ASSERT_TRUE(schema::_indexst(*db_, {}, &err)) << err.toStdString();
    ASSERT_TRUE(schema::_indextax(*db_, {}, &err)) << err.toStdString();
    st::put(st::tillno, QStringLiteral("T01"));
    st::put(st::billnoscheme, '0');
    st::put(st::billnohead, QStringLiteral("A"));
    st::put(st::cashnoscheme, '0');
    st::put(st::cashnohead, QStringLiteral("R"));
    // Points are typed, not computed, so the bills keep the addpoint that a test gives them.
    st::put(st::pointmode, '0');
    // Amounts of two decimals while amtdec says none: the balances round as the postings do.
    st::put(st::amtdec, 0);
    st::put(st::altdec, 2);
    st::put(st::amtdecmode, '1');
    add("goods", {{"goodno", QStringLiteral("G1")}, {"quantity", QVariant::fromValue(D("1000"))}});
    for (const char* c : {"C1", "C2", "C3", "C4"}) add("ctm", {{"ctmno", QLatin1String(c)}});
    // C1's bills credit C3's points and C2's prepaid money unless the bill names others.
    ASSERT_TRUE(db().exec(QStringLiteral("UPDATE %1 SET \"rctmno1\" = 'C3', \"rctmno2\" = 'C2' WHERE \"ctmno\" = 'C1'")
                              .arg(db().qualified(QStringLiteral("ST"), QStringLiteral("ctm")))));
  }
  // The registry is shared by the whole process, so screens registered by one test would still be
  // there for the next. Names that a test never registered are passed as well.
  void TearDown() override {
    for (const char* name : {"wzptmark", "ppointio", "pctmpoint", "chkctmpoint", "chkpreout"})
      frame::ScreenRegistry::instance().unregisterScreen(QLatin1String(name));
    stopProgram();
  }

  // Enters a bill of one piece of G1 and saves it through the real checkout. A refusal comes back
  // as false with its text in why and does not fail the test by itself, since randomSeries()
  // expects some.
  bool checkout(const Sale& s, QString* why = nullptr) {
    Till t(db());
    pos::OrderBill& b = *t.bill;
    b.setTaxKind(QString::fromUtf8(pos::kDuplicate));
    b.setField(QStringLiteral("tradedate"), QVariant(QDate(2024, 5, 20)));
    b.setField(QStringLiteral("ctmno"), s.ctmno);
    b.setField(QStringLiteral("stno"), QStringLiteral("T01"));
    const int row = b.appendLine();
    b.lines().setValue(QStringLiteral("goodno"), QStringLiteral("G1"));
    b.lines().setValue(QStringLiteral("tradeqty"), Decimal(1));
    b.lines().setValue(QStringLiteral("saleprice"), s.price);
    b.lines().setValue(QStringLiteral("line_no"), 1);
    b.lineEdited(row);
    // The total has to be worked out before it is read, because the cash part is what prepaid
    // money leaves over: a total of 100 with 20 prepaid needs 80 in cash.
    b.billtotals();
    const Decimal total = b.num(QStringLiteral("tamount"));
    b.setField(QStringLiteral("prepay"), s.prepay);
    b.setField(QStringLiteral("cashpay"), total - s.prepay);
    b.setField(QStringLiteral("rctmno1"), s.rctmno1);
    b.setField(QStringLiteral("rctmno2"), s.rctmno2);
    b.setField(QStringLiteral("addpoint"), s.addpoint);
    b.setField(QStringLiteral("usepoint"), s.usepoint);
    b.setField(QStringLiteral("addcash"), s.addcash);
    const pos::SaveResult r = pos::CheckoutSave(db()).save(b, pos::SavePlan{});
    if (why) *why = r.message + r.error;
    return r.ok;
  }

  // An advance receipt stored, changed or deleted as its form saves it: the row and its postings.
  struct Advance {
    QString cashino, ctmno, curtype;
    Decimal rate, amount;
    // The posting takes the amount before the rate, the reverse of the order in this struct.
    schema::AdvanceReceipt posting() const { return {cashino, ctmno, curtype, QString(), amount, rate}; }
  };
  // The two pointers tell what happens: no stored state is a new receipt, no current state is a
  // deletion, and both together are an edit. At least one must be given. The posting needs the old
  // state as well as the new, so that it can take back what the receipt had added, even for
  // another customer or currency.
  void saveAdvance(const Advance* stored, const Advance* current) {
    QString err;
    const QString no = stored ? stored->cashino : current->cashino;
    auto c = db::Cursor::openByKey(db(), QStringLiteral("preout"), QStringLiteral("cashino"), no, &err);
    ASSERT_TRUE(c) << err.toStdString();
    // A number that is not on file yet gets a fresh row; an edit reuses the row found under the
    // stored number.
    if (!c->first()) c->append();
    if (current) {
      c->setValue(QStringLiteral("cashino"), current->cashino);
      c->setValue(QStringLiteral("ctmno"), current->ctmno);
      c->setValue(QStringLiteral("curtype"), current->curtype);
      c->setValue(QStringLiteral("exrate"), current->rate);
      c->setValue(QStringLiteral("cashpay"), current->amount);
      c->setValue(QStringLiteral("preamt"), current->amount);
      c->setValue(QStringLiteral("datadate"), QVariant(QDate(2024, 5, 20)));
    } else {
      c->remove();
    }
    // The row and its postings go into one transaction, so a balance never changes without its
    // document.
    ASSERT_TRUE(db().begin());
    const schema::AdvanceReceipt a = stored ? stored->posting() : schema::AdvanceReceipt{};
    const schema::AdvanceReceipt b = current ? current->posting() : schema::AdvanceReceipt{};
    const bool ok =
        c->write(false, true, &err) &&
        schema::postAdvanceReceipt(db(), stored ? &a : nullptr, current ? &b : nullptr, postingDecimals(), &err);
    ASSERT_TRUE(ok) << err.toStdString();
    ASSERT_TRUE(db().commit());
  }
  // A cash receipt that spends prepaid money, as its form saves it.
  struct Receipt {
    QString cashino, ctmno, curtype;
    Decimal rate, prepay;
    // totpay equals prepay: the receipt is paid wholly with prepaid money, so nothing else takes
    // part in the posting.
    schema::ReceiptPosting posting() const {
      schema::ReceiptPosting p;
      p.cashino = cashino;
      p.datadate = QDate(2024, 5, 20);
      p.ctmno = ctmno;
      p.curtype = curtype;
      p.exrate = rate;
      p.totpay = prepay;
      p.prepay = prepay;
      return p;
    }
  };
  // Works like saveAdvance() with the same meaning of the two pointers, but the posting lowers the
  // prepaid balance where an advance receipt raises it.
  void saveReceipt(const Receipt* stored, const Receipt* current) {
    QString err;
    const QString no = stored ? stored->cashino : current->cashino;
    auto c = db::Cursor::openByKey(db(), QStringLiteral("cashin"), QStringLiteral("cashino"), no, &err);
    ASSERT_TRUE(c) << err.toStdString();
    if (!c->first()) c->append();
    if (current) {
      c->setValue(QStringLiteral("cashino"), current->cashino);
      c->setValue(QStringLiteral("ctmno"), current->ctmno);
      c->setValue(QStringLiteral("curtype"), current->curtype);
      c->setValue(QStringLiteral("exrate"), current->rate);
      c->setValue(QStringLiteral("prepay"), current->prepay);
      c->setValue(QStringLiteral("totpay"), current->prepay);
      c->setValue(QStringLiteral("datadate"), QVariant(QDate(2024, 5, 20)));
    } else {
      c->remove();
    }
    ASSERT_TRUE(db().begin());
    const schema::ReceiptPosting a = stored ? stored->posting() : schema::ReceiptPosting{};
    const schema::ReceiptPosting b = current ? current->posting() : schema::ReceiptPosting{};
    const bool ok = c->write(false, true, &err) &&
                    schema::postReceipt(db(), stored ? &a : nullptr, current ? &b : nullptr, postingDecimals(), &err);
    ASSERT_TRUE(ok) << err.toStdString();
    ASSERT_TRUE(db().commit());
  }

  // Every balance the rebuilds own, as text: ctm pointqty and prepay, every cprepay row.
  QStringList balances() {
    // One text per balance, so a failed comparison names the customer and the amount. The rebuild
    // test takes the points and prepaid money out of these lines by their position between blanks,
    // so the wording cannot change alone.
    QStringList out;
    auto c = rows("ctm");
    for (bool more = c->first(); more; more = c->next())
      out << QStringLiteral("%1 points %2 prepay %3")
                 .arg(c->text(QStringLiteral("ctmno")), c->num(QStringLiteral("pointqty")).toString(),
                      c->num(QStringLiteral("prepay")).toString());
    QStringList cp;
    auto p = rows("cprepay");
    for (bool more = p->first(); more; more = p->next())
      cp << QStringLiteral("%1/%2 %3")
                .arg(p->text(QStringLiteral("ctmno")), p->text(QStringLiteral("curtype")),
                     p->num(QStringLiteral("prepay")).toString());
    // Sorted so that two snapshots compare equal whatever order the currency rows are read in.
    cp.sort();
    return out + cp;
  }
  // A customer who is not on file gives -999, so a missing row cannot pass for a balance of 0.
  Decimal ctmNum(const char* ctmno, const char* field) {
    auto c = rows("ctm", QStringLiteral("\"ctmno\" = '%1'").arg(QLatin1String(ctmno)));
    return c->first() ? c->num(QLatin1String(field)) : Decimal(-999);
  }
  // Overwrites the field instead of adding to it, which is how a test makes a balance wrong behind
  // the back of the postings.
  void setCtm(const char* ctmno, const char* field, const char* value) {
    db::Database::Posting p;
    p.table = QStringLiteral("ctm");
    p.keys = {{QStringLiteral("ctmno"), QLatin1String(ctmno)}};
    p.set = {{QLatin1String(field), QVariant::fromValue(D(value))}};
    ASSERT_TRUE(db().post(p)) << db().lastError().toStdString();
  }
  void setPrepaidRow(const char* ctmno, const char* cur, const char* value) {
    db::Database::Posting p;
    p.table = QStringLiteral("cprepay");
    p.keys = {{QStringLiteral("ctmno"), QLatin1String(ctmno)}, {QStringLiteral("curtype"), QLatin1String(cur)}};
    p.set = {{QStringLiteral("prepay"), QVariant::fromValue(D(value))}};
    // Lets a test add a currency row that no document accounts for, not just change one that is
    // there.
    p.createIfMissing = true;
    ASSERT_TRUE(db().begin());
    ASSERT_TRUE(db().post(p)) << db().lastError().toStdString();
    ASSERT_TRUE(db().commit());
  }

  // A seeded series of checkouts (points, cash points, prepaid use, point and bonus customers
  // other than the bill's), advance receipts (foreign ones at a rate; edits, deletes) and cash
  // receipts spending prepaid money (edits changing customer or currency, deletes).
  void randomSeries(unsigned seed) {
    // The generator's sequence is fixed by the standard, and the remainder in pick() is too,
    // unlike the library's distributions. A seed therefore gives the same series on each platform
    // and a failure can be repeated.
    std::mt19937 rnd(seed);
    auto pick = [&](int n) { return int(rnd() % unsigned(n)); };
    const QStringList customers{"C1", "C2", "C3", "C4"};
    // The blank stands twice, so a third of the draws leave the customer to be filled in by the
    // checkout.
    const QStringList referrers{"", "", "C2", "C3", "C4", "C9"};  // C9 is not on file
    const QStringList currencies{"NTD", "USD", "JPY"};
    // Drawn independently of the currency, so NTD can also meet a foreign rate. A rate of 0 counts
    // as 1.
    const char* const rates[] = {"1", "30.55", "0.2137", "0"};
    QList<Advance> advances;
    QList<Receipt> receipts;
    int stored = 0;
    for (int step = 0; step < 60; ++step) {
      SCOPED_TRACE(step);
      const int what = pick(10);
      // Half of the steps are checkouts, a fifth new advance receipts, a tenth changes to one and
      // a fifth cash receipts. As long as no advance receipt exists, each step that is not a
      // checkout makes one, so the later branches have something to work on.
      if (what < 5) {
        Sale s;
        s.ctmno = customers[pick(4)];
        s.rctmno1 = referrers[pick(referrers.size())];
        s.rctmno2 = referrers[pick(referrers.size())];
        s.price = Decimal(100 + pick(900));
        s.addpoint = Decimal::fromString(QString::number(pick(5000)) + QStringLiteral(".125"));
        s.usepoint = pick(3) == 0 ? Decimal(pick(300)) : Decimal(0);
        s.addcash = pick(2) == 0 ? Decimal::fromString(QStringLiteral("%1.35").arg(pick(80))) : Decimal(0);
        s.prepay = pick(3) == 0 ? Decimal(pick(60)) : Decimal(0);
        QString why;
        if (checkout(s, &why)) ++stored;  // a bill spending more prepaid money than held is refused
      } else if (what < 7 || advances.isEmpty()) {
        // The braces evaluate the draws from left to right, which keeps the series the same with
        // each compiler.
        Advance a{QStringLiteral("P%1").arg(step, 3, 10, QLatin1Char('0')), customers[pick(4)], currencies[pick(3)],
                  D(rates[pick(4)]), Decimal::fromString(QStringLiteral("%1.33").arg(10 + pick(500)))};
        saveAdvance(nullptr, &a);
        advances << a;
      } else if (what == 7) {
        const int i = pick(advances.size());
        Advance changed = advances[i];
        changed.ctmno = customers[pick(4)];
        changed.amount = Decimal::fromString(QStringLiteral("%1.07").arg(pick(400)));
        // Currency and rate change together; in the other half of the edits both stay and only
        // customer and amount move.
        if (pick(2)) changed.curtype = currencies[pick(3)], changed.rate = D(rates[pick(4)]);
        // One time in four the receipt is deleted and the change drawn above is dropped.
        if (pick(4) == 0) {
          saveAdvance(&advances[i], nullptr);
          advances.removeAt(i);
        } else {
          saveAdvance(&advances[i], &changed);
          // The list has to mirror what is stored. If it lagged behind, the next edit would take
          // back the wrong customer, currency or amount.
          advances[i] = changed;
        }
      } else {
        if (receipts.isEmpty() || pick(2)) {
          Receipt r{QStringLiteral("R%1").arg(step, 3, 10, QLatin1Char('0')), customers[pick(4)], currencies[pick(3)],
                    D(rates[pick(4)]), Decimal::fromString(QStringLiteral("%1.49").arg(pick(200)))};
          saveReceipt(nullptr, &r);
          receipts << r;
        } else {
          const int i = pick(receipts.size());
          Receipt changed = receipts[i];
          changed.ctmno = customers[pick(4)];
          changed.curtype = currencies[pick(3)];
          changed.rate = D(rates[pick(4)]);
          if (pick(3) == 0) {
            saveReceipt(&receipts[i], nullptr);
            receipts.removeAt(i);
          } else {
            saveReceipt(&receipts[i], &changed);
            receipts[i] = changed;
          }
        }
      }
      // A fatal failure in a save helper leaves just that helper, so the loop has to stop by
      // itself.
      if (HasFatalFailure()) return;
    }
    // About 30 of the 60 steps are checkouts. The floor makes sure that refusals have not left the
    // series almost without bills.
    ASSERT_GT(stored, 10);
  }
};

TEST_P(PointsTest, TheSettingsWindowWritesOnlyItsPlaceSavesTheFileAndLogs) {
  // The run with logging comes first and finds an empty log, which is why it can expect exactly
  // two rows; the run without logging must leave that count as it is.
  for (const bool logOn : {true, false}) {
    SCOPED_TRACE(logOn);
    st::put(st::changelogon, logOn ? '1' : '0');
    const int logged = logOn ? 0 : rows("syszqlog")->count();
    // The ten characters fill positions 251 to 260, so F lands on 256, the 0 under test on 257 and
    // G on 258. Distinct neighbours would show a write that is one place off or too wide.
    ASSERT_TRUE(frame::setnmark(QStringLiteral("7"), 251, 10, QStringLiteral("ABCDEF0GHI")));
    const QString before = frame::getnmark(QStringLiteral("7"), 1, 500);
    registerPointsScreens();
    QWidget* w = frame::ScreenRegistry::instance().open(QStringLiteral("wzptmark"), frame::MenuPair{6, 2});
    auto* s = qobject_cast<WzptmarkWindow*>(w);
    ASSERT_TRUE(s);
    sp::test::expectFitsSmallScreen(s, QStringLiteral("wzptmark"));
    EXPECT_EQ(s->mode()->value(), 1);  // position 257 holds "0": typed
    // The buttons count from 1 and the stored digit from 0: the second button writes 1 to position
    // 257.
    s->mode()->button(2)->setChecked(true);
    QTest::mouseClick(s->okButton(), Qt::LeftButton);
    // The closed window is only marked for deletion, and nothing here runs an event loop that
    // would carry it out, so the pending deletions are delivered by hand before the registry is
    // asked.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(frame::ScreenRegistry::instance().isOpen(QStringLiteral("wzptmark")));
    EXPECT_EQ(shown.last(), QStringLiteral("系統參數更新完成,點餐畫面重新開啟後生效"));

    QString expected = before;
    // Index 256 in the text is position 257 in the settings, which count from 1.
    expected[256] = QLatin1Char('1');
    EXPECT_EQ(frame::getnmark(QStringLiteral("7"), 1, 500), expected);
    EXPECT_EQ(frame::getnmark(QStringLiteral("7"), 256, 1), QStringLiteral("F"));  // posstyle kept
    // Saved whole: the file gives the new value back.
    ASSERT_TRUE(frame::setnmark(QStringLiteral("7"), 257, 1, QStringLiteral("0")));
    // The value in memory was just set back to 0, so the 1 read next can only have come from the
    // file.
    ASSERT_EQ(frame::restoreSettings(frame::globals()), frame::SettingsReadStatus::Ok);
    EXPECT_EQ(frame::getnmark(QStringLiteral("7"), 257, 1), QStringLiteral("1"));
    EXPECT_EQ(pointMode(), frame::setting::PointMode::Computed);

    auto log = rows("syszqlog");
    if (logOn) {
      ASSERT_EQ(log->count(), 2);
      const char* marks[] = {"START", "END"};
      int i = 0;
      for (bool more = log->first(); more; more = log->next(), ++i) {
        EXPECT_EQ(log->text(QStringLiteral("sysname")), QStringLiteral("點數精靈參數設定處理"));
        EXPECT_EQ(log->text(QStringLiteral("cmdname")), QStringLiteral("點數精靈參數"));
        EXPECT_EQ(log->text(QStringLiteral("okmark")), QLatin1String(marks[i]));
        EXPECT_TRUE(log->text(QStringLiteral("tradeno")).isEmpty());
      }
    } else {
      EXPECT_EQ(log->count(), logged);
    }
    ASSERT_TRUE(savePointMode(QLatin1Char('0')));
  }
}

TEST_P(PointsTest, TheFormulaFileIsStoredOnlyOnceItCompiles) {
  const QString path = pos::PointsFormula::defaultPath();
  const QString fault = QStringLiteral("程式") + QDir::toNativeSeparators(path) + QStringLiteral("編寫錯誤,請修正");
  struct Case {
    const char* text;
    bool sound;
  };
  // An empty text is sound, and so are a line starting with an asterisk and a statement continued
  // after a semicolon. An open bracket, a RUN command and an unknown name each make the text
  // faulty.
  const Case cases[] = {
      {"", true},
      {"* one point a hundred\nnNew_point = INT(nOut_amt / 100)\nnCash_point = IIF(nOut_amt >= 1000, ;\n  10, 0)",
       true},
      {"nNew_point = INT(nOut_amt / 100", false},
      {"RUN del *.*", false},
      {"nNew_point = nosuchname + 1", false},
  };
  for (const Case& c : cases) EXPECT_EQ(formulaFault(path, QString::fromUtf8(c.text)).isEmpty(), c.sound) << c.text;
  // The letter in front belongs to the message convention and is not displayed: the texts in shown
  // further down are compared without it.
  EXPECT_EQ(formulaFault(path, QStringLiteral("x = (")), QStringLiteral("W") + fault);

  WzptmarkWindow w;
  ASSERT_TRUE(w.start());
  QStringList seen;
  std::deque<QString> typed{QStringLiteral("nNew_point = INT(nOut_amt / "),
                            QStringLiteral("nNew_point = INT(nOut_amt / 100)")};
  // Takes the place of the text window. It records each text offered, hands back the next typed
  // one, and once these run out returns no value, which means leaving without storing.
  w.setEditor([&](const QString&, const QString& text, int) -> std::optional<QString> {
    seen << text;
    if (typed.empty()) return std::nullopt;
    QString t = typed.front();
    typed.pop_front();
    return t;
  });
  // Missing, and not to be made: nothing happens.
  answers = {frame::kMsgNo};
  w.editFormula();
  EXPECT_FALSE(QFile::exists(path));
  EXPECT_TRUE(seen.isEmpty());
  // Made: a faulty text is refused and edited again, the sound one stored.
  shown.clear();
  answers = {frame::kMsgYes};
  w.editFormula();
  EXPECT_EQ(shown,
            QStringList({QStringLiteral("點數計算設定檔(") + QDir::toNativeSeparators(path) +
                             QStringLiteral("),不存在,自動產生設定檔!"),
                         QStringLiteral("請按確定鈕開始編譯程式!"), fault, QStringLiteral("請按確定鈕開始編譯程式!")}));
  // The new file is offered empty at first. After the fault the faulty text itself is offered
  // again, so the user's typing is not lost.
  EXPECT_EQ(seen, QStringList({QString(), QStringLiteral("nNew_point = INT(nOut_amt / ")}));
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(QString::fromUtf8(f.readAll()), QStringLiteral("nNew_point = INT(nOut_amt / 100)"));
  f.close();
  // Left without storing: the file stays as it was.
  seen.clear();
  // No typed text is left, so the editor now gives no value.
  w.editFormula();
  EXPECT_EQ(seen, QStringList({QStringLiteral("nNew_point = INT(nOut_amt / 100)")}));
  w.release();

  // The button opens the program's text window over the stored formula; left, nothing changes.
  WzptmarkWindow own;
  ASSERT_TRUE(own.start());
  QString opened;
  // The steps have to be queued before the click, because the click does not return until the
  // modal window is closed.
  driveModals({on("zqedit", [&](QWidget* m) {
    sp::test::expectFitsSmallScreen(m, QStringLiteral("zqedit"));
    if (auto* e = m->findChild<QPlainTextEdit*>(QStringLiteral("editor"))) opened = e->toPlainText();
    later(m->findChild<QAbstractButton*>(QStringLiteral("quitbtn")));
  })});
  own.formulaButton()->click();
  // Shows that the window really opened; otherwise the step would still be waiting.
  EXPECT_EQ(stepsLeft(), 0u);
  EXPECT_EQ(opened, QStringLiteral("nNew_point = INT(nOut_amt / 100)"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(QString::fromUtf8(f.readAll()), opened);
  own.release();
}

TEST_P(PointsTest, StrongRebuildsOverARandomSeriesChangeNothingThenRepair) {
  randomSeries(20240520u);
  if (HasFatalFailure()) return;
  // These balances come from the postings made save by save. The rebuilds sum the documents afresh
  // and must arrive at the same figures to the last decimal.
  const QStringList right = balances();
  // The range runs from blank to a code sorting after those used here, so it takes in all four
  // customers.
  RecomputeResult p = recomputePoints(db(), QString(), QStringLiteral("ZZZZZZZZZZ"));
  ASSERT_TRUE(p.ok) << p.error.toStdString();
  EXPECT_EQ(p.message(), QStringLiteral("S檢核完畢!"));
  EXPECT_EQ(p.changed, 0);
  EXPECT_EQ(p.filled, 0);  // the checkout filled every bill's point and bonus customers
  RecomputeResult q = recomputePrepaid(db(), QString(), QStringLiteral("ZZZZZZZZZZ"), postingDecimals());
  ASSERT_TRUE(q.ok) << q.error.toStdString();
  EXPECT_EQ(q.changed, 0);
  EXPECT_EQ(balances(), right) << right.join(QLatin1Char('\n')).toStdString();

  // Spoiled balances, a bill whose point and bonus customers were never filled, a stray currency row.
  setCtm("C1", "pointqty", "12345");
  setCtm("C3", "pointqty", "-1");
  setCtm("C2", "prepay", "99.99");
  setPrepaidRow("C4", "USD", "7");
  setPrepaidRow("C4", "EUR", "5");
  // Written past the checkout, so nothing was posted and both customers are blank. The columns
  // hold thousandths of a point: 5000 earned less 1000 redeemed is 4 points. C4 names no other
  // customers, so the bill falls to C4 itself.
  ASSERT_TRUE(db().exec(
      QStringLiteral(
          "INSERT INTO %1 (\"tradeno\", \"ctmno\", \"addpoint\", \"usepoint\") VALUES ('X1', 'C4', 5000, 1000)")
          .arg(db().qualified(QStringLiteral("ST"), QStringLiteral("outp")))));
  p = recomputePoints(db(), QString(), QStringLiteral("ZZZZZZZZZZ"));
  ASSERT_TRUE(p.ok) << p.error.toStdString();
  EXPECT_EQ(p.filled, 1);
  auto x = rows("outp", QStringLiteral("\"tradeno\" = 'X1'"));
  ASSERT_TRUE(x->first());
  EXPECT_EQ(x->text(QStringLiteral("rctmno1")), QStringLiteral("C4"));
  EXPECT_EQ(x->text(QStringLiteral("rctmno2")), QStringLiteral("C4"));
  q = recomputePrepaid(db(), QString(), QStringLiteral("ZZZZZZZZZZ"), postingDecimals());
  ASSERT_TRUE(q.ok) << q.error.toStdString();
  QStringList repaired = right;
  // Of the former lines just C4's points may differ, by the 4 points of X1. Cut at the blanks, a
  // line holds the points in part 2 and the prepaid money in part 4, counting from 0.
  for (QString& line : repaired)
    if (line.startsWith(QStringLiteral("C4 points "))) {
      const Decimal was = Decimal::fromString(line.section(QLatin1Char(' '), 2, 2));
      line =
          QStringLiteral("C4 points %1 prepay %2").arg((was + D("4")).toString(), line.section(QLatin1Char(' '), 4, 4));
    }
  // The EUR row without documents stays at 0, not deleted.
  repaired << QStringLiteral("C4/EUR 0");
  bool hadUsd = false;  // a C4/USD row made by the spoiling holds 0 after the rebuild
  for (const QString& l : right) hadUsd = hadUsd || l.startsWith(QStringLiteral("C4/USD "));
  if (!hadUsd) repaired << QStringLiteral("C4/USD 0");
  // The extra rows were put at the end, so both lists are sorted before they are compared.
  repaired.sort();
  QStringList now = balances();
  now.sort();
  EXPECT_EQ(now, repaired);
  // Right again: a second run changes nothing.
  EXPECT_EQ(recomputePoints(db(), QString(), QStringLiteral("ZZZZZZZZZZ")).changed, 0);
  EXPECT_EQ(recomputePrepaid(db(), QString(), QStringLiteral("ZZZZZZZZZZ"), postingDecimals()).changed, 0);
}

// Few enough documents to follow by hand. C3 gets 10 - 3 = 7 points from the first bill and C4
// gets 7 - 9 = -2 from the second. C2 receives 20.5 in cash points and spends 20, which leaves
// 0.5.
TEST_P(PointsTest, RebuildRulesOnASmallFixture) {
  // C1's bill: points to C3 by default, cash points to C2; C2's bill names C4 for both.
  ASSERT_TRUE(checkout({"C1", "", "", D("100"), D("10"), D("3"), D("20.5"), D("0")}));
  ASSERT_TRUE(checkout({"C2", "C4", "C4", D("100"), D("7"), D("9"), D("0"), D("0")}));
  ASSERT_TRUE(checkout({"C2", "", "", D("100"), D("0"), D("0"), D("0"), D("20")}));  // spends C2's prepaid money
  const Advance usd{QStringLiteral("P1"), QStringLiteral("C1"), QStringLiteral("USD"), D("30.55"), D("10.33")};
  saveAdvance(nullptr, &usd);
  const Receipt zeroRate{QStringLiteral("R1"), QStringLiteral("C1"), QStringLiteral("USD"), D("0"), D("1.01")};
  saveReceipt(nullptr, &zeroRate);
  // Each bill's redeemed points come off its point customer's balance.
  EXPECT_EQ(ctmNum("C3", "pointqty"), D("7"));
  EXPECT_EQ(ctmNum("C4", "pointqty"), D("-2"));  // redeemed more than earned
  EXPECT_EQ(ctmNum("C2", "pointqty"), D("0"));
  EXPECT_EQ(ctmNum("C2", "prepay"), D("0.5"));
  // 10.33 x 30.55 = 315.5815 and 1.01 at rate 0 as 1, each rounded to the postings' 2 decimals.
  EXPECT_EQ(ctmNum("C1", "prepay"), D("314.57"));
  const QStringList right = balances();

  setCtm("C3", "pointqty", "0");
  setCtm("C4", "pointqty", "100");
  setCtm("C1", "pointqty", "55");
  setCtm("C1", "prepay", "0");
  // Only C3 and C4: C1 outside the range keeps its (wrong) balances.
  RecomputeResult p = recomputePoints(db(), QStringLiteral("C3"), QStringLiteral("C4"));
  ASSERT_TRUE(p.ok);
  EXPECT_EQ(p.changed, 2);
  EXPECT_EQ(ctmNum("C3", "pointqty"), D("7"));
  EXPECT_EQ(ctmNum("C4", "pointqty"), D("-2"));
  EXPECT_EQ(ctmNum("C1", "pointqty"), D("55"));
  RecomputeResult q = recomputePrepaid(db(), QStringLiteral("C2"), QStringLiteral("C4"), postingDecimals());
  ASSERT_TRUE(q.ok);
  EXPECT_EQ(ctmNum("C1", "prepay"), D("0"));
  q = recomputePrepaid(db(), QStringLiteral("C1"), QStringLiteral("C1"), postingDecimals());
  ASSERT_TRUE(q.ok);
  EXPECT_EQ(q.changed, 1);
  EXPECT_EQ(ctmNum("C1", "prepay"), D("314.57"));
  // With amtdec alone the home amounts would round to whole units.
  setCtm("C1", "prepay", "0");
  // At 0 decimals 315.5815 becomes 316 and 1.01 becomes 1, so the balance is 315. This shows why
  // callers pass postingDecimals() and not the plain amount setting.
  ASSERT_TRUE(recomputePrepaid(db(), QStringLiteral("C1"), QStringLiteral("C1"), 0).ok);
  EXPECT_EQ(ctmNum("C1", "prepay"), D("315"));
  ASSERT_TRUE(recomputePrepaid(db(), QStringLiteral("C1"), QStringLiteral("C1"), postingDecimals()).ok);
  // No points rebuild here covered C1, so its spoiled 55 is put back by hand before the
  // comparison.
  setCtm("C1", "pointqty", "0");
  QStringList now = balances();
  EXPECT_EQ(now, right);
}

TEST_P(PointsTest, AFailedRebuildChangesNothingAndSaysWhichTables) {
  ASSERT_TRUE(checkout({"C1", "", "", D("100"), D("10"), D("0"), D("0"), D("0")}));
  setCtm("C3", "pointqty", "1");
  setCtm("C1", "prepay", "9");
  // Without this table the prepaid rebuild must fail, and C1's wrong 9 has to survive, since a
  // failed run may not leave half of the balances corrected.
  ASSERT_TRUE(db().dropTable(QStringLiteral("ST"), QStringLiteral("cprepay")));
  const RecomputeResult q = recomputePrepaid(db(), QString(), QStringLiteral("ZZZZZZZZZZ"), postingDecimals());
  EXPECT_FALSE(q.ok);
  EXPECT_EQ(q.message(), QStringLiteral("S存檔不成功!請重存!(00)"));
  EXPECT_EQ(ctmNum("C1", "prepay"), D("9"));
  // The points rebuild does not need cprepay.
  const RecomputeResult p = recomputePoints(db(), QString(), QStringLiteral("ZZZZZZZZZZ"));
  EXPECT_TRUE(p.ok) << p.error.toStdString();
  // The failed rebuild must not stand in the way of the next one: the same connection goes on to
  // correct C3 from 1 to 10.
  EXPECT_EQ(ctmNum("C3", "pointqty"), D("10"));
}

TEST_P(PointsTest, ARebuildWaitsForASaveInProgressAndCountsIt) {
  ASSERT_TRUE(checkout({"C1", "", "", D("100"), D("10"), D("0"), D("0"), D("0")}));
  // Another workstation is in the middle of a save that stores a bill of 5 points for C3.
  std::atomic<int> phase{0};
  QString otherError;
  std::thread till([&] {
    QString err;
    // A connection of its own, because table locks do not hold back the connection that took them.
    auto other = testDatabase().connect(&err);
    bool ok =
        other && other->begin() && other->lockTables({QStringLiteral("outp"), QStringLiteral("ctm")}) &&
        other->exec(QStringLiteral("INSERT INTO %1 (\"tradeno\", \"ctmno\", \"rctmno1\", \"rctmno2\", \"addpoint\") "
                                   "VALUES ('X2', 'C1', 'C3', 'C2', 5000)")
                        .arg(other->qualified(QStringLiteral("ST"), QStringLiteral("outp"))));
    if (ok) {
      db::Database::Posting raise;
      raise.table = QStringLiteral("ctm");
      raise.keys = {{QStringLiteral("ctmno"), QStringLiteral("C3")}};
      // Matches the 5000 thousandths of the bill above, so bill and balance agree once both are
      // committed.
      raise.add = {{QStringLiteral("pointqty"), D("5")}};
      ok = other->post(raise);
    }
    if (!ok) otherError = other ? other->lastError() : err;
    phase = ok ? 1 : -1;
    // Gives the main thread time to start the rebuild and run into the locks. Without the pause
    // the commit could come first and the test would prove nothing about waiting.
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    // Marked before the commit: the rebuild can go on only once the commit frees the tables, and the
    // rebuild may end before this thread runs again after it.
    phase = 2;
    if (ok && !other->commit()) otherError = other->lastError();
  });
  while (phase == 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  // The frame's lock handler asks whether to try again; the user says yes.
  db().setLockWaitHandler([](db::LockKind) { return true; });
  const RecomputeResult r =
      phase == 1 ? recomputePoints(db(), QString(), QStringLiteral("ZZZZZZZZZZ")) : RecomputeResult{};
  // Read straight after the rebuild. A value of 1 would mean that it finished while the other save
  // still held its tables.
  const int seen = phase;
  // Has to come before the fatal checks: leaving the function with a thread not yet joined would
  // end the program. It also makes otherError ready to be read.
  till.join();
  ASSERT_TRUE(otherError.isEmpty()) << otherError.toStdString();
  ASSERT_TRUE(r.ok) << r.error.toStdString();
  EXPECT_EQ(seen, 2);  // the rebuild went on only once the other save had committed
  // The bill and the 5 points posted for it became visible together, so 10 + 5 = 15 was already
  // right. Counting one without the other would have shown up as a change.
  EXPECT_EQ(r.changed, 0);
  EXPECT_EQ(ctmNum("C3", "pointqty"), D("15"));
}

TEST_P(PointsTest, TheMovementListShowsEachCustomerItsOwnShare) {
  ASSERT_TRUE(checkout({"C1", "C3", "C2", D("100"), D("10"), D("3"), D("20"), D("0")}));
  ASSERT_TRUE(checkout({"C4", "C4", "C4", D("100"), D("0"), D("0"), D("0"), D("0")}));  // moves nothing
  struct Case {
    const char* ctmno;
    const char *addpoint, *usepoint, *addcash;
  };
  // One bill appears under three customers with different figures: the earned points under
  // rctmno1, the redeemed ones under the bill's own customer, and the cash points under rctmno2.
  // The parts that belong to someone else read 0.
  const Case cases[] = {{"C1", "0", "3", "0"}, {"C3", "10", "0", "0"}, {"C2", "0", "0", "20"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ctmno);
    auto list = selectPointMovements(db(), {QDate(2024, 5, 1), QDate(2024, 5, 31), QLatin1String(c.ctmno)});
    ASSERT_TRUE(list);
    ASSERT_EQ(list->count(), 1);
    ASSERT_TRUE(list->first());
    EXPECT_EQ(list->num(QStringLiteral("addpoint")), D(c.addpoint));
    EXPECT_EQ(list->num(QStringLiteral("usepoint")), D(c.usepoint));
    EXPECT_EQ(list->num(QStringLiteral("addcash")), D(c.addcash));
  }
  // C4 has a bill in the period, but all its movements are 0, so it is not listed.
  EXPECT_TRUE(selectPointMovements(db(), {QDate(2024, 5, 1), QDate(2024, 5, 31), QStringLiteral("C4")})->isEmpty());
  // An invalid end date leaves the period open, and the start in June alone shuts out the bill of
  // May.
  EXPECT_TRUE(selectPointMovements(db(), {QDate(2024, 6, 1), QDate(), QStringLiteral("C1")})->isEmpty());
}

TEST_P(PointsTest, TheScreensOpenThroughTheRegistryAndPrintTheirLayouts) {
  // The layouts are looked up below this path, so it points at the source tree before a screen
  // prints.
  frame::globals().xsyspath = QDir(QStringLiteral(STOREPOS_SOURCE_DIR)).filePath(QStringLiteral("rpt"));
  registerPointsScreens();
  ASSERT_TRUE(checkout({"C1", "C3", "C2", D("100"), D("10"), D("3"), D("20"), D("0")}));
  // A file that was never written reads as an empty text, so the content checks fail instead of
  // the test breaking off.
  auto read = [](const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
  };

  // The movement list: modeless, the period filled from the bills.
  auto* io = qobject_cast<PpointioScreen*>(
      frame::ScreenRegistry::instance().open(QStringLiteral("ppointio"), frame::MenuPair{6, 3}));
  ASSERT_TRUE(io);
  sp::test::expectFitsSmallScreen(io, QStringLiteral("ppointio"));
  EXPECT_EQ(io->period()->beginValue().toDate(), QDate(2024, 5, 20));
  // Without a customer the list must refuse and ask for one, not print all of them.
  EXPECT_FALSE(io->renderTo(file("none.txt"), report::OutputMode::TextFile).ok);
  EXPECT_EQ(shown.last(), QStringLiteral("請輸入客戶代號!"));
  io->customerBox()->box()->setText(QStringLiteral("C3"));
  io->showName();
  auto r = io->renderTo(file("io.txt"), report::OutputMode::TextFile);
  ASSERT_TRUE(r.ok) << r.message.toStdString();
  const QString text = read(file("io.txt"));
  EXPECT_TRUE(text.contains(QStringLiteral("客戶點數異動明細表"))) << text.toStdString();
  // C3's share of C1's bill: its earned points only.
  EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("C1\\s+C3\\s+C2\\s+10\\s+0\\s+0\\s+0\\s"))))
      << text.toStdString();
  io->customerBox()->box()->setText(QStringLiteral("C4"));
  shown.clear();
  EXPECT_FALSE(io->renderTo(file("c4.txt"), report::OutputMode::TextFile).ok);
  EXPECT_EQ(shown, QStringList{QStringLiteral("無資料")});
  io->release();

  // The balance list, its area list of exact codes.
  setCtm("C3", "pointqty", "7");
  // C2 gets area 1, which occurs inside the text of the list 01, 02, and C4 gets none. A search
  // for part of the text would wrongly print C2.
  ASSERT_TRUE(
      db().exec(QStringLiteral("UPDATE %1 SET \"placeno\" = CASE \"ctmno\" WHEN 'C1' THEN '01' WHEN 'C2' THEN '1' "
                               "WHEN 'C3' THEN '02' ELSE '' END")
                    .arg(db().qualified(QStringLiteral("ST"), QStringLiteral("ctm")))));
  {
    PctmpointScreen list;
    ASSERT_TRUE(list.start(6, 4));
    sp::test::expectFitsSmallScreen(&list, QStringLiteral("pctmpoint"));
    EXPECT_EQ(list.range()->beginValue().trimmed(), QStringLiteral("C1"));
    EXPECT_EQ(list.range()->endValue().trimmed(), QStringLiteral("C4"));
    list.areaBox()->box()->setText(QStringLiteral("01 , 02"));
    r = list.renderTo(file("bal.txt"), report::OutputMode::TextFile);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    const QString bal = read(file("bal.txt"));
    EXPECT_TRUE(bal.contains(QStringLiteral("客戶點數餘額明細表"))) << bal.toStdString();
    EXPECT_TRUE(bal.contains(QStringLiteral("C1")) && bal.contains(QStringLiteral("C3"))) << bal.toStdString();
    EXPECT_FALSE(bal.contains(QStringLiteral("C2"))) << bal.toStdString();
    EXPECT_TRUE(bal.contains(QRegularExpression(QStringLiteral("C3\\s+7\\s")))) << bal.toStdString();
    list.release();
  }

  // The point rebuild: modal, confirm repairs the balance and says so, quit closes it.
  setCtm("C3", "pointqty", "999");
  shown.clear();
  // Queued before the screen opens, because opening a modal one blocks. Both steps act on the same
  // window: confirming leaves it open with its message shown, and the second step closes it.
  driveModals({on("chkctmpoint",
                  [](QWidget* m) {
                    sp::test::expectFitsSmallScreen(m, QStringLiteral("chkctmpoint"));
                    later(m->findChild<QAbstractButton*>(QStringLiteral("cmdok")));
                  }),
               pressIn("chkctmpoint", "cmdquit")});
  frame::ScreenRegistry::instance().open(QStringLiteral("chkctmpoint"), frame::MenuPair{6, 5});
  EXPECT_EQ(stepsLeft(), 0u);
  EXPECT_EQ(shown, QStringList{QStringLiteral("檢核完畢!")});
  EXPECT_EQ(ctmNum("C3", "pointqty"), D("7"));
  // The prepaid rebuild likewise: C2 holds the bill's 20 cash points.
  setCtm("C2", "prepay", "1");
  shown.clear();
  // The same two steps for the prepaid rebuild, which must bring C2 back from 1 to 20.
  driveModals({on("chkpreout",
                  [](QWidget* m) {
                    sp::test::expectFitsSmallScreen(m, QStringLiteral("chkpreout"));
                    later(m->findChild<QAbstractButton*>(QStringLiteral("cmdok")));
                  }),
               pressIn("chkpreout", "cmdquit")});
  frame::ScreenRegistry::instance().open(QStringLiteral("chkpreout"), frame::MenuPair{6, 6});
  EXPECT_EQ(stepsLeft(), 0u);
  EXPECT_EQ(shown, QStringList{QStringLiteral("檢核完畢!")});
  EXPECT_EQ(ctmNum("C2", "prepay"), D("20"));
  // The list mixes screens with the adjust windows of the two lists, and these may be known as
  // pickers, so being found in either place is enough.
  for (const char* name :
       {"wzptmark", "ppointio", "pctmpoint", "chkctmpoint", "chkpreout", "scr_ppointio", "scr_pctmpoint"})
    EXPECT_TRUE(frame::ScreenRegistry::instance().exists(QLatin1String(name)) || forms::hasPicker(QLatin1String(name)))
        << name;
}

// Blanks around a code are ignored, but the code itself must match whole: 1, 0 and 012 are not 01.
// A customer without an area is left out once areas are given.
TEST(PointBalanceAreas, ExactCodesBetweenTheCommas) {
  struct Case {
    const char* areas;
    const char* placeno;
    bool kept;
  };
  const Case cases[] = {{"01,02", "01", true}, {"01, 02", "02", true}, {" 01 ,02 ", "01", true}, {"01,02", "1", false},
                        {"01,02", "2", false}, {"01,02", "", false},   {"01,02", "012", false},  {"01,02", "0", false}};
  for (const Case& c : cases)
    EXPECT_EQ(areaInList(QLatin1String(c.areas), QLatin1String(c.placeno)), c.kept) << c.areas << " / " << c.placeno;
}

// Each backend runs the whole set, as locking, rounding and sort order are the database's own. The
// area test above needs none and runs once.
INSTANTIATE_TEST_SUITE_P(Backends, PointsTest, ::testing::ValuesIn(sp::test::backends()), sp::test::backendParam);

}  // namespace sp::receivables::test
