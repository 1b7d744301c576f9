// Document and master-record counters: every number shape, the move past stored numbers,
// full serials, group serials, the meal number, give-back, and takes from two workstations.
#include "frame/data/counters.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <optional>

#include "frame/settings/globals.h"
#include "frame/settings/settings.h"
#include "frametest.h"
#include "platform/db/database.h"
#include "platform/db/schema.h"
#include "schema/st_builder.h"
#include "support/testdb.h"

using namespace sp;
using namespace sp::frame;

namespace {

// Tests the counters that hand out document, customer, goods and meal numbers. Each case table
// clears a counter, stores a starting state, asks for a number and compares the number, the
// status, the rows left behind and the messages shown. The lower-level calls take a table and
// field directly, while numberPlan turns a kind and its settings into a plan that takeNumber
// carries out, moving past numbers already stored in documents or masters. The last part checks
// transactions, locks and two processes taking numbers at once.
const QString kDocFull = QString::fromUtf8(kMsgDocumentNumberFull).mid(1);
// The first character of these constants is not part of the text shown, so it is cut off for
// comparing with messages(). The detail of a result keeps the whole constant.
const QString kCodeFull = QString::fromUtf8(kMsgCodeNumberFull).mid(1);
const QString kGroupFull = QString::fromUtf8(kMsgGroupSerialFull).mid(1);
const QString kTooLong = QString::fromUtf8(kMsgNumberTooLong).mid(1);

class CounterTest : public frame::test::FrameDbTest {
 protected:
  CounterTest() : FrameDbTest(sp::test::Flags::Filled) {}
  // Asked from SetUp, which runs after construction, so the override in the parameterised class
  // below is the one called there.
  virtual sp::test::Backend backend() const { return sp::test::Backend::SQLite; }

  void SetUp() override {
    FrameTest::SetUp();
    // The definitions have to be registered first, as the loop below looks up each table by name
    // and creates it from what it finds.
    schema::registerSt();
    openDatabase(backend());
    if (HasFatalFailure()) return;
    // Counter tables come first, then the document and master tables whose stored numbers a
    // counter may have to move past.
    for (const char* t : {"seqno", "baseqno", "oseqno", "chiseqno", "preoseqno", "ctmkseq", "goodkseq", "outp",
                          "cashin", "preout", "goods", "ctm"}) {
      const db::TableDef* def = db::Registry::instance().table(t, "ST");
      ASSERT_TRUE(def) << t;
      ASSERT_TRUE(db_->createTable(*def)) << db_->lastError().toStdString();
    }
    // A fixed working day makes the dated numbers predictable: Taiwan year 2024 - 1911 = 113, so
    // the day is 130105 with two year digits and 01130105 with four.
    globals().xtoday = QDate(2024, 1, 5);
  }

