// Sales document numbers (look at New, take at Save inside its transaction) and the customer
// fill-in, on both backends.
#include <gtest/gtest.h>

#include "frame/data/changelog.h"
#include "frame/settings/settingscatalog.h"
#include "platform/db/savetransaction.h"
#include "sales/documents/customerfiller.h"
#include "sales/documents/salesnumbering.h"
#include "schema/balances.h"
#include "schema/ga_builder.h"
#include "support/programfixture.h"

namespace sp::sales::test {

namespace st = frame::setting;
using frame::CounterStatus;

// Base for the numbering tests and, through CustomerFillTest, for the fill-in tests. The helpers
// read the counters and the change log straight from their tables, so a test can tell a number
// that was merely shown from one that was taken.
class NumberPlanTest : public sp::test::ProgramFixture {
 protected:
  // The program start fixes the working date at 20 May 2024 and must come before the tables are
  // built. Date mode '0' means Taiwan years, so 2024 appears as 113 in the numbers.
  void SetUp() override {
    startProgram(QDate(2024, 5, 20));
    if (HasFatalFailure()) return;
    QString err;
    ASSERT_TRUE(schema::_indexst(*db_, {}, &err)) << err.toStdString();
    ASSERT_TRUE(schema::_indexga(*db_, {}, &err)) << err.toStdString();
    ASSERT_TRUE(frame::crtzqlog(*db_));
    st::put(st::datemode, '0');
  }
  void TearDown() override { stopProgram(); }

  // Stores the scheme and the head letter. A SalesNumbering copies both when it is built, so call
  // this before building one; checkDate is the exception and reads the settings again.
  void useScheme(char scheme, const QString& head = {}) {
    st::put(st::billnoscheme, scheme);
    st::put(st::billnohead, head);
  }
  // The counter of the continuous scheme. An empty result means that no row exists or that its
  // number is blank, which the tests take as "nothing was counted".
  QString outseqno() {
    auto c = rows("seqno");
    return c && c->first() ? c->text(QStringLiteral("outseqno")).trimmed() : QString();
  }
  // The daily and monthly counters, one row for each period. Sorted, because the backends need not
  // return rows in the same order and the lists are compared whole.
  QStringList oseqno() {
    QStringList all;
    auto c = rows("oseqno");
    for (bool ok = c && c->first(); ok; ok = c->next()) all << c->text(QStringLiteral("seqno")).trimmed();
    all.sort();
    return all;
  }
  // A table's name as the backend spells it.
  QString q(const char* table) { return db().qualified(*db().tableDef(QLatin1String(table))); }
  // Writes a document past the counters, as if its number had been entered by hand.
  void storeDocument(const QString& tradeno) { add("outp", {{"tradeno", tradeno}, {"tradedate", QDate(2024, 5, 1)}}); }

