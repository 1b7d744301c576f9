// Receipts, kitchen tickets and cup labels: the grouped receipt rows, one label per unit, the
// four printer slots in order, and printing off the till's path (a jammed printer never holds
// up the next bill; a missing printer or layout is a note that does not wait).
#include "pos_fixture.h"

#include <QFile>
#include <QFileInfo>
#include <condition_variable>
#include <mutex>
#include <optional>

#include "pos/parts/receiptspart.h"
#include "pos/rules/receiptprints.h"
#include "pos/rules/receipts.h"
#include "pos/rules/receiptsink.h"

namespace sp::pos::test {

namespace st = frame::setting;
using db::Decimal;

// Bills and lines are stored straight in the tables and read back through readStoredBill, so no
// screen is needed to test what gets printed.
class ReceiptsTest : public PosFixture {
 protected:
  static QVariant num(const char* v) { return QVariant::fromValue(Decimal::fromString(QLatin1String(v))); }
  // The amounts are fixed and do not follow from the lines a test adds.
  void addBill(const QString& no) {
    add("outp", {{"tradeno", no},
                 {"tradedate", QDate(2024, 5, 20)},
                 {"tradetime", QStringLiteral("12:34")},
                 {"useno", QStringLiteral("007")},
                 {"tamount", num("340")},
                 {"cashpay", num("500")}});
  }
  void addLine(const QString& no, int line, const char* goods, const char* rem, const char* price, const char* qty) {
    add("opitem", {{"tradeno", no},
                   {"line_no", line},
                   {"pkno", line},
                   {"goodno", QLatin1String(goods)},
                   {"rem", QString::fromUtf8(rem)},
                   {"saleprice", num(price)},
                   {"tradeqty", num(qty)}});
  }
  // A failed read is reported but does not stop the test; the bill then holds whatever was read.
  ReceiptBill stored(const QString& no) {
    ReceiptBill b;
    QString err;
    EXPECT_TRUE(readStoredBill(db(), no, &b, &err)) << err.toStdString();
    return b;
  }
  // Trimmed, so that padding in a stored text column does not matter to the comparison.
  static QString text(const report::DataSource& t, int row, const char* col) {
    return t.value(row, t.columnIndex(QLatin1String(col))).toString().trimmed();
  }
  static Decimal number(const report::DataSource& t, int row, const char* col) {
    return report::toDecimal(t.value(row, t.columnIndex(QLatin1String(col))));
  }
  // Both layout names are filled in; `labels` decides which of them the slot uses.
  static st::ReceiptPrinter slot(const char* name, int copies, bool labels = false) {
    return {QLatin1String(name), copies, labels, QStringLiteral("rpoutfmtg"), QStringLiteral("rpoutfmtlb")};
  }
};

TEST_P(ReceiptsTest, LinesGroupByGoodsRemarkAndPriceInKeyOrder) {
  addGoods(QStringLiteral("B01"), QStringLiteral("紅茶"), QStringLiteral("30"));
  addGoods(QStringLiteral("A01"), QStringLiteral("綠茶"), QStringLiteral("50"));
  addBill(QStringLiteral("T1"));
  addLine(QStringLiteral("T1"), 1, "B01", "", "30", "1");
  addLine(QStringLiteral("T1"), 2, "A01", "少冰/", "50", "1");
  addLine(QStringLiteral("T1"), 3, "B01", "", "30", "2");    // joins line 1
  addLine(QStringLiteral("T1"), 4, "B01", "", "35", "1");    // another price
  addLine(QStringLiteral("T1"), 5, "A01", "", "50", "1.5");  // another remark
  addLine(QStringLiteral("T1"), 6, "ZZ9", "", "10", "1");    // not in goods
  addBill(QStringLiteral("T2"));
  addLine(QStringLiteral("T2"), 1, "A01", "", "50", "9");  // another bill's line stays out

  const ReceiptBill bill = stored(QStringLiteral("T1"));
  auto t = receiptTable(bill);
  ASSERT_EQ(t->rowCount(), 5);
  struct Row {
    const char* goods;
    const char* rem;
    const char* qty;
    const char* name;
  };
  const Row want[] = {{"A01", "", "1.5", "綠茶"},
                      {"A01", "少冰/", "1", "綠茶"},
                      {"B01", "", "3", "紅茶"},
                      {"B01", "", "1", "紅茶"},
                      {"ZZ9", "", "1", ""}};
  for (int r = 0; r < 5; ++r) {
    SCOPED_TRACE(r);
    EXPECT_EQ(text(*t, r, "goodno"), QLatin1String(want[r].goods));
    EXPECT_EQ(text(*t, r, "rem"), QString::fromUtf8(want[r].rem));
    EXPECT_EQ(number(*t, r, "tradeqty"), Decimal::fromString(QLatin1String(want[r].qty)));
    // Groups are numbered from 1 again; the numbers of the lines they came from are dropped.
    EXPECT_EQ(number(*t, r, "line_no"), Decimal(r + 1));
    EXPECT_EQ(text(*t, r, "goodname"), QString::fromUtf8(want[r].name));
  }
  // The group key has fixed widths: goods number 20 (3 + 17 blanks), remark 40, price 14 with four
  // decimals. Right-aligning the price lets 30 sort before 100 as text, since a blank comes before
  // a digit.
  EXPECT_EQ(t->value(2, t->columnIndex(QStringLiteral("rem3"))).toString(),
            QStringLiteral("B01") + QString(17, QLatin1Char(' ')) + QString(40, QLatin1Char(' ')) +
                QStringLiteral("       30.0000"));
  EXPECT_EQ(receiptGroupKey(QStringLiteral("X"), QString(), Decimal::fromString(QStringLiteral("-1.5"))).right(14),
            QStringLiteral("       -1.5000"));

  const report::Variables v = receiptValues(bill);
  EXPECT_EQ(v.get(QStringLiteral("cTradeno")).toString(), QStringLiteral("T1"));
  EXPECT_EQ(v.get(QStringLiteral("cUseno")).toString(), QStringLiteral("007"));
  EXPECT_EQ(v.get(QStringLiteral("cTradetime")).toString(), QStringLiteral("12:34"));
  EXPECT_EQ(v.get(QStringLiteral("dTradedate")).toDate(), QDate(2024, 5, 20));
  EXPECT_EQ(report::toDecimal(v.get(QStringLiteral("nTamount"))), Decimal(340));
  // Stays 0 although 500 - 340 is 160: the value is not worked out from the total and the cash.
  EXPECT_EQ(report::toDecimal(v.get(QStringLiteral("nRetcash"))), Decimal(0));
  // A missing bill returns false, and both output pointers may be null in that case.
  EXPECT_FALSE(readStoredBill(db(), QStringLiteral("NONE"), nullptr, nullptr));
}

TEST_P(ReceiptsTest, OneLabelPerUnitRoundedUp) {
  addBill(QStringLiteral("T1"));
  addLine(QStringLiteral("T1"), 1, "A01", "", "50", "2.5");
  addLine(QStringLiteral("T1"), 2, "B01", "", "30", "0");
  addLine(QStringLiteral("T1"), 3, "C01", "", "30", "-1");
  addLine(QStringLiteral("T1"), 4, "D01", "", "30", "1");
  const ReceiptBill bill = stored(QStringLiteral("T1"));
  auto t = labelTable(bill, 0);
  // 2.5 rounds up to 3 labels, 0 and -1 give none, and 1 gives one: 4 in all.
  ASSERT_EQ(t->rowCount(), 4);
  const char* lots[] = {"1/3", "2/3", "3/3", "1/1"};
  for (int r = 0; r < 4; ++r) EXPECT_EQ(text(*t, r, "lotno"), QLatin1String(lots[r])) << r;
  EXPECT_EQ(text(*t, 3, "goodno"), QStringLiteral("D01"));
  // Each label carries the quantity of the whole line, not its own share of 1.
  EXPECT_EQ(number(*t, 0, "tradeqty"), Decimal::fromString(QStringLiteral("2.5")));
  // The second argument sets the decimals of the count after the slash; the label's own number
  // stays whole.
  EXPECT_EQ(text(*labelTable(bill, 2), 1, "lotno"), QStringLiteral("2/3.00"));
}

TEST_P(ReceiptsTest, SlotsServeInOrderByTheirSettings) {
  // Slot 1 receipts in 2 copies, slot 2 copies "00", slot 3 labels (copies ignored), slot 4 blank.
  st::putReceiptPrinter(1, {QStringLiteral("front"), 2, false, QStringLiteral("rpkitchen"), QString()});
  st::putReceiptPrinter(2, {QStringLiteral("bar"), 0, false, QString(), QString()});
  st::putReceiptPrinter(3, {QStringLiteral("cups"), 5, true, QString(), QStringLiteral("0000000000")});
  st::putReceiptPrinter(4, {QString(), 3, false, QString(), QString()});
  // Zero copies is stored as two digits, and reads back as a slot that does not print.
  EXPECT_EQ(st::stored(st::rcpcopies2), QStringLiteral("00"));
  const QList<ReceiptJob> jobs = receiptJobs(receiptSlots());
  // Slot 2 drops out for its zero copies and slot 4 for its blank printer, even though it asks for
  // 3 copies. The remaining jobs keep their slot numbers, 1 and 3.
  ASSERT_EQ(jobs.size(), 2);
  EXPECT_EQ(jobs[0].slot, 1);
  EXPECT_EQ(jobs[0].printer, QStringLiteral("front"));
  EXPECT_EQ(jobs[0].layout, QStringLiteral("rpkitchen"));
  EXPECT_EQ(jobs[0].copies, 2);
  EXPECT_FALSE(jobs[0].labels);
  EXPECT_EQ(jobs[1].slot, 3);
  EXPECT_EQ(jobs[1].printer, QStringLiteral("cups"));
  EXPECT_EQ(jobs[1].layout, QStringLiteral("rpoutfmtlb"));
  // The setting says 5, but labels already come one per unit, so copies are always 1 for them.
  EXPECT_EQ(jobs[1].copies, 1);
  EXPECT_TRUE(jobs[1].labels);
  EXPECT_TRUE(receiptJobs({}).isEmpty());
}

// Records every job; a printer named in `jammed` holds its job until released.
class FakeSink : public ReceiptSink {
 public:
  // Called from the printing side while the test thread looks on, so everything shared is touched
  // under `m`.
  QString print(const ReceiptJob& job) override {
    std::unique_lock<std::mutex> lock(m);
    if (job.printer == jammed) {
      // Counted before the wait, so the test can tell that a job is really being held and not just
      // queued.
      ++waiting;
      cv.notify_all();
      // Waiting gives up the mutex, so jobs of other printers and snapshot() go on while this one
      // is held.
      cv.wait(lock, [&] { return released; });
    }
    // An entry reads printer:bill:rows x copies, so "cups:T1:3x1" is three labels for T1 in one
    // copy.
    done << job.printer + QLatin1Char(':') + job.tradeno + QLatin1Char(':') + QString::number(job.table->rowCount()) +
                QLatin1Char('x') + QString::number(job.copies);
    cv.notify_all();
    // A returned text is a fault; an empty one means printed. The broken printer's job is still
    // listed in `done`.
    return job.printer == QLatin1String("broken") ? QStringLiteral("找不到印表機:broken") : QString();
  }
  QStringList snapshot() {
    std::lock_guard<std::mutex> lock(m);
    return done;
  }
  void release() {
    std::lock_guard<std::mutex> lock(m);
    // Never set back, so later jobs for the jammed printer pass straight through.
    released = true;
    cv.notify_all();
  }
  std::mutex m;
  std::condition_variable cv;
  // Set before the first job is queued, because the test writes it without the lock.
  QString jammed;
  bool released = false;
  int waiting = 0;
  QStringList done;
};

TEST_P(ReceiptsTest, AJammedPrinterHoldsUpNeitherTheNextBillNorTheOtherPrinters) {
  for (const char* no : {"T1", "T2"}) {
    addBill(QLatin1String(no));
    // Same goods, remark and price on both lines: a receipt has one row, while the label slot gets
    // 2 + 1 = 3.
    addLine(QLatin1String(no), 1, "A01", "", "50", "2");
    addLine(QLatin1String(no), 2, "A01", "", "50", "1");
  }
  st::putReceiptPrinter(1, slot("kitchen", 1));
  st::putReceiptPrinter(2, slot("front", 2));
  st::putReceiptPrinter(3, slot("cups", 9, true));
  st::putReceiptPrinter(4, slot("broken", 1));
  auto sink = std::make_shared<FakeSink>();
  sink->jammed = QStringLiteral("kitchen");
  QStringList notes, printed;
  // Declared before `prints`, so it still catches messages for as long as the prints object lives.
  frame::ScopedMessageSink capture([&](const frame::Message& m) {
    notes << QString::number(int(m.kind)) + QLatin1Char(' ') + m.text;
    return 0;
  });
  {
    ReceiptPrints prints(sink);
    showReceiptNotes(prints);
    QObject::connect(&prints, &ReceiptPrints::printed,
                     [&](const QString& no, int slot) { printed << no + QLatin1Char('/') + QString::number(slot); });
    EXPECT_TRUE(prints.queueReceipts(db(), QStringLiteral("T1")));
    {
      std::unique_lock<std::mutex> lock(sink->m);
      // Without this wait T2 could be queued before the printer is stuck, and the test would prove
      // nothing. The predicate also covers a notify that came before the wait began.
      ASSERT_TRUE(sink->cv.wait_for(lock, std::chrono::seconds(5), [&] { return sink->waiting == 1; }));
    }
    // The kitchen printer is jammed on T1; the next bill queues at once and its other slips print.
    EXPECT_TRUE(prints.queueReceipts(db(), QStringLiteral("T2")));
    {
      std::unique_lock<std::mutex> lock(sink->m);
      // Three free printers times two bills make 6; the two kitchen jobs are the ones outstanding.
      ASSERT_TRUE(sink->cv.wait_for(lock, std::chrono::seconds(5), [&] { return sink->done.size() == 6; }));
    }
    EXPECT_FALSE(prints.waitIdle(50));
    QStringList others = sink->snapshot();
    // Sorted because the printers work side by side and finish in no fixed order.
    others.sort();
    EXPECT_EQ(others, QStringList({"broken:T1:1x1", "broken:T2:1x1", "cups:T1:3x1", "cups:T2:3x1", "front:T1:1x2",
                                   "front:T2:1x2"}));
    sink->release();
    ASSERT_TRUE(prints.waitIdle(5000));
    // Waiting idle is not enough: signals from another thread arrive through the event loop, which
    // QTRY_COMPARE keeps running. 8 jobs less the 2 broken ones leave 6.
    QTRY_COMPARE(printed.size(), 6);
    const QStringList all = sink->snapshot();
    // One printer keeps its bills in order: T1, held first, comes out before T2.
    EXPECT_EQ(all.mid(6), QStringList({"kitchen:T1:1x1", "kitchen:T2:1x1"}));
    EXPECT_EQ(printed.count(QStringLiteral("T1/1")), 1);
    // A job that failed must not also be announced as printed.
    EXPECT_EQ(printed.filter(QStringLiteral("/4")).size(), 0);
  }
  // The broken printer's faults are notes that do not wait ("C"), one per bill.
  ASSERT_EQ(notes.size(), 2) << notes.join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(notes[0], QString::number(int(frame::MsgKind::Status)) +
                          QStringLiteral(" 收據未列印(單號 T1,印表機 broken):找不到印表機:broken"));
}

TEST_P(ReceiptsTest, MissingLayoutOrPrinterIsANoteAndTheScreenBillGetsItsTime) {
  addBill(QStringLiteral("T1"));
  addLine(QStringLiteral("T1"), 1, "A01", "", "50", "1");
  ASSERT_TRUE(QDir(folder()).mkpath(QStringLiteral("rpt")));
  // Slot 1 has a layout that can be read, so it gets as far as the missing printer. Slot 2 names a
  // layout that is not there, and its fault is about the layout.
  QFile f(folder() + QStringLiteral("/rpt/rpslip.layout"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(
      "[report]\ntitle=slip\n[band detail height=6]\nfield x=0 y=0 w=40 h=5 expr=\"goodno\"\n"
      "field x=40 y=0 w=40 h=5 expr=\"cTradeno\"\n");
  f.close();
  st::putReceiptPrinter(1, {QStringLiteral("noprinter1"), 1, false, QStringLiteral("rpslip"), QString()});
  st::putReceiptPrinter(2, {QStringLiteral("noprinter2"), 1, false, QStringLiteral("rpnone"), QString()});
  QStringList notes;
  // Optional so that it can be dropped halfway: it fails the test on any message that waits, and
  // the screen opened later may show such messages.
  std::optional<frame::ScopedMessageSink> capture;
  capture.emplace([&](const frame::Message& m) {
    if (m.kind == frame::MsgKind::Status) notes << m.text;
    else ADD_FAILURE() << "a message that waits: " << m.text.toStdString();
    return 0;
  });
  ReceiptPrints prints(reportReceiptSink(receiptOutput()));
  showReceiptNotes(prints);
  QStringList faults;
  QObject::connect(&prints, &ReceiptPrints::failed,
                   [&](const QString&, int slot, const QString& m) { faults << QString::number(slot) + m; });
  EXPECT_TRUE(prints.queueReceipts(db(), QStringLiteral("T1")));
  ASSERT_TRUE(prints.waitIdle(10000));
  QTRY_COMPARE(faults.size(), 2);
  // The two slots may fail in either order; the slot number at the front makes the sort put slot 1
  // first.
  faults.sort();
  EXPECT_EQ(faults[0], QStringLiteral("1找不到印表機:noprinter1,請檢查印表機設定"));
  EXPECT_EQ(faults[1], QStringLiteral("2找不到報表格式檔:rpnone"));
  EXPECT_EQ(notes.size(), 2);
  // A bill that is not there: a note, nothing queued.
  EXPECT_FALSE(prints.queueReceipts(db(), QStringLiteral("NONE")));
  EXPECT_EQ(notes.size(), 3);

  // The print area over the bill on screen stamps its time even with every slot blank.
  for (int n = 1; n <= 4; ++n) st::putReceiptPrinter(n, {});
  // Hands messages back to the recording fixture before the screen opens.
  capture.reset();
  OrderingScreen* s = openScreen();
  ASSERT_TRUE(s);
  press(s, QStringLiteral("收據"));
  // One prints object per screen: asking again must not create a second queue.
  EXPECT_EQ(&receiptPrints(*s), &receiptPrints(*s));
  EXPECT_EQ(s->bill().text(QStringLiteral("tradetime")), receiptTime(QTime::currentTime()).left(5));
  // Seconds are cut off, not rounded: 09:05:59 stays 09:05.
  EXPECT_EQ(receiptTime(QTime(9, 5, 59)), QStringLiteral("09:05"));
}

TEST_P(ReceiptsTest, TheShippedReceiptAndLabelLayoutsPrintTheBill) {
  // The program's own rpt folder, beside this source tree.
  frame::globals().xsyspath = QStringLiteral(STOREPOS_SOURCE_DIR "/rpt");
  addGoods(QStringLiteral("A01"), QStringLiteral("珍珠奶茶"), QStringLiteral("50"));
  addBill(QStringLiteral("T1"));
  addLine(QStringLiteral("T1"), 1, "A01", "少冰/", "50", "2");
  // Not in goods, so the layouts must also cope with a line without a name.
  addLine(QStringLiteral("T1"), 2, "ZZ9", "", "10", "1");
  st::putReceiptPrinter(1, {QStringLiteral("front"), 1, false, QStringLiteral("0000000000"), QString()});
  st::putReceiptPrinter(2, {QStringLiteral("cups"), 1, true, QString(), QStringLiteral("0000000000")});
  const QString out = folder() + QStringLiteral("/pdf");
  ASSERT_TRUE(QDir().mkpath(out));
  QStringList faults;
  // Given a folder, the output goes to PDF files named <bill>-<slot>.pdf, so no printer is needed.
  ReceiptPrints prints(reportReceiptSink(receiptOutput(out)));
  QObject::connect(&prints, &ReceiptPrints::failed, [&](const QString&, int, const QString& m) { faults << m; });
  EXPECT_TRUE(prints.queueReceipts(db(), QStringLiteral("T1")));
  ASSERT_TRUE(prints.waitIdle(20000));
  // Lets failure signals still waiting in the event loop arrive; otherwise `faults` could be empty
  // merely because nothing had been delivered yet.
  QApplication::processEvents();
  EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('|')).toStdString();
  EXPECT_GT(QFileInfo(out + QStringLiteral("/T1-1.pdf")).size(), 0);
  EXPECT_GT(QFileInfo(out + QStringLiteral("/T1-2.pdf")).size(), 0);
}

// A layout name of the settings that leads out of the layout folders prints nothing and says so;
// the slots with a plain name print as usual.
TEST_P(ReceiptsTest, ALayoutNameWithAFolderPartPrintsNothing) {
  frame::globals().xsyspath = QStringLiteral(STOREPOS_SOURCE_DIR "/rpt");
  addGoods(QStringLiteral("A01"), QStringLiteral("珍珠奶茶"), QStringLiteral("50"));
  addBill(QStringLiteral("T1"));
  addLine(QStringLiteral("T1"), 1, "A01", "", "50", "1");
  // A real layout outside, where "../out/evil" from the program's rpt folder would find it.
  ASSERT_TRUE(QDir().mkpath(folder() + QStringLiteral("/rpt")) && QDir().mkpath(folder() + QStringLiteral("/out")));
  // A copy of a working layout, so the refusal must come from the name and not from an unreadable
  // file.
  ASSERT_TRUE(QFile::copy(QStringLiteral(STOREPOS_SOURCE_DIR "/rpt/rpoutfmtg.layout"),
                          folder() + QStringLiteral("/out/evil.layout")));
  // One name per form: up through the parent folder, an absolute path, and backslashes.
  const QString bad[] = {QStringLiteral("../out/evil"), QStringLiteral("/etc/hostname"),
                         QStringLiteral("..\\out\\evil")};
  // Slot 2 prints labels, so the check is tried on the label layout as well as the receipt layout.
  for (int n = 1; n <= 3; ++n) st::putReceiptPrinter(n, {QStringLiteral("front"), 1, n == 2, bad[n - 1], bad[n - 1]});
  st::putReceiptPrinter(4, {QStringLiteral("back"), 1, false, QStringLiteral("rpoutfmtg"), QString()});
  const QString out = folder() + QStringLiteral("/pdf");
  ASSERT_TRUE(QDir().mkpath(out));
  // Keyed by slot, so the order in which faults arrive does not matter and keys() comes back
  // sorted.
  QMap<int, QString> faults;
  ReceiptPrints prints(reportReceiptSink(receiptOutput(out)));
  QObject::connect(&prints, &ReceiptPrints::failed,
                   [&](const QString&, int slot, const QString& m) { faults[slot] = m; });
  EXPECT_TRUE(prints.queueReceipts(db(), QStringLiteral("T1")));
  ASSERT_TRUE(prints.waitIdle(20000));
  QApplication::processEvents();
  EXPECT_EQ(faults.keys(), (QList<int>{1, 2, 3}));
  for (int n = 1; n <= 3; ++n) {
    // The message repeats the name as it was set, so the user can find the setting to correct.
    EXPECT_EQ(faults.value(n),
              QStringLiteral("報表檔名有誤,只能是 rpt 目錄內的檔名,請至系統參數設定修正:") + bad[n - 1]);
    EXPECT_FALSE(QFileInfo::exists(out + QStringLiteral("/T1-%1.pdf").arg(n))) << n;
  }
  // Three refused slots must not keep the fourth from printing the same bill.
  EXPECT_GT(QFileInfo(out + QStringLiteral("/T1-4.pdf")).size(), 0);
}

INSTANTIATE_TEST_SUITE_P(Backends, ReceiptsTest, ::testing::ValuesIn(sp::test::backends()), backendParamName);

}  // namespace sp::pos::test