  // A null text would be bound as NULL.
  static QVariant text(const QString& v) { return v.isNull() ? QStringLiteral("") : v; }
  // Stores one row per value and fills just the named column; an empty list therefore leaves the
  // table as it is.
  void put(const QString& table, const QString& field, const QStringList& values) {
    for (const QString& v : values)
      ASSERT_TRUE(db_->exec(
          QString("INSERT INTO %1 (%2) VALUES (?)").arg(db_->qualified("ST", table), db::Database::quote(field)),
          {text(v)}))
          << db_->lastError().toStdString();
  }
  // "ckno=seqno" rows of a group table.
  void putGroups(const QString& table, const QStringList& rows) {
    // Splits at the first equals sign, so "AB=" stores a group with a blank serial.
    for (const QString& r : rows)
      ASSERT_TRUE(db_->exec(QString("INSERT INTO %1 (ckno, seqno) VALUES (?, ?)").arg(db_->qualified("ST", table)),
                            {text(r.section('=', 0, 0)), text(r.section('=', 1))}));
  }
  QStringList values(const QString& table, const QString& field) {
    QList<QVariantList> rows;
    // Sorting by _rowid gives the order of insertion, so the expected lists show old rows first
    // and an appended row last.
    EXPECT_TRUE(db_->select(QString("SELECT %2 FROM %1 ORDER BY \"_rowid\"").arg(db_->qualified("ST", table), field),
                            {}, &rows));
    QStringList out;
    for (const auto& r : rows) out << r.value(0).toString();
    return out;
  }
  QStringList groups(const QString& table) {
    QList<QVariantList> rows;
    EXPECT_TRUE(db_->select(QString("SELECT ckno, seqno FROM %1 ORDER BY \"_rowid\"").arg(db_->qualified("ST", table)),
                            {}, &rows));
    QStringList out;
    for (const auto& r : rows) out << r.value(0).toString() + "=" + r.value(1).toString();
    return out;
  }
  CounterOptions on() const { return CounterOptions{db_.get(), {}, {}}; }
  QStringList messages() const {
    QStringList out;
    // Each shown entry is title|text; the title is dropped and the text after the first bar is
    // compared.
    for (const QString& s : shown) out << s.section('|', 1);
    return out;
  }
};

// The cases whose queries differ by dialect, and the transactions, run on every backend.
class CounterOnBackends : public CounterTest, public ::testing::WithParamInterface<sp::test::Backend> {
 protected:
  sp::test::Backend backend() const override { return GetParam(); }
};

// ---- One-row counters ----

struct OneRowCase {
  const char* name;
  const char* table;
  const char* field;
  // No row and a row with a blank value are different starting states: for the first the counter
  // has to add the row itself.
  std::optional<QString> stored;  // nullopt: the table has no row
  const char* head;
  int digits;
  CounterMode mode;
  const char* expect;  // empty: refused
  // The value stored after the call. A refusal or a peek has to leave the starting value, except
  // that a peek on an empty table adds a blank row.
  const char* after;
  QString message;
};

TEST_F(CounterTest, OneRowCounterShapes) {
  // A stored value is one head character followed by the serial. Taking reads the serial behind
  // the first character, adds one and writes it back with the head asked for: A00041 taken with
  // head B gives B00042. Text that is not a number there, as in Axy12, counts as 0. With five
  // digits 99999 is the last serial, with six 999999; after that the call is refused and the row
  // stays.
  const OneRowCase cases[] = {
      {"empty table, peek appends the blank row",
       "seqno",
       "outseqno",
       std::nullopt,
       "S",
       5,
       CounterMode::Peek,
       "S00001",
       "",
       {}},
      {"changed head continues the serial",
       "seqno",
       "outseqno",
       "A00041",
       "B",
       5,
       CounterMode::Take,
       "B00042",
       "B00042",
       {}},
      {"peek writes nothing", "seqno", "outseqno", "A00041", "A", 5, CounterMode::Peek, "A00042", "A00041", {}},
      {"six digits", "baseqno", "ctmseqno", "C000099", "C", 6, CounterMode::Take, "C000100", "C000100", {}},
      {"blank stored value", "seqno", "ocashseqno", "", "S", 5, CounterMode::Take, "S00001", "S00001", {}},
      {"other text reads as 0", "seqno", "outseqno", "Axy12", "A", 5, CounterMode::Take, "A00001", "A00001", {}},
      {"blank head keeps its place", "seqno", "outseqno", " 00007", " ", 5, CounterMode::Take, " 00008", " 00008", {}},
      {"empty head is a blank", "seqno", "outseqno", std::nullopt, "", 5, CounterMode::Take, " 00001", " 00001", {}},
      {"longer head: its first character",
       "seqno",
       "outseqno",
       "A00003",
       "XY",
       5,
       CounterMode::Take,
       "X00004",
       "X00004",
       {}},
      {"full document serial refused", "seqno", "outseqno", "A99999", "A", 5, CounterMode::Take, "", "A99999",
       kDocFull},
      {"full serial refused at peek too", "seqno", "recpseqno", "R99999", "R", 5, CounterMode::Peek, "", "R99999",
       kDocFull},
      {"full code serial refused", "baseqno", "goodseqno", "099999", "0", 5, CounterMode::Take, "", "099999",
       kCodeFull},
      {"full six-digit serial refused", "baseqno", "ctmseqno", "K999999", "K", 6, CounterMode::Take, "", "K999999",
       kCodeFull},
  };
  for (const OneRowCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The case tables share counter rows, so each case starts from a cleared table.
    ASSERT_TRUE(db_->exec(QString("DELETE FROM %1").arg(db_->qualified("ST", c.table))));
    if (c.stored) put(c.table, c.field, {*c.stored});
    shown.clear();
    const CounterResult r = takeOneRow(c.table, c.field, c.head, c.digits, c.mode, on());
    EXPECT_EQ(r.number, c.expect);
    // An empty expected number stands for a refusal, so the status is derived from it and not
    // listed in each case.
    EXPECT_EQ(r.status, QString(c.expect).isEmpty() ? CounterStatus::Refused : CounterStatus::Ok);
    EXPECT_EQ(values(c.table, c.field), QStringList{c.after});
    EXPECT_EQ(messages(), c.message.isEmpty() ? QStringList{} : QStringList{c.message});
  }
  // The Part-named forms: five and six digits.
  EXPECT_EQ(getbotno("seqno", "outseqno", "A", CounterMode::Take, on()), "A00001");
  // Continues from the A00001 just taken: the five-digit serial 1 is read as a number, raised to 2
  // and written with six digits.
  EXPECT_EQ(getbotno2("seqno", "outseqno", "A", CounterMode::Take, on()), "A000002");
}

TEST_F(CounterTest, RefusalInsideAnOpenSaveIsLeftToTheCaller) {
  put("seqno", "outseqno", {"A99999"});
  ASSERT_TRUE(db_->begin());
  const CounterResult r = takeOneRow("seqno", "outseqno", "A", 5, CounterMode::Take, on());
  EXPECT_EQ(r.status, CounterStatus::Refused);
  // Inside the caller's transaction the refusal shows no dialog. The text travels in detail, and
  // the caller can show it once the transaction has ended.
  EXPECT_FALSE(r.shown);
  EXPECT_EQ(r.detail, QString::fromUtf8(kMsgDocumentNumberFull));
  EXPECT_TRUE(shown.isEmpty());  // no message waits while the save holds the tables
  EXPECT_TRUE(db_->inTransaction());
  ASSERT_TRUE(db_->rollback());
  // The same refusal outside a transaction does show its message, which proves that the open save
  // made the difference above.
  EXPECT_TRUE(takeOneRow("seqno", "outseqno", "A", 5, CounterMode::Take, on()).shown);
  EXPECT_EQ(messages(), QStringList{kDocFull});
}

TEST_F(CounterTest, UnknownCounterFailsWithoutMessage) {
  // An unknown field or table is Failed, not Refused: Refused is the answer when the counter
  // exists but cannot give a number.
  EXPECT_EQ(takeOneRow("seqno", "nosuch", "A", 5, CounterMode::Take, on()).status, CounterStatus::Failed);
  EXPECT_EQ(takeOneRow("nosuch", "seqno", "A", 5, CounterMode::Take, on()).status, CounterStatus::Failed);
  EXPECT_EQ(getusesno("seqno", "outseqno", db_.get()), 0);  // not a numeric field
  EXPECT_TRUE(shown.isEmpty());
}

// ---- Per-period counters ----

struct PeriodCase {
  const char* name;
  const char* table;
  // Rows hold period and serial without the head, such as 941215001 for the number P941215001.
  QStringList rows;
  const char* head;
  const char* period;
  int digits;
  CounterMode mode;
  const char* expect;
  QStringList after;
  QString message;
};

TEST_P(CounterOnBackends, PerPeriodCounterShapes) {
  // The number is head + period + serial. A row belongs to a period only if it starts with it, has
  // the right length and ends in digits: month 1301 with four digits needs 8 characters, so the
  // daily 130105009 with 9 is passed over, and the reverse holds for the daily count. AB +
  // 01130105 + 2 digits would be 12 characters and is refused; the longest accepted here is 10. If
  // a period has several rows, the greatest serial counts, and each of them is rewritten: 003 and
  // 007 both become 008.
  const PeriodCase cases[] = {
      {"new day appends its row", "oseqno", {}, "P", "941215", 3, CounterMode::Take, "P941215001", {"941215001"}, {}},
      {"same day continues",
       "oseqno",
       {"941215001"},
       "P",
       "941215",
       3,
       CounterMode::Take,
       "P941215002",
       {"941215002"},
       {}},
      {"ten digits without head", "oseqno", {}, "", "00941215", 2, CounterMode::Take, "0094121501", {"0094121501"}, {}},
      {"next receipt of the day",
       "chiseqno",
       {"0113010507"},
       "",
       "01130105",
       2,
       CounterMode::Take,
       "0113010508",
       {"0113010508"},
       {}},
      {"first receipt of the next day",
       "chiseqno",
       {"0113010507"},
       "",
       "01130106",
       2,
       CounterMode::Take,
       "0113010601",
       {"0113010507", "0113010601"},
       {}},
      {"other periods do not count",
       "oseqno",
       {"941214005", "941216009"},
       "P",
       "941215",
       3,
       CounterMode::Take,
       "P941215001",
       {"941214005", "941216009", "941215001"},
       {}},
      {"month ignores the daily rows of that month",
       "oseqno",
       {"130105009"},
       "P",
       "1301",
       4,
       CounterMode::Take,
       "P13010001",
       {"130105009", "13010001"},
       {}},
      {"day ignores the monthly row",
       "oseqno",
       {"13010042"},
       "P",
       "130105",
       3,
       CounterMode::Take,
       "P130105001",
       {"13010042", "130105001"},
       {}},
      {"peek writes nothing",
       "oseqno",
       {"941215004"},
       "P",
       "941215",
       3,
       CounterMode::Peek,
       "P941215005",
       {"941215004"},
       {}},
      {"full day of bills refused",
       "oseqno",
       {"941215999"},
       "P",
       "941215",
       3,
       CounterMode::Take,
       "",
       {"941215999"},
       kDocFull},
      {"full day of receipts refused",
       "preoseqno",
       {"0113010599"},
       "",
       "01130105",
       2,
       CounterMode::Take,
       "",
       {"0113010599"},
       kDocFull},
      {"full month refused", "chiseqno", {"13019999"}, "C", "1301", 4, CounterMode::Peek, "", {"13019999"}, kDocFull},
      {"malformed row ignored",
       "oseqno",
       {"94121500X"},
       "P",
       "941215",
       3,
       CounterMode::Take,
       "P941215001",
       {"94121500X", "941215001"},
       {}},
      {"number longer than the key refused", "oseqno", {}, "AB", "01130105", 2, CounterMode::Take, "", {}, kTooLong},
      {"rows written twice by hand follow the greatest",
       "oseqno",
       {"941215003", "941215007"},
       "P",
       "941215",
       3,
       CounterMode::Take,
       "P941215008",
       {"941215008", "941215008"},
       {}},
  };
  for (const PeriodCase& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(db_->exec(QString("DELETE FROM %1").arg(db_->qualified("ST", c.table))));
    put(c.table, "seqno", c.rows);
    shown.clear();
    const CounterResult r = takePeriod(c.table, "seqno", c.head, c.period, c.digits, c.mode, on());
    EXPECT_EQ(r.number, c.expect);
    EXPECT_EQ(r.status, QString(c.expect).isEmpty() ? CounterStatus::Refused : CounterStatus::Ok);
    // The whole table is compared, so rows of other periods and malformed rows must still be
    // there, untouched.
    EXPECT_EQ(values(c.table, "seqno"), c.after);
    EXPECT_EQ(messages(), c.message.isEmpty() ? QStringList{} : QStringList{c.message});
  }
  ASSERT_TRUE(db_->exec(QString("DELETE FROM %1").arg(db_->qualified("ST", "oseqno"))));
  EXPECT_EQ(getbotn("oseqno", "seqno", "P", CounterMode::Take, "941215", 3, on()), "P941215001");
  // A second take shows that the first one was stored; the short form returns just the number.
  EXPECT_EQ(getbotn("oseqno", "seqno", "P", CounterMode::Take, "941215", 3, on()), "P941215002");
}

// ---- Numbers by kind and settings ----

TEST_F(CounterTest, SettingsPositionsOfEachKind) {
  // Each kind reads two positions, the numbering scheme and then the head. Bills use 241 and 284,
  // cash receipts 243 and 285; invoice purchases, goods codes and customer codes have theirs in
  // the second settings text.
  setmark(241, 1, "2");
  setmark(284, 1, "P");
  setmark(243, 1, "3");
  setmark(285, 1, "C");
  set2mark(225, 1, "0");
  set2mark(226, 1, "R");
  set2mark(122, 1, "2");
  set2mark(123, 1, "G");
  set2mark(233, 1, "3");
  set2mark(234, 1, "K");
  setmark(31, 1, "0");
  auto is = [](NumberKind k, const char* scheme, const char* head) {
    // Also requires the Taiwan year, which comes from the "0" put into position 31 above.
    const NumberSettings s = numberSettings(k);
    return s.scheme == scheme && s.head == head && s.taiwanYear;
  };
  EXPECT_TRUE(is(NumberKind::Bill, "2", "P"));
  EXPECT_TRUE(is(NumberKind::SalesDocument, "2", "P"));
  EXPECT_TRUE(is(NumberKind::CashReceipt, "3", "C"));
  EXPECT_TRUE(is(NumberKind::InvoicePurchase, "0", "R"));
  EXPECT_TRUE(is(NumberKind::GoodsCode, "2", "G"));
  EXPECT_TRUE(is(NumberKind::CustomerCode, "3", "K"));
  // Today's date by default; the year follows datemode.
  EXPECT_EQ(nextNumber(NumberKind::Bill, CounterMode::Peek, {}, db_.get()).number, "P130105001");
  // Scheme 3 counts by month: head C, year 13, month 01 and a four-digit serial.
  EXPECT_EQ(nextNumber(NumberKind::CashReceipt, CounterMode::Peek, {}, db_.get()).number, "C13010001");
  EXPECT_EQ(nextNumber(NumberKind::AdvanceReceipt, CounterMode::Take, {}, db_.get()).number, "0113010501");
  EXPECT_EQ(nextNumber(NumberKind::CustomerCode, CounterMode::Take, {}, db_.get()).number, "K000001");
  // This value of position 31 switches to the A.D. year, so the same day now begins with 24
  // instead of 13. The bill's serial is still 001, since the calls before were peeks.
  setmark(31, 1, "2");
  EXPECT_EQ(nextNumber(NumberKind::Bill, CounterMode::Peek, {}, db_.get()).number, "P240105001");
  // A date passed in takes the place of the working date.
  EXPECT_EQ(nextNumber(NumberKind::Bill, CounterMode::Peek, QDate(2025, 12, 31), db_.get()).number, "P251231001");
}

struct KindCase {
  const char* name;
  NumberKind kind;
  const char* scheme;
  const char* head;
  bool taiwan;
  QDate date;
  const char* expect;  // empty: no counter
  NumberPlan::Source source;
};

TEST_F(CounterTest, NumberShapesByKind) {
  using S = NumberPlan::Source;
  const QDate jan5(2024, 1, 5), may20(2024, 5, 20);
  // Scheme 0 or blank counts on without a period, 1 leaves typing to the user, 2 counts by day and
  // higher ones by month, except for goods and customer codes, where 2 means by group. Daily bills
  // have a head, a two-digit year and three serial digits. Daily documents drop the head for a
  // four-digit year and two serial digits, so both come to 10 characters. For 2 March 1915 the
  // Taiwan year is 1915 - 1911 = 4, which gives 0004 + 0302 + 01.
  const KindCase cases[] = {
      {"bill per day, Taiwan year", NumberKind::Bill, "2", "P", true, jan5, "P130105001", S::PerPeriod},
      {"bill per day, A.D. year", NumberKind::Bill, "2", "P", false, jan5, "P240105001", S::PerPeriod},
      {"bill per month", NumberKind::Bill, "3", "P", true, jan5, "P13010001", S::PerPeriod},
      {"bill, scheme above 3 is monthly", NumberKind::Bill, "7", "P", true, jan5, "P13010001", S::PerPeriod},
      {"bill continuous", NumberKind::Bill, "0", "P", true, jan5, "P00001", S::OneRow},
      {"bill, blank scheme is continuous", NumberKind::Bill, " ", "P", true, jan5, "P00001", S::OneRow},
      {"bill typed", NumberKind::Bill, "1", "P", true, jan5, "", S::Typed},
      {"document per day, four-digit Taiwan year", NumberKind::SalesDocument, "2", "A", true, may20, "0113052001",
       S::PerPeriod},
      {"document per day, A.D. year", NumberKind::SalesDocument, "2", "A", false, may20, "2024052001", S::PerPeriod},
      {"document per day, early Taiwan year padded", NumberKind::SalesDocument, "2", "A", true, QDate(1915, 3, 2),
       "0004030201", S::PerPeriod},
      {"document per month", NumberKind::SalesDocument, "3", "A", true, may20, "A13050001", S::PerPeriod},
      {"cash receipt continuous", NumberKind::CashReceipt, "0", "C", true, jan5, "C00001", S::OneRow},
      {"cash receipt per day", NumberKind::CashReceipt, "2", "C", true, jan5, "0113010501", S::PerPeriod},
      {"cash receipt per month", NumberKind::CashReceipt, "4", "C", false, jan5, "C24010001", S::PerPeriod},
      {"advance receipt always per day", NumberKind::AdvanceReceipt, "", "", true, jan5, "0113010501", S::PerPeriod},
      {"invoice purchase record", NumberKind::InvoicePurchase, "0", "R", true, jan5, "R00001", S::OneRow},
      {"invoice purchase typed", NumberKind::InvoicePurchase, "1", "R", true, jan5, "", S::Typed},
      {"goods code", NumberKind::GoodsCode, "0", "0", true, jan5, "000001", S::OneRow},
      {"goods code by group", NumberKind::GoodsCode, "2", "0", true, jan5, "", S::Group},
      {"customer code five digits", NumberKind::CustomerCode, "0", "K", true, jan5, "K00001", S::OneRow},
      {"customer code six digits", NumberKind::CustomerCode, "3", "K", true, jan5, "K000001", S::OneRow},
      {"customer code by group", NumberKind::CustomerCode, "2", "K", true, jan5, "", S::Group},
  };
  for (const KindCase& c : cases) {
    SCOPED_TRACE(c.name);
    const NumberPlan plan = numberPlan(c.kind, c.date, NumberSettings{c.scheme, c.head, c.taiwan});
    EXPECT_EQ(plan.source, c.source);
    // Peeking leaves the counters where they are, so each dated or continuous case sees serial 1
    // although the tables are not cleared between cases.
    const CounterResult r = takeNumber(plan, CounterMode::Peek, db_.get());
    EXPECT_EQ(r.number, c.expect);
    // Plans for typed numbers and for groups both answer Typed with no number; group codes are
    // made by groupserial from the prefix that was entered.
    EXPECT_EQ(r.status, QString(c.expect).isEmpty() ? CounterStatus::Typed : CounterStatus::Ok);
  }
  EXPECT_TRUE(shown.isEmpty());
}

// ---- Moving past stored numbers ----

struct PastCase {
  const char* name;
  NumberKind kind;
  const char* scheme;
  const char* head;
  QDate date;
  QStringList counter;  // the one-row value, or the period rows
  QStringList stored;   // numbers already in the documents or masters
  const char* expect;
  QStringList after;
  // True when a stored number was ahead of the counter and the take had to jump past it.
  bool corrected;
};

TEST_P(CounterOnBackends, TakeMovesPastHigherStoredNumbers) {
  const QDate jan5(2024, 1, 5);
  // The next serial follows the greater of the counter and the highest stored number of the same
  // shape, meaning same head, same period, same length and digits at the end. With counter A00100
  // and goods A00107 the answer is A00108: A0010999 is too long, A0500 too short, A001X9 not
  // numeric and B00500 has another head. When the counter is ahead, as with S00050 against S00010,
  // it simply goes on to S00051.
  const PastCase cases[] = {
      {"cash receipt continuous",
       NumberKind::CashReceipt,
       "0",
       "C",
       jan5,
       {"C00003"},
       {"C00010", "C00002"},
       "C00011",
       {"C00011"},
       true},
      {"goods codes of other shapes do not count",
       NumberKind::GoodsCode,
       "0",
       "A",
       jan5,
       {"A00100"},
       {"A00107", "A0010999", "A001X9", "B00500", "A0500"},
       "A00108",
       {"A00108"},
       true},
      {"counter ahead of the documents",
       NumberKind::SalesDocument,
       "0",
       "S",
       jan5,
       {"S00050"},
       {"S00010"},
       "S00051",
       {"S00051"},
       false},
      {"blank head",
       NumberKind::SalesDocument,
       "0",
       " ",
       jan5,
       {" 00002"},
       {" 00009", "00099"},
       " 00010",
       {" 00010"},
       true},
      {"six-digit customer codes",
       NumberKind::CustomerCode,
       "3",
       "K",
       jan5,
       {"K000005"},
       {"K000120", "K00500"},
       "K000121",
       {"K000121"},
       true},
      {"receipt of the day",
       NumberKind::CashReceipt,
       "2",
       "",
       jan5,
       {"0113010503"},
       {"0113010507", "0113010699"},
       "0113010508",
       {"0113010508"},
       true},
      {"month ignores daily bills of that month",
       NumberKind::SalesDocument,
       "3",
       "A",
       jan5,
       {"13010002"},
       {"A13010009", "A130105001"},
       "A13010010",
       {"13010010"},
       true},
      {"advance receipt of a new day",
       NumberKind::AdvanceReceipt,
       "",
       "",
       jan5,
       {},
       {"0113010504"},
       "0113010505",
       {"0113010505"},
       true},
      {"ordering-screen bill of the day",
       NumberKind::Bill,
       "2",
       "P",
       jan5,
       {},
       {"P130105007"},
       "P130105008",
       {"130105008"},
       true},
  };
  for (const PastCase& c : cases) {
    SCOPED_TRACE(c.name);
    const NumberPlan plan = numberPlan(c.kind, c.date, NumberSettings{c.scheme, c.head, true});
    // The plan itself names the table and field to look through; without them the case would test
    // an ordinary take.
    ASSERT_TRUE(plan.pastStored);
    for (const QString& t : {plan.table, plan.pastStored->table})
      ASSERT_TRUE(db_->exec(QString("DELETE FROM %1").arg(db_->qualified("ST", t))));
    put(plan.table, plan.field, c.counter);
    // These numbers are stored with their head, as in P130105007, while the period counter keeps
    // 130105008 without it.
    put(plan.pastStored->table, plan.pastStored->field, c.stored);
    const CounterResult r = takeNumber(plan, CounterMode::Take, db_.get());
    EXPECT_EQ(r.number, c.expect);
    EXPECT_EQ(r.corrected, c.corrected);
    EXPECT_EQ(values(plan.table, plan.field), c.after);
  }
  EXPECT_TRUE(shown.isEmpty());
}

TEST_F(CounterTest, MovingPastStoredNumbersNeverRunsOverTheSerial) {
  put("seqno", "outseqno", {"S00001"});
  // The counter has plenty of room, but a stored 99999 leaves no five-digit number after it. The
  // take is refused, and the counter must stay at S00001 and not wrap round.
  put("outp", "tradeno", {"S99999"});
  const NumberPlan plan = numberPlan(NumberKind::SalesDocument, {}, NumberSettings{"0", "S", true});
  EXPECT_EQ(takeNumber(plan, CounterMode::Take, db_.get()).status, CounterStatus::Refused);
  EXPECT_EQ(values("seqno", "outseqno"), QStringList{"S00001"});
  put("chiseqno", "seqno", {"0113010502"});
  // The same limit for a daily receipt, whose two serial digits end at 99.
  put("cashin", "cashino", {"0113010599"});
  const NumberPlan daily = numberPlan(NumberKind::CashReceipt, QDate(2024, 1, 5), NumberSettings{"2", "", true});
  EXPECT_EQ(takeNumber(daily, CounterMode::Take, db_.get()).status, CounterStatus::Refused);
  EXPECT_EQ(values("chiseqno", "seqno"), QStringList{"0113010502"});
  EXPECT_EQ(messages(), (QStringList{kDocFull, kDocFull}));
}

// ---- Group serials ----

struct GroupCase {
  const char* name;
  CodeGroup group;
  int digits;
  QStringList rows;
  QString typed;
  QString expect;  // empty: refused (or typed when the status says so)
  QStringList after;
  QString message;
};

TEST_P(CounterOnBackends, GroupSerials) {
  // A leading "?" asks for the next code of the group whose prefix follows; outer blanks are
  // trimmed. Prefix and serial together may fill 20 bytes for goods and 10 for customers: 16 + 4
  // passes and 17 + 4 does not, and 中文 with its 4 bytes allows 6 digits but not 7. A group keeps
  // the serial length it began with, so a stored 001 refuses four digits. With no digits the
  // prefix itself is the code and can be given once.
  const GroupCase cases[] = {
      {"first code of a group", CodeGroup::Goods, 4, {}, "?AB", "AB0001", {"AB=0001"}, {}},
      {"next code of the group", CodeGroup::Goods, 4, {"AB=0001"}, "?AB", "AB0002", {"AB=0002"}, {}},
      {"other groups untouched",
       CodeGroup::Goods,
       4,
       {"ABC=0005", "A=0009"},
       "?AB",
       "AB0001",
       {"ABC=0005", "A=0009", "AB=0001"},
       {}},
      {"prefix trimmed", CodeGroup::Goods, 4, {}, " ? AB ", "AB0001", {"AB=0001"}, {}},
      {"serial length changed",
       CodeGroup::Goods,
       4,
       {"AB=001"},
       "?AB",
       "",
       {"AB=001"},
       "此群組流水碼應為3碼,不可變更為4碼,請重新輸入群組代號!"},
      {"blank stored serial",
       CodeGroup::Customer,
       3,
       {"AB="},
       "?AB",
       "",
       {"AB="},
       "此群組流水碼應為0碼,不可變更為3碼,請重新輸入群組代號!"},
      {"goods prefix too long",
       CodeGroup::Goods,
       4,
       {},
       "?ABCDEFGHIJKLMNOPQ",
       "",
       {},
       "ABCDEFGHIJKLMNOPQ長度超過允許範圍,請修正!"},
      {"goods prefix at the limit",
       CodeGroup::Goods,
       4,
       {},
       "?ABCDEFGHIJKLMNOP",
       "ABCDEFGHIJKLMNOP0001",
       {"ABCDEFGHIJKLMNOP=0001"},
       {}},
      {"customer prefix too long", CodeGroup::Customer, 3, {}, "?ABCDEFGH", "", {}, "ABCDEFGH長度超過允許範圍,請修正!"},
      {"Chinese prefix counts its bytes", CodeGroup::Customer, 6, {}, "?中文", "中文000001", {"中文=000001"}, {}},
      {"Chinese prefix too long", CodeGroup::Customer, 7, {}, "?中文", "", {}, "中文長度超過允許範圍,請修正!"},
      {"full group refused", CodeGroup::Goods, 4, {"AB=9999"}, "?AB", "", {"AB=9999"}, kGroupFull},
      {"no serial digits: the prefix alone", CodeGroup::Goods, 0, {}, "?AB", "AB", {"AB="}, {}},
      {"no serial digits: only once", CodeGroup::Goods, 0, {"AB="}, "?AB", "", {"AB="}, kGroupFull},
  };
  for (const GroupCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Goods and customer groups have separate tables, so the same prefix may count separately in
    // each.
    const QString table = c.group == CodeGroup::Goods ? "goodkseq" : "ctmkseq";
    ASSERT_TRUE(db_->exec(QString("DELETE FROM %1").arg(db_->qualified("ST", table))));
    putGroups(table, c.rows);
    shown.clear();
    const CounterResult r = groupserial(c.group, c.typed, c.digits, db_.get());
    EXPECT_EQ(r.number, c.expect);
    EXPECT_EQ(r.status, c.expect.isEmpty() ? CounterStatus::Refused : CounterStatus::Ok);
    // Checked for refused cases too: neither a wrong length nor a full serial may alter the
    // group's row.
    EXPECT_EQ(groups(table), c.after);
    EXPECT_EQ(messages(), c.message.isEmpty() ? QStringList{} : QStringList{c.message});
  }
  // A code typed without "?" is kept as typed; the serial length comes from the settings.
  const CounterResult typed = groupserial(CodeGroup::Goods, "XYZ01", 4, db_.get());
  EXPECT_EQ(typed.status, CounterStatus::Typed);
  EXPECT_EQ(typed.number, "XYZ01");
  // Position 239 gives the serial length for goods and 235 for customers, so the calls without a
  // length return Q001 and Q01.
  set2mark(239, 1, "3");
  set2mark(235, 1, "2");
  EXPECT_EQ(groupserial(CodeGroup::Goods, "?Q", db_.get()).number, "Q001");
  EXPECT_EQ(groupserial(CodeGroup::Customer, "?Q", db_.get()).number, "Q01");
}

// ---- Meal number, blocks, give-back ----

TEST_F(CounterTest, MealNumberCountsOnWithoutReset) {
  EXPECT_EQ(getusesno("seqno", "usesno", db_.get()), 1);
  EXPECT_EQ(getusesno("seqno", "usesno", db_.get()), 2);
  // The working day has no part in this counter, so the next meal is 3 and not 1.
  globals().xtoday = QDate(2024, 1, 6);  // a new day does not start again
  EXPECT_EQ(getusesno("seqno", "usesno", db_.get()), 3);
  EXPECT_EQ(values("seqno", "usesno"), QStringList{"3"});
  // Thirteen nines is the greatest number the counter accepts. The next take returns 0, which no
  // successful take gives, and shows the message.
  ASSERT_TRUE(db_->exec(QString("UPDATE %1 SET usesno = 9999999999999").arg(db_->qualified("ST", "seqno"))));
  EXPECT_EQ(getusesno("seqno", "usesno", db_.get()), 0);
  EXPECT_EQ(messages(), QStringList{QString::fromUtf8(kMsgMealNumberFull).mid(1)});
}

TEST_F(CounterTest, BlockOfNumbers) {
  put("seqno", "lotseqno", {"L0120"});
  // Returns the serial before the block, not the first one in it: from 120 a block of 5 covers 121
  // to 125, and L0125 is stored as the new last number.
  EXPECT_EQ(getbotnlot2("seqno", "lotseqno", "L", 5, 4, db_.get()), 120);
  EXPECT_EQ(values("seqno", "lotseqno"), QStringList{"L0125"});
  // 125 + 9875 = 10000 needs a fifth digit, so the whole block is refused with -1 and nothing is
  // used up.
  EXPECT_EQ(getbotnlot2("seqno", "lotseqno", "L", 9875, 4, db_.get()), -1);  // 125 + 9875 passes 9999
  EXPECT_EQ(values("seqno", "lotseqno"), QStringList{"L0125"});
  EXPECT_EQ(messages(), QStringList{kDocFull});
  // A blank head keeps its place, so the serial is read back from the same characters.
  ASSERT_TRUE(db_->exec(QString("UPDATE %1 SET lotseqno = ' 1125'").arg(db_->qualified("ST", "seqno"))));
  EXPECT_EQ(getbotnlot2("seqno", "lotseqno", "", 5, 4, db_.get()), 1125);
  // Returns the 1130 left by the call before. Had the leading blank been lost when it was stored,
  // the first digit would have been taken for the head.
  EXPECT_EQ(getbotnlot2("seqno", "lotseqno", "", 5, 4, db_.get()), 1130);
}

TEST_F(CounterTest, GiveBackOnlyTheLastNumber) {
  put("seqno", "outseqno", {"A00041"});
  const QString n = getbotno("seqno", "outseqno", "A", CounterMode::Take, on());
  ASSERT_EQ(n, "A00042");
  CounterOptions back = on();
  // Giving back needs the number that was taken; it succeeds just while the counter still stands
  // at that number.
  back.previous = n;
  EXPECT_EQ(takeOneRow("seqno", "outseqno", "A", 5, CounterMode::GiveBack, back).status, CounterStatus::Ok);
  EXPECT_EQ(values("seqno", "outseqno"), QStringList{"A00041"});
  EXPECT_EQ(getbotno("seqno", "outseqno", "A", CounterMode::Take, on()), "A00042");
  // Once a later number is taken, the earlier one stays skipped.
  EXPECT_EQ(getbotno("seqno", "outseqno", "A", CounterMode::Take, on()), "A00043");
  // The counter is now at A00043. Lowering it for the returned A00042 would hand out A00043 a
  // second time.
  EXPECT_EQ(takeOneRow("seqno", "outseqno", "A", 5, CounterMode::GiveBack, back).status, CounterStatus::NotGivenBack);
  // A text that is not the counter's last number is turned down in the same way and changes
  // nothing.
  back.previous = "junk";
  EXPECT_EQ(takeOneRow("seqno", "outseqno", "A", 5, CounterMode::GiveBack, back).status, CounterStatus::NotGivenBack);
  EXPECT_EQ(values("seqno", "outseqno"), QStringList{"A00043"});

  const QString p = getbotn("oseqno", "seqno", "P", CounterMode::Take, "941215", 3, on());
  ASSERT_EQ(p, "P941215001");
  back.previous = p;
  EXPECT_EQ(takePeriod("oseqno", "seqno", "P", "941215", 3, CounterMode::GiveBack, back).status, CounterStatus::Ok);
  // The row of the day stays with serial 000 instead of being deleted, so the next take updates it
  // to 001.
  EXPECT_EQ(values("oseqno", "seqno"), QStringList{"941215000"});
  EXPECT_EQ(getbotn("oseqno", "seqno", "P", CounterMode::Take, "941215", 3, on()), "P941215001");
}

// ---- Transactions and workstations ----

TEST_P(CounterOnBackends, TakeInsideARolledBackSaveIsGivenBack) {
  ASSERT_TRUE(db_->begin());
  // The three takes cover the three ways of counting: continuous, by period and by group. Each
  // joins the open transaction instead of committing by itself.
  EXPECT_EQ(getbotno("seqno", "outseqno", "S", CounterMode::Take, on()), "S00001");
  EXPECT_EQ(getbotn("oseqno", "seqno", "P", CounterMode::Take, "130105", 3, on()), "P130105001");
  EXPECT_EQ(groupserial(CodeGroup::Goods, "?AB", 4, db_.get()).number, "AB0001");
  EXPECT_TRUE(db_->inTransaction());  // the takes ran inside the save, which is still open
  ASSERT_TRUE(db_->rollback());
  // The rollback undid the counters along with the save, so the same three numbers come out again.
  EXPECT_EQ(getbotno("seqno", "outseqno", "S", CounterMode::Take, on()), "S00001");
  EXPECT_EQ(getbotn("oseqno", "seqno", "P", CounterMode::Take, "130105", 3, on()), "P130105001");
  EXPECT_EQ(groupserial(CodeGroup::Goods, "?AB", 4, db_.get()).number, "AB0001");
}

TEST_P(CounterOnBackends, NumberTakenBeforeAFailedSaveIsSkipped) {
  // Taken with no transaction open, so the new counter value is committed at once.
  EXPECT_EQ(getbotno("seqno", "outseqno", "S", CounterMode::Take, on()), "S00001");
  ASSERT_TRUE(db_->begin());
  put("outp", "tradeno", {"S00001"});
  ASSERT_TRUE(db_->rollback());
  // The rollback removed the document but not the earlier take: S00001 remains a gap and is not
  // given out twice.
  EXPECT_EQ(getbotno("seqno", "outseqno", "S", CounterMode::Take, on()), "S00002");
}

TEST_P(CounterOnBackends, OpenSaveHoldsTheCounterAgainstOtherWorkstations) {
  QString err;
  auto other = tdb_->connect(&err);
  ASSERT_TRUE(other) << err.toStdString();
  ASSERT_TRUE(db_->begin());
  // This uncommitted take locks the counter until the commit below.
  EXPECT_EQ(getbotno("seqno", "outseqno", "S", CounterMode::Take, on()), "S00001");
  int asked = 0;
  // Called while the other connection waits for the lock. The first call returns true and keeps
  // waiting, the second returns false and gives up, so asked ends at 2 and the test cannot hang.
  other->setLockWaitHandler([&](db::LockKind) { return ++asked < 2; });
  const CounterResult blocked = takeOneRow("seqno", "outseqno", "S", 5, CounterMode::Take, {other.get(), {}, {}});
  EXPECT_EQ(blocked.status, CounterStatus::Failed);
  EXPECT_EQ(asked, 2);
  ASSERT_TRUE(db_->commit());
  // After the commit the other connection reads the new value and goes on from S00001 to S00002.
  EXPECT_EQ(getbotno("seqno", "outseqno", "S", CounterMode::Take, {other.get(), {}, {}}), "S00002");
}

TEST_P(CounterOnBackends, TwoWorkstationsNeverGetTheSameNumber) {
  QTemporaryDir out;
  ASSERT_TRUE(out.isValid());
  constexpr int kTakes = 30;
  // Each child is a workstation starting on the empty tables, so both race for the first row too.
  auto work = [&](int who) {
    QString err;
    // Each child opens its own connection after the fork, because a database connection must not
    // be shared between processes.
    auto d = tdb_->connect(&err);
    // _exit ends the child without running destructors or the rest of the test program, which
    // belong to the parent. Codes 2, 3 and 4 tell a failed connect, a failed file and a failed
    // take apart.
    if (!d) _exit(2);
    // Waits as long as it takes, so that a busy counter slows the child down but does not fail it.
    d->setLockWaitHandler([](db::LockKind) { return true; });
    // The processes share no memory, so each child writes its numbers to a file of its own, named
    // 0 or 1.
    QFile f(QDir(out.path()).filePath(QString::number(who)));
    if (!f.open(QIODevice::WriteOnly)) _exit(3);
    const NumberPlan bill = numberPlan(NumberKind::Bill, QDate(2024, 1, 5), NumberSettings{"2", "P", true});
    for (int i = 0; i < kTakes; ++i) {
      // Each round takes one number of three kinds, so the two children keep crossing each other
      // on a continuous, a dated and a numeric counter.
      const QString a = getbotno("seqno", "outseqno", "S", CounterMode::Take, {d.get(), {}, {}});
      const CounterResult b = takeNumber(bill, CounterMode::Take, d.get());
      const qlonglong m = getusesno("seqno", "usesno", d.get());
      if (a.isEmpty() || !b.ok() || m == 0) _exit(4);
      f.write(QString("%1 %2 %3\n").arg(a, b.number).arg(m).toUtf8());
    }
    f.close();
    _exit(0);
  };
  pid_t kids[2];
  for (int w = 0; w < 2; ++w) {
    kids[w] = fork();
    // work ends in _exit on each path, so a child does not come back into this loop and fork
    // again.
    if (kids[w] == 0) work(w);
  }
  // Both children have to finish before their files are read; the exit status also reports a take
  // that failed.
  for (pid_t k : kids) {
    int status = 0;
    waitpid(k, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
  }
  // A set keeps one copy of equal entries, so a number given to both children would make it
  // smaller than the number of takes.
  QSet<QString> serial, daily, meal;
  for (int w = 0; w < 2; ++w) {
    QFile f(QDir(out.path()).filePath(QString::number(w)));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    for (const QByteArray& line : f.readAll().split('\n')) {
      const QStringList p = QString::fromUtf8(line).split(' ');
      // Skips the empty piece that split leaves behind the last line end.
      if (p.size() != 3) continue;
      serial.insert(p[0]);
      daily.insert(p[1]);
      meal.insert(p[2]);
    }
  }
  EXPECT_EQ(serial.size(), 2 * kTakes);
  EXPECT_EQ(daily.size(), 2 * kTakes);
  EXPECT_EQ(meal.size(), 2 * kTakes);
  // Sixty different numbers with 60 among them, and the counters below standing at 60, show that
  // no number was doubled and none was skipped.
  EXPECT_TRUE(serial.contains("S00060") && daily.contains("P130105060") && meal.contains("60"));
  EXPECT_EQ(values("seqno", "outseqno"), QStringList{"S00060"});
  EXPECT_EQ(values("seqno", "usesno"), QStringList{"60"});
  EXPECT_EQ(values("oseqno", "seqno"), QStringList{"130105060"});
}

// Repeats just the tests of CounterOnBackends for each backend; those of CounterTest run on SQLite
// alone.
INSTANTIATE_TEST_SUITE_P(Backends, CounterOnBackends, ::testing::ValuesIn(sp::test::backends()),
                         [](const auto& info) { return std::string(sp::test::backendName(info.param)); });

}  // namespace