  // A save: the number taken in the guard, the document written in a slot; `fail` makes the
  // slot fail so the whole save rolls back.
  NumberTake save(const SalesNumbering& n, const QDate& date, bool fail = false, const QString& typed = {}) {
    // Declared outside the lambdas because the guard fills it and the slot then reads its number.
    // It also outlives the transaction, so a failed save can still report what it had taken.
    NumberTake t;
    db::SaveTransaction tx(db());
    // Returning false for a refused number stops the save before any document is written.
    tx.setGuard([&] {
      t = n.take(date, typed);
      return t.ok();
    });
    tx.addWork([&] {
      if (fail) return false;
      return db().exec(QStringLiteral("INSERT INTO %1 (\"tradeno\") VALUES (?)").arg(q("outp")), {t.number});
    });
    const db::SaveTransaction::Result r = tx.run();
    // Checked on every call: the save succeeds exactly when a number was given and the slot was
    // not told to fail.
    EXPECT_EQ(r.ok, t.ok() && !fail) << r.error.toStdString();
    return t;
  }
  // The change-log trail of the takes: mark, number, note.
  QStringList trail() {
    // An entry with an empty note ends in a space, since the three parts are joined regardless;
    // the expected lists below contain that space.
    QStringList all;
    auto c = rows("syszqlog", QStringLiteral("\"okmark\" LIKE 'START%'"));
    for (bool ok = c && c->first(); ok; ok = c->next())
      all << c->text(QStringLiteral("okmark")).trimmed() + " " + c->text(QStringLiteral("tradeno")).trimmed() + " " +
                 c->text(QStringLiteral("transnote")).trimmed();
    return all;
  }
};

TEST_P(NumberPlanTest, DailyAndMonthlyNumbersOfTheDocumentDate) {
  const QDate day(2024, 5, 20);
  useScheme('2', QStringLiteral("A"));  // the daily scheme has no head
  {
    // The daily number is the year in four digits, month, day and a serial of two digits: 0113,
    // 05, 20, 01.
    const SalesNumbering n(db());
    EXPECT_EQ(n.peek(day).number, QStringLiteral("0113052001"));
    EXPECT_EQ(save(n, day).number, QStringLiteral("0113052001"));
    EXPECT_EQ(save(n, day).number, QStringLiteral("0113052002"));
    EXPECT_EQ(save(n, day.addDays(1)).number, QStringLiteral("0113052101"));  // a new day starts at 01
    // One row for each day, holding the last number taken on it.
    EXPECT_EQ(oseqno(), (QStringList{"0113052002", "0113052101"}));
  }
  useScheme('3', QStringLiteral("A"));
  {
    // The monthly number is the head, two digits of the year, the month and a serial of four
    // digits: A, 13, 05, 0001.
    const SalesNumbering n(db());
    EXPECT_EQ(n.peek(day).number, QStringLiteral("A13050001"));
    EXPECT_EQ(save(n, day).number, QStringLiteral("A13050001"));
    // A number stored by hand ahead of the counter: the next take moves past it.
    storeDocument(QStringLiteral("A13050007"));
    EXPECT_EQ(n.peek(day).number, QStringLiteral("A13050008"));
    // Three days later in the same month, so the serial runs on from the stored 0007 and does not
    // start again.
    const NumberTake t = save(n, day.addDays(3));
    EXPECT_EQ(t.number, QStringLiteral("A13050008"));
    // Tells the caller that the counter was behind the stored documents and had to be moved.
    EXPECT_TRUE(t.corrected);
    // The counter row is kept without the head letter.
    EXPECT_TRUE(oseqno().contains(QStringLiteral("13050008")));
  }
  // Calendar years with datemode "2"; the copies taken before keep the Taiwan year.
  const SalesNumbering taiwan(db());
  // From here a new SalesNumbering counts 2024 as 24 and so begins at 0001, in a period of its
  // own. The one built before the change keeps 13 and goes on after 0008.
  st::put(st::datemode, '2');
  EXPECT_EQ(SalesNumbering(db()).peek(day).number, QStringLiteral("A24050001"));
  EXPECT_EQ(taiwan.peek(day).number, QStringLiteral("A13050009"));
}

TEST_P(NumberPlanTest, ContinuousMovesPastTheHighestStoredNumber) {
  useScheme('0', QStringLiteral("H"));
  // The counter is four numbers behind the document stored next, so plain counting would give
  // H00004 and later run into H00007.
  add("seqno", {{"outseqno", QStringLiteral("H00003")}});
  storeDocument(QStringLiteral("H00007"));
  // Other shapes never raise the counter.
  for (const char* n : {"H0009X", "H000099", "X00050", "H00 90"}) storeDocument(QString::fromLatin1(n));
  // The stored numbers skipped are one ending in a letter, one with a digit too many, one with
  // another head and one with a blank inside. Had H000099 or X00050 counted, the next number would
  // not be H00008.
  const SalesNumbering n(db());
  EXPECT_EQ(n.peek({}).number, QStringLiteral("H00008"));
  EXPECT_EQ(outseqno(), QStringLiteral("H00003"));  // a look writes nothing
  EXPECT_TRUE(trail().isEmpty());

  // No date is needed: the continuous number does not contain one.
  const NumberTake t = save(n, {});
  EXPECT_EQ(t.number, QStringLiteral("H00008"));
  EXPECT_TRUE(t.corrected);
  EXPECT_EQ(outseqno(), QStringLiteral("H00008"));  // the counter follows
  // One take, step by step: the counter offers 4, the highest stored number is found to be 7, the
  // counter moves to 8, and H00008 is given out.
  EXPECT_EQ(trail(), (QStringList{"STARTA- H00004 ", "STARTB- 00004 00007", "STARTBB- 00008 ", "STARTC- H00008 "}));

  // Not behind any more: no move, no STARTBB-.
  EXPECT_EQ(save(n, {}).number, QStringLiteral("H00009"));
  // The first four entries belong to the take before. Now 9 is offered against a highest stored 8,
  // so there is nothing to correct.
  EXPECT_EQ(trail().mid(4), (QStringList{"STARTA- H00009 ", "STARTB- 00009 00008", "STARTC- H00009 "}));
}

TEST_P(NumberPlanTest, LookingAndFailedSavesTakeNoNumber) {
  const QDate day(2024, 5, 20);
  // Opens a second connection, which plays the other workstation below.
  connectOther();
  if (HasFatalFailure()) return;
  for (char scheme : {'0', '2', '3'}) {
    SCOPED_TRACE(scheme);
    useScheme(scheme, QStringLiteral("A"));
    const SalesNumbering n(db());
    const QString shown = n.peek(day).number;
    ASSERT_FALSE(shown.isEmpty());
    // Both kinds of counter are noted before the failed save, so the same comparison holds
    // whichever scheme is in use.
    const QString counter = outseqno();
    const QStringList periods = oseqno();
    // New then Undo, twice, and from another workstation: the same number, nothing written.
    EXPECT_EQ(n.peek(day).number, shown);
    EXPECT_EQ(SalesNumbering(other()).peek(day).number, shown);
    // A save that fails after the take rolls the take back with it.
    const NumberTake failed = save(n, day, true);
    // The take itself succeeded inside the guard; it was the slot after it that failed. Only the
    // rollback makes the number free again.
    EXPECT_EQ(failed.number, shown);
    EXPECT_EQ(outseqno(), counter);
    EXPECT_EQ(oseqno(), periods);
    // The log entries of the take are written in the same transaction and vanish with it.
    EXPECT_TRUE(trail().filter(shown).isEmpty());
    // The second save takes that very number.
    EXPECT_EQ(save(n, day).number, shown);
    // After a save that went through, the next look must move on, otherwise two documents would be
    // offered the same number.
    EXPECT_NE(n.peek(day).number, shown);
  }
}

TEST_P(NumberPlanTest, TypedNumbers) {
  useScheme('1');
  const SalesNumbering n(db());
  EXPECT_TRUE(n.typed());
  // There is nothing to show at New in this scheme, and the status says so in place of a number.
  EXPECT_EQ(n.peek({}).status, CounterStatus::Typed);
  for (const QString& blank : {QString(), QStringLiteral("    ")}) {
    // A number that is empty or all spaces is refused, which makes the guard fail, so no document
    // is stored without a number.
    const NumberTake t = save(n, {}, false, blank);
    EXPECT_EQ(t.status, CounterStatus::Refused);
    EXPECT_EQ(t.message, QString::fromUtf8(kMsgNoTypedNumber));
  }
  // Spaces around a typed number are removed before it is stored.
  EXPECT_EQ(save(n, {}, false, QStringLiteral(" AB12 ")).number, QStringLiteral("AB12"));
  EXPECT_EQ(outseqno(), QString());
  EXPECT_TRUE(oseqno().isEmpty());
}

TEST_P(NumberPlanTest, FullSerialsAreRefusedByTheCounters) {
  struct Case {
    char scheme;
    const char* table;
    const char* field;
    // The last number the scheme can hold: five digits for the continuous counter, two for the
    // day, four for the month. The monthly one is stored without its head.
    const char* stored;
  } const cases[] = {
      {'0', "seqno", "outseqno", "A99999"},
      {'2', "oseqno", "seqno", "0113052099"},
      {'3', "oseqno", "seqno", "13059999"},
  };
  const QDate day(2024, 5, 20);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scheme);
    // Each case starts from an emptied counter table, so the full counter is its only row and the
    // count at the end is meaningful.
    ASSERT_TRUE(db().exec(QStringLiteral("DELETE FROM %1").arg(q(c.table))));
    add(c.table, {{c.field, QString::fromLatin1(c.stored)}});
    useScheme(c.scheme, QStringLiteral("A"));
    const SalesNumbering n(db());
    // Clears the messages recorded so far, so that any found after the save must come from this
    // take.
    shown.clear();
    const NumberTake t = save(n, day);
    EXPECT_EQ(t.status, CounterStatus::Refused);
    EXPECT_EQ(t.message, QString::fromUtf8(frame::kMsgDocumentNumberFull));
    EXPECT_FALSE(t.shown);
    EXPECT_TRUE(shown.isEmpty());  // shown by the form once the save has rolled back
    auto row = rows(c.table);
    ASSERT_TRUE(row->first());
    // A full counter must neither start again from the beginning nor gain a second row; either
    // could give out a number already in use.
    EXPECT_EQ(row->text(QLatin1String(c.field)).trimmed(), QString::fromLatin1(c.stored));
    EXPECT_EQ(row->count(), 1);
  }
}

