// Customer balances: billing month, credit, points, prepaid money and advance receipts.
#include <gtest/gtest.h>

#include "rules_fixture.h"
#include "schema/balances.h"

using namespace sp;
using namespace sp::schema;
using sp::test::dec;

namespace {

TEST(Balances, BillingMonthFromTheClosingDay) {
  // A date after the closing day belongs to the next month: with day 25, 20 May stays in 05 and 26
  // May goes to 06. The year is given by its last two digits, counted from 1911 in republic years,
  // so 2024 is 113 and gives "13". Taiwan year 100 gives "00".
  struct {
    QDate date;
    int debtday;
    bool republicYears;  // datemode "0" or blank
    const char* want;
  } cases[] = {
      {QDate(2024, 5, 20), 25, true, "1305"},  {QDate(2024, 5, 26), 25, true, "1306"},
      {QDate(2024, 12, 26), 25, true, "1401"},  // December closes into January of the next year
      {QDate(2024, 5, 31), 31, true, "1306"},   // 31 counts as 30
      {QDate(2024, 4, 30), 31, true, "1304"},  {QDate(2024, 2, 29), 30, true, "1303"},   // February closes on the 28th
      {QDate(2024, 2, 28), 30, true, "1302"},  {QDate(2010, 12, 31), 20, true, "0001"},  // Taiwan year 100
      {QDate(2024, 5, 31), 0, true, "1305"},                                             // 0: always the own month
      {QDate(2024, 5, 26), 25, false, "2406"}, {QDate(2024, 5, 26), 25, false, "2406"},
      {QDate(2024, 5, 26), 25, true, "1306"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(monthsec(c.date, c.debtday, c.republicYears), c.want)
        << c.date.toString(Qt::ISODate).toStdString() << " " << c.debtday;
  // An invalid date has no billing month and gives an empty text.
  EXPECT_EQ(monthsec(QDate(), 25, true), "");
}

TEST(Balances, CreditCheck) {
  // The check takes the stored amount out of the used credit, adds the current one and compares
  // the sum with the limit. 900 - 0 + 100 is 1000 and passes, one more exceeds it. 1000 - 200 +
  // 200 is again 1000, so saving a document unchanged is not counted twice.
  struct {
    const char *used, *credit, *stored, *current;
    // The rule decides what an excess leads to: the same 1001 against 1000 is refused, warned
    // about or passed without a message.
    CreditRule rule;
    CreditVerdict want;
    const char* message;
  } cases[] = {
      {"900", "1000", "0", "100", CreditRule::Refused, CreditVerdict::Pass, ""},  // reaching the limit is allowed
      {"900", "1000", "0", "101", CreditRule::Refused, CreditVerdict::Refuse, "S 使用額度大於信用額度,不可出貨"},
      {"900", "1000", "0", "101", CreditRule::Warned, CreditVerdict::Warn, "S 使用額度大於信用額度"},
      {"900", "1000", "0", "101", CreditRule::Unchecked, CreditVerdict::Pass, ""},
      {"1000", "1000", "200", "200", CreditRule::Refused, CreditVerdict::Pass, ""},  // saving again unchanged
      {"0", "0", "0", "1", CreditRule::Refused, CreditVerdict::Refuse,
       "S 使用額度大於信用額度,不可出貨"},  // a limit of 0 allows no use
  };
  for (const auto& c : cases) {
    const CreditCheck r = checkCredit(dec(c.used), dec(c.credit), dec(c.stored), dec(c.current), c.rule);
    EXPECT_EQ(r.verdict, c.want) << c.used << " " << c.current << " " << int(c.rule);
    EXPECT_EQ(r.message, c.message);
  }
}

// Customer C1 starts 100 below its credit limit, C2 names C3 as its points customer, and C3 names
// none. The expected totals in the tests build on these rows.
class BalancesDb : public test::RulesDb {
 protected:
  void SetUp() override {
    RulesDb::SetUp();
    add("ctm", {{"ctmno", "C1"}, {"credit", dec("1000")}, {"usecredit", dec("900")}});
    add("ctm", {{"ctmno", "C2"}, {"rctmno1", "C3"}});
    add("ctm", {{"ctmno", "C3"}});
  }
  // Reads one field of a customer as text, which is why totals are compared with strings such as
  // "1001".
  QString ctm(const char* no, const char* field) { return value("ctm", "ctmno", no, field); }
};

TEST_P(BalancesDb, DocumentCreditFollowsTheStoredAndTheNewVersion) {
  QString err;
  const CreditDoc first{"C1", dec("100.5"), Decimal()};  // rate 0 counts as 1; 100.5 rounds to 101
  // The arguments are the stored and the new version of the document. Null as stored means a new
  // document and null as new means a deleted one. Here 900 + 101 gives 1001.
  ASSERT_TRUE(inTransaction([&] { return postDocumentCredit(*db_, nullptr, &first, 0, &err); })) << err.toStdString();
  EXPECT_EQ(ctm("C1", "usecredit"), "1001");
  ASSERT_TRUE(inTransaction([&] { return postDocumentCredit(*db_, &first, &first, 0, &err); }));
  EXPECT_EQ(ctm("C1", "usecredit"), "1001");  // saved again unchanged

  const CreditDoc moved{"C2", dec("10"), dec("30")};  // customer and currency changed
  // The stored total belongs to C1: it does not lower C2's used credit in the check.
  add("ctm", {{"ctmno", "C4"}, {"credit", dec("250")}, {"usecredit", dec("0")}});
  // In the new currency this is 10 x 30 = 300, above the limit of 250. Were C1's stored 101 taken
  // off here, 199 would pass, so the refusal shows that the customers are kept apart.
  const CreditDoc toC4{"C4", dec("10"), dec("30")};
  EXPECT_EQ(checkCredit(*db_, &first, toC4, CreditRule::Refused, 0).verdict, CreditVerdict::Refuse);
  EXPECT_EQ(checkCredit(*db_, &first, first, CreditRule::Refused, 0).verdict, CreditVerdict::Refuse);  // 1001 > 1000
  // A change of customer works on both: 101 leaves C1, which is back at 900, and 300 goes to C2.
  ASSERT_TRUE(inTransaction([&] { return postDocumentCredit(*db_, &first, &moved, 0, &err); }));
  EXPECT_EQ(ctm("C1", "usecredit"), "900");
  EXPECT_EQ(ctm("C2", "usecredit"), "300");
  ASSERT_TRUE(inTransaction([&] { return postDocumentCredit(*db_, &moved, nullptr, 0, &err); }));  // deleted
  EXPECT_EQ(ctm("C2", "usecredit"), "0");

  // Posting to a customer that does not exist fails, and the error text names the number.
  const CreditDoc nobody{"C9", dec("5"), dec("1")};
  EXPECT_FALSE(inTransaction([&] { return postDocumentCredit(*db_, nullptr, &nobody, 0, &err); }));
  EXPECT_TRUE(err.contains("C9"));
}

TEST_P(BalancesDb, PointsGoToThePointsCustomer) {
  // The first referrer receives the points. If blank, it is filled from the customer's own points
  // customer, or else with the customer itself; a blank second one becomes the customer itself.
  struct {
    const char *ctmno, *rctmno1, *rctmno2;
    bool on;
    const char *want1, *want2, *credited;
  } cases[] = {
      {"C1", "", "", true, "C1", "C1", "C1"},      // blank referrers: the customer itself
      {"C2", "", "", true, "C3", "C2", "C3"},      // from the customer's own points customer
      {"C2", "C1", "C3", true, "C1", "C3", "C1"},  // the bill's own kept
      {"C2", "", "", false, "", "", ""},           // wizard off: nothing
  };
  for (const auto& c : cases) {
    PointsBill b{c.ctmno, c.rctmno1, c.rctmno2, dec("12.5"), dec("2.5")};
    // Read before posting, because points add up over the cases: C1 is credited in the first and
    // again in the third.
    const QString before = *c.credited ? ctm(c.credited, "pointqty") : QString();
    QString err;
    ASSERT_TRUE(inTransaction([&] { return postBillPoints(*db_, b, c.on, &err); })) << err.toStdString();
    // Posting fills the referrers into the bill itself, so they are checked on the object passed
    // in.
    EXPECT_EQ(b.rctmno1, c.want1);
    EXPECT_EQ(b.rctmno2, c.want2);
    if (*c.credited) {
      // The gain is the difference of the bill's two amounts, 12.5 - 2.5 = 10.
      EXPECT_EQ(Decimal::fromString(ctm(c.credited, "pointqty")), Decimal::fromString(before) + dec("10"));
    }
  }
  // A referrer given on the bill must exist: C9 does not, so the posting fails although customer
  // C1 is there.
  PointsBill orphan{"C1", "C9", "", dec("1"), {}};
  EXPECT_FALSE(inTransaction([&] { return postBillPoints(*db_, orphan, true); }));
}

TEST_P(BalancesDb, AdvanceReceiptsPayIntoPrepaidAndTheOrder) {
  add("salc", {{"salcno", "O1"}, {"tamount", dec("300")}});
  QString err;
  // The total is 8 + 2 = 10. The row per currency keeps this 10, while the customer's own total
  // takes the converted 10 x 30.25 = 302.5, rounded to 303.
  const AdvanceReceipt plain{"P1", "C1", "USD", "", advanceTotal(dec("8"), dec("2")), dec("30.25")};
  ASSERT_TRUE(inTransaction([&] { return postAdvanceReceipt(*db_, nullptr, &plain, 0, &err); })) << err.toStdString();
  EXPECT_EQ(value("cprepay", "ctmno", "C1", "prepay"), "10");
  EXPECT_EQ(ctm("C1", "prepay"), "303");  // 302.5
  EXPECT_EQ(value("salc", "salcno", "O1", "moneypay"), "0");

  // An empty rate counts as 1, so this receipt adds 300 to the customer's prepaid total and makes
  // it 603.
  const AdvanceReceipt forOrder{"P2", "C1", "NTD", "O1", dec("300"), Decimal()};
  ASSERT_TRUE(inTransaction([&] { return postAdvanceReceipt(*db_, nullptr, &forOrder, 0, &err); }))
      << err.toStdString();
  EXPECT_EQ(value("salc", "salcno", "O1", "moneypay"), "300");
  EXPECT_EQ(value("salc", "salcno", "O1", "unpay"), "0");
  EXPECT_EQ(value("salc", "salcno", "O1", "clspremark"), "Y");  // reached exactly
  EXPECT_EQ(rows("cprepay", "\"ctmno\" = 'C1'")->count(), 2);   // one row per currency

  AdvanceReceipt less = forOrder;
  less.preamt = dec("120");
  // The stored version is taken out before the new one is added: the customer has 603 - 300 + 120
  // = 423, and the order 300 - 120 = 180 unpaid. The order's mark goes back to "N" as it is no
  // longer fully paid.
  ASSERT_TRUE(inTransaction([&] { return postAdvanceReceipt(*db_, &forOrder, &less, 0, &err); })) << err.toStdString();
  EXPECT_EQ(value("salc", "salcno", "O1", "moneypay"), "120");
  EXPECT_EQ(value("salc", "salcno", "O1", "unpay"), "180");
  EXPECT_EQ(value("salc", "salcno", "O1", "clspremark"), "N");
  EXPECT_EQ(ctm("C1", "prepay"), "423");

  // The receipt's row is added by hand so that it can be loaded as the stored version. It carries
  // no rate, which again counts as 1, and deleting it takes 423 back to 303.
  add("preout", {{"cashino", "P2"}, {"ctmno", "C1"}, {"curtype", "NTD"}, {"salcno", "O1"}, {"preamt", dec("120")}});
  const auto stored = loadAdvanceReceipt(*db_, "P2");
  ASSERT_TRUE(stored);
  ASSERT_TRUE(inTransaction([&] { return postAdvanceReceipt(*db_, &*stored, nullptr, 0, &err); }));  // deleted
  EXPECT_EQ(value("salc", "salcno", "O1", "moneypay"), "0");
  EXPECT_EQ(ctm("C1", "prepay"), "303");

  const AdvanceReceipt lostOrder{"P3", "C1", "NTD", "O9", dec("5"), Decimal()};  // an order that is gone is left alone
  EXPECT_TRUE(inTransaction([&] { return postAdvanceReceipt(*db_, nullptr, &lostOrder, 0, &err); }));
  const AdvanceReceipt nobody{"P4", "C9", "NTD", "", dec("5"), Decimal()};
  // Unlike a lost order, a missing customer makes the posting fail, and no prepaid row for C9 may
  // remain.
  EXPECT_FALSE(inTransaction([&] { return postAdvanceReceipt(*db_, nullptr, &nobody, 0, &err); }));
  EXPECT_EQ(rows("cprepay", "\"ctmno\" = 'C9'")->count(), 0);
}

// Runs each database test once per backend and puts the backend's name into the test name.
INSTANTIATE_TEST_SUITE_P(Backends, BalancesDb, ::testing::ValuesIn(test::backends()),
                         [](const auto& info) { return std::string(test::backendName(info.param)); });

}  // namespace