TEST_P(NumberPlanTest, DateCheckFollowsTheDateAndTheSettingsOfTheMoment) {
  useScheme('0', QStringLiteral("A"));
  // Built while the scheme is continuous and used throughout. That the later checks still give
  // daily and monthly numbers shows that checkDate goes by the current settings and not by the
  // copies that take uses.
  const SalesNumbering n(db());  // copies: continuous
  // The continuous number does not depend on the date, so a changed date calls for no new number.
  EXPECT_EQ(n.checkDate(QDate(2024, 5, 21), true).outcome, DateCheck::Outcome::Unchecked);
  useScheme('2');
  DateCheck c = n.checkDate(QDate(2024, 5, 21), true);
  EXPECT_EQ(c.outcome, DateCheck::Outcome::Numbered);
  EXPECT_EQ(c.number, QStringLiteral("0113052101"));
  EXPECT_FALSE(c.projectToo);
  // The second argument says whether the document is new; an existing document keeps its number
  // when its date is changed.
  EXPECT_EQ(n.checkDate(QDate(2024, 5, 21), false).outcome, DateCheck::Outcome::Unchecked);  // editing
  c = n.checkDate({}, true);
  EXPECT_EQ(c.outcome, DateCheck::Outcome::NoDate);
  EXPECT_EQ(c.message, QString::fromUtf8(kMsgNoDocumentDate));

  useScheme('3', QStringLiteral("B"));
  // One switch is not enough: the project follows the number when both caseon and casebybill are
  // on.
  st::put(st::caseon, '1');
  EXPECT_FALSE(SalesNumbering::projectFollowsNumber());
  st::put(st::casebybill, '1');
  c = n.checkDate(QDate(2024, 6, 2), true);
  EXPECT_EQ(c.number, QStringLiteral("B13060001"));
  EXPECT_TRUE(c.projectToo);
  EXPECT_TRUE(SalesNumbering::projectFollowsNumber());
  // All the checks above were looks, so no counter has been written.
  EXPECT_EQ(outseqno(), QString());
  EXPECT_TRUE(oseqno().isEmpty());
}

// The billing month the fill-in and the imports give a document.
TEST(SalesBillingMonth, ClosingDayExamples) {
  struct Case {
    QDate date;
    // A date after the closing day belongs to the next month: 26 May with closing day 25 gives
    // June. A closing day of 0 leaves the document in its own month.
    int debtday;
    char datemode;
    // Two digits of the year, then the month. December can carry into the next year: 31 December
    // 2010 with closing day 20 is billed in January 2011, Taiwan year 100, of which 00 is kept,
    // hence "0001".
    const char* month;
  } const cases[] = {
      {QDate(2024, 5, 20), 25, '0', "1305"},  {QDate(2024, 5, 26), 25, '0', "1306"},
      {QDate(2024, 12, 26), 25, '0', "1401"}, {QDate(2024, 5, 31), 31, '0', "1306"},
      {QDate(2024, 4, 30), 31, '0', "1304"},  {QDate(2024, 2, 29), 30, '0', "1303"},
      {QDate(2024, 2, 28), 29, '0', "1302"},  {QDate(2010, 12, 31), 20, '0', "0001"},
      {QDate(2024, 5, 31), 0, '0', "1305"},   {QDate(2024, 5, 26), 25, '2', "2406"},
      {QDate(2024, 5, 26), 25, ' ', "1306"},  // a blank datemode is the Taiwan year
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.date.toString(Qt::ISODate).toStdString() + " " + std::to_string(c.debtday));
    EXPECT_EQ(schema::monthsec(c.date, c.debtday, st::republicYears(st::option<st::DateForm>(c.datemode))),
              QString::fromLatin1(c.month));
  }
}

// ---- Customer fill-in ----

class CustomerFillTest : public NumberPlanTest {
 protected:
  void SetUp() override {
    NumberPlanTest::SetUp();
    if (HasFatalFailure()) return;
    add("ctm", {{"ctmno", QStringLiteral("C001")},
                {"ctmname", QStringLiteral("大同商行")},
                {"debtday", 25},
                {"paymday", 10},
                {"payday", 30},
                {"paytype", 2},
                {"taxmark", 2},
                {"addresss", QStringLiteral("台北市中山區南京東路一段一號十二樓")},
                {"addresss2", QStringLiteral("新北市板橋區")},
                {"addresss3", QString()},
                {"tel1", QStringLiteral("02-1234")},
                {"attention", QStringLiteral("王先生")},
                {"salesno", QStringLiteral("S01")},
                {"deptno", QStringLiteral("D1")},
                {"rem", QStringLiteral("週一休")}});
    // Has no first address and no closing day, which the shortcut and due-date checks below make
    // use of.
    add("ctm",
        {{"ctmno", QStringLiteral("C002")}, {"paytype", 1}, {"payday", 7}, {"addresss2", QStringLiteral("二號倉")}});
    add("dept", {{"deptno", QStringLiteral("D1")}, {"deptname", QStringLiteral("業務部")}});
    // The prepayment is kept by currency; the input below uses USD as well so that it is found.
    add("cprepay", {{"ctmno", QStringLiteral("C001")},
                    {"curtype", QStringLiteral("USD")},
                    {"prepay", QVariant::fromValue(Decimal::fromString(QStringLiteral("40")))}});
    // Leaves 100 - 30 = 70 open, the unpaid amount expected in the fill-in.
    add("outp", {{"tradeno", QStringLiteral("Z1")},
                 {"ctmno", QStringLiteral("C001")},
                 {"tamount", QVariant::fromValue(Decimal::fromString(QStringLiteral("100")))},
                 {"moneypay", QVariant::fromValue(Decimal::fromString(QStringLiteral("30")))}});
  }
  // A new document as the form would hand it over: the month is blank but four characters long.
  // The date of 26 May lies past C001's closing day and differs from the working date of 20 May,
  // so the month shows which of the two was used.
  CustomerFillInput input(const QString& ctmno) {
    CustomerFillInput in;
    in.ctmno = ctmno;
    in.tradedate = QDate(2024, 5, 26);
    in.monthsec = QStringLiteral("    ");
    in.curtype = QStringLiteral("USD");
    return in;
  }
};

TEST_P(CustomerFillTest, TermsDatesAndTheFieldsFilledWhenBlank) {
  const CustomerFiller filler(db());
  CustomerFillInput in = input(QStringLiteral("C001"));
  in.paddremark = 1;
  in.pshowunpay = true;
  st::put(st::prepayon, '1');
  CustomerFill f = filler.fill(in);
  ASSERT_EQ(f.outcome, CustomerFill::Outcome::Filled);
  // The wording follows paytype and the days come from payday, right-aligned in three places; this
  // is why the 7 of the next customer has two spaces before it.
  EXPECT_EQ(f.payment, QString::fromUtf8("月結 30天"));
  // Billing month June (26 May is past the 25th): collection 1 June + 25 + 10, cashing + 30.
  EXPECT_EQ(f.monthsec, QStringLiteral("1306"));
  EXPECT_EQ(f.paymdate, QDate(2024, 7, 6));
  // The 30 days run from 26 June, which is 1 June + 25, and not from the collection date: 6 July +
  // 30 would be 5 August.
  EXPECT_EQ(f.pcashdate, QStringLiteral("2024-07-26"));
  // The cashing date travels as text; this turns it back into a date.
  EXPECT_EQ(CustomerFiller::pcashdateFrom(f.pcashdate), QDate(2024, 7, 26));
  EXPECT_EQ(f.addressTip,
            QString::fromUtf8("#1台北市中山區南\n#2新北市板橋區\n#3"));  // 15 Big5 bytes: no half character
  EXPECT_EQ(f.addresss, QString::fromUtf8("台北市中山區南京東路一段一號十二樓"));
  EXPECT_EQ(f.ctmname, QString::fromUtf8("大同商行"));
  EXPECT_EQ(f.attention, QString::fromUtf8("王先生"));
  EXPECT_EQ(f.salesno, QStringLiteral("S01"));
  EXPECT_EQ(f.deptno, QStringLiteral("D1"));
  EXPECT_EQ(f.deptname, QString::fromUtf8("業務部"));
  EXPECT_EQ(f.remark, QString::fromUtf8("週一休"));
  EXPECT_EQ(f.rem, QString());  // paddremark 1 fills the remark only
  // The unpaid amount depends on pshowunpay in the input, the prepayment on the prepayon setting.
  // For the second customer both are off and neither amount is given.
  EXPECT_EQ(f.unpay, Decimal::fromString(QStringLiteral("70")));
  EXPECT_EQ(f.fprepay, Decimal::fromString(QStringLiteral("40")));

  // Another customer on a document that has a month, an address and a memo: those stay; the
  // terms and dates are replaced.
  in = input(QStringLiteral("C002"));
  // The month that is kept, December 2023, has no say in the dates: they still follow the document
  // date and fall in 2024.
  in.monthsec = QStringLiteral("1212");
  in.addresss = QString::fromUtf8("自取");
  in.paddremark = 2;
  in.rem = QString::fromUtf8("舊備註");
  st::put(st::prepayon, '0');
  f = filler.fill(in);
  EXPECT_EQ(f.monthsec, QStringLiteral("1212"));
  EXPECT_EQ(f.addresss, QString::fromUtf8("自取"));
  EXPECT_EQ(f.rem, QString::fromUtf8("舊備註"));
  EXPECT_EQ(f.payment, QString::fromUtf8("貨到  7天"));
  EXPECT_EQ(f.paymdate, QDate(2024, 5, 30));  // closing day 0 counts as the 30th
  // Seven days after the collection date of 30 May, from payday 7.
  EXPECT_EQ(f.pcashdate, QStringLiteral("2024-06-06"));
  EXPECT_FALSE(f.unpay);
  EXPECT_FALSE(f.fprepay);

  // Blank and unknown codes fill nothing.
  EXPECT_EQ(filler.fill(input(QStringLiteral("  "))).outcome, CustomerFill::Outcome::Blank);
  f = filler.fill(input(QStringLiteral("NONE")));
  EXPECT_EQ(f.outcome, CustomerFill::Outcome::Refused);
  EXPECT_EQ(f.payment, QString());
  // The month comes back just as it was handed in, so a refused code does not disturb the
  // document.
  EXPECT_EQ(f.monthsec, QStringLiteral("    "));
  // An empty document date reads the working date (20 May: still May).
  in = input(QStringLiteral("C001"));
  in.tradedate = {};
  EXPECT_EQ(filler.fill(in).monthsec, QStringLiteral("1305"));
}

TEST_P(CustomerFillTest, TaxKindByTheCustomer) {
  struct Case {
    char taxdefault;
    // The tax kind on the document and the one stored for the customer, where 0 means none.
    int document, customer;
    bool ask;
    int after;
  } const cases[] = {
      {'3', 1, 2, true, 1},                          // both set and different: ask, No keeps the document's
      {'3', 2, 2, false, 2}, {'3', 0, 2, false, 2},  // the document has none: the customer's
      {'3', 1, 0, false, 1},                         // the customer has none: kept
      {'1', 1, 2, false, 1},                         // other settings leave it alone
  };
  const CustomerFiller filler(db());
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.document) + "/" + std::to_string(c.customer));
    st::put(st::taxdefault, c.taxdefault);
    // The customer's tax kind is rewritten for each case, while the filler stays the same: fill
    // must read the customer anew each time.
    ASSERT_TRUE(db().exec(QStringLiteral("UPDATE %1 SET \"taxmark\" = ? WHERE \"ctmno\" = ?").arg(q("ctm")),
                          {c.customer, QStringLiteral("C001")}));
    CustomerFillInput in = input(QStringLiteral("C001"));
    in.taxmark = c.document;
    const CustomerFill f = filler.fill(in);
    EXPECT_EQ(f.askTaxKind, c.ask);
    // The value to use until the question is answered. When asking, it is still the document's
    // own, and the customer's is handed over separately for a Yes.
    EXPECT_EQ(f.taxmark, c.after);
    if (c.ask) {
      EXPECT_EQ(f.customerTaxmark, c.customer);
    }
  }
}

TEST_P(CustomerFillTest, DeliveryAddressShortcuts) {
  const CustomerFiller filler(db());
  const QString c2 = QStringLiteral("C002");
  EXPECT_EQ(filler.deliveryAddress(QStringLiteral("#2"), c2), QString::fromUtf8("二號倉"));  // first is blank
  // An address that is blank gives an empty text; the shortcut itself is not left in the field.
  EXPECT_EQ(filler.deliveryAddress(QStringLiteral("#1"), c2), QString());
  // Text behind the digit does not stop the shortcut from working: the whole entry is replaced by
  // the third address, which is empty for C001.
  EXPECT_EQ(filler.deliveryAddress(QStringLiteral("#3 後門"), QStringLiteral("C001")), QString());
  EXPECT_EQ(filler.deliveryAddress(QStringLiteral("#1"), QStringLiteral("C001")),
            QString::fromUtf8("台北市中山區南京東路一段一號十二樓"));
  EXPECT_EQ(filler.deliveryAddress(QStringLiteral("#2"), QStringLiteral("NONE")), QString());
  // These are no shortcuts and come back as typed: a number beyond the three addresses, a space
  // before the digit, a mark that is not at the start, and an empty text.
  for (const char* kept : {"#4", "# 1", "台中 #1", ""})
    EXPECT_EQ(filler.deliveryAddress(QString::fromUtf8(kept), c2), QString::fromUtf8(kept));
}

// Each suite needs its own line: CustomerFillTest inherits the fixture but not its tests, and a
// parameterised suite without an instantiation does not run.
INSTANTIATE_TEST_SUITE_P(Backends, NumberPlanTest, ::testing::ValuesIn(sp::test::backends()), sp::test::backendParam);
INSTANTIATE_TEST_SUITE_P(Backends, CustomerFillTest, ::testing::ValuesIn(sp::test::backends()), sp::test::backendParam);

}  // namespace sp::sales::test
