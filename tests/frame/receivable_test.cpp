// A customer's open receivable over sales documents and returns, and due dates from payment terms.
#include <gtest/gtest.h>

#include "frame/data/workspace.h"
#include "frame/procedures/receivable.h"
#include "frame/settings/globals.h"
#include "frametest.h"
#include "platform/db/cursor.h"
#include "schema/st_builder.h"
#include "support/testdb.h"

using namespace sp;
using namespace sp::frame;
using db::Decimal;

namespace {

// Gives each test an SQLite database in which doc() adds sales documents and ret() adds returns,
// and unpay() reads the balance as text.
class Unpay : public frame::test::FrameDbTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    schema::registerSt();
    openDatabase(sp::test::Backend::SQLite);
    // A fatal failure inside openDatabase returns only from that function, so without this check
    // the next line could dereference a missing database.
    if (HasFatalFailure()) return;
    ASSERT_TRUE(schema::_indexst(*db_));
    // Amounts are rounded to whole units until a test sets another number of decimals.
    globals().camodec = "0";
  }
  // Amounts arrive as text so that values such as 10.3 stay exact decimals. A rate of 0 counts as
  // 1: 1050 less 1000 paid at rate 0 leaves 50.
  void doc(const char* no, const char* ctm, const char* total, const char* paid, const char* dis, const char* rate) {
    auto c = db::Cursor::openTable(*db_, "outp", db::Buffering::Row, nullptr);
    c->append();
    c->setValue("tradeno", no);
    c->setValue("ctmno", ctm);
    c->setValue("tamount", Decimal::fromString(total));
    c->setValue("moneypay", Decimal::fromString(paid));
    c->setValue("discount", Decimal::fromString(dis));
    c->setValue("exrate", Decimal::fromString(rate));
    ASSERT_TRUE(c->save());
  }
  // paymark 1 is an open return, which lowers the balance. One marked 2 has been set off already
  // and is left out.
  void ret(const char* no, const char* ctm, const char* total, int paymark, const char* rate = "0") {
    auto c = db::Cursor::openTable(*db_, "outback", db::Buffering::Row, nullptr);
    c->append();
    c->setValue("tradeno", no);
    c->setValue("ctmno", ctm);
    c->setValue("tamount", Decimal::fromString(total));
    c->setValue("paymark", paymark);
    c->setValue("exrate", Decimal::fromString(rate));
    ASSERT_TRUE(c->save());
  }
  // `decimals` only formats the text; the rounding of the amounts follows camodec.
  QString unpay(const QString& ctm, int decimals = 0) { return getunpay(ctm, *db_).toString(decimals); }
};

// The balance starts at 1050 - 1000 = 50, and the open return of 30 brings it to 20. The settled
// document adds 0 and the overpaid one adds 100 - 120 = -20, so it ends at 0. Trailing blanks in
// the customer code are ignored, and a blank code owes nothing.
TEST_F(Unpay, DocumentsLessOpenReturns) {
  EXPECT_EQ(unpay("C001"), "0");
  doc("S1", "C001", "1050", "1000", "0", "0");
  EXPECT_EQ(unpay("C001"), "50");
  ret("R1", "C001", "30", 1);
  EXPECT_EQ(unpay("C001"), "20");
  ret("R2", "C001", "30", 2);  // set off by a receipt already
  EXPECT_EQ(unpay("C001"), "20");
  EXPECT_EQ(unpay("C001     "), "20");
  EXPECT_EQ(unpay("C001      X"), "0");       // longer than any code: no customer's
  doc("S2", "C001", "100", "100", "0", "0");  // settled
  doc("S3", "C001", "100", "120", "0", "1");  // overpaid lowers it
  EXPECT_EQ(unpay("C001"), "0");
  doc("S4", "C002", "999", "0", "0", "0");  // another customer's
  EXPECT_EQ(unpay("C001"), "0");
  EXPECT_EQ(unpay("   "), "0");
}

// Paid amount and discount come off before the rate is applied, and each document or return is
// rounded before it is added. Rounding only the sum would give 30.90 - 2.50 = 28.40, so 28 and not
// 27.
TEST_F(Unpay, EachTermInTheHomeCurrencyRoundedToTheAmountDecimals) {
  doc("S1", "C001", "10.5", "0", "0.2", "1.5");  // 10.3 x 1.5 = 15.45
  doc("S2", "C001", "10.5", "0", "0.2", "1.5");
  ret("R1", "C001", "1.25", 1, "2");     // 2.5
  EXPECT_EQ(unpay("C001", 2), "27.00");  // 15 + 15 - 3 (2.5 rounds away from zero)
  globals().camodec = "2";
  EXPECT_EQ(unpay("C001", 2), "28.40");  // 15.45 + 15.45 - 2.50
}

TEST_F(Unpay, UnreadableTablesSayNotOk) {
  ASSERT_TRUE(db_->dropTable("ST", "outback"));
  // Set to true beforehand so that the check proves getunpay clears it. The returned 0 looks like
  // a settled customer, and only this flag tells the two apart.
  bool ok = true;
  EXPECT_EQ(getunpay("C001", *db_, &ok), Decimal(0));
  EXPECT_FALSE(ok);
  // The overload without a database argument uses the workspace's, which is now gone.
  setDatabase(nullptr);
  ok = true;
  EXPECT_EQ(getunpay("C001", &ok), Decimal(0));
  EXPECT_FALSE(ok);
}

// For kind 1, a date up to the closing day bills in its own month and a later one in the next, and
// the days are added to that closing date. 10 April with closing 25 gives 25 April + 30 = 25 May;
// 28 April gives 25 May + 30 = 24 June. Kind 2 counts from the first of the month instead: 1 April
// + 25 + 30 = 26 May.
TEST(Prepay, DueDatesFromTheTerms) {
  struct Case {
    // Accepted from 0 to 31. A closing day beyond the month's end falls on its last day, so 30 in
    // February 2024 gives the 29th.
    int closing;
    QDate date;
    int days, kind;
    // A null date is the answer to an unknown kind, a closing day out of range or a null input
    // date.
    QDate want;
  };
  const Case cases[] = {
      {25, QDate(2005, 4, 10), 30, 1, QDate(2005, 5, 25)},
      {25, QDate(2005, 4, 28), 30, 1, QDate(2005, 6, 24)},
      {25, QDate(2005, 4, 10), 30, 2, QDate(2005, 5, 26)},
      {25, QDate(2005, 12, 28), 30, 1, QDate(2006, 2, 24)},
      {25, QDate(2005, 4, 10), 30, 3, QDate(2005, 5, 25)},
      {0, QDate(2005, 4, 10), 0, 1, QDate(2005, 4, 30)},  // 0 is 30
      {30, QDate(2005, 4, 10), 0, 1, QDate(2005, 4, 30)},
      {31, QDate(2005, 4, 10), 0, 1, QDate(2005, 4, 30)},
      {31, QDate(2005, 1, 31), 0, 1, QDate(2005, 2, 28)},  // after the limit 30: February billing
      {31, QDate(2024, 1, 31), 0, 1, QDate(2024, 2, 29)},
      {30, QDate(2005, 2, 15), 0, 1, QDate(2005, 2, 28)},
      {30, QDate(2024, 2, 29), 0, 1, QDate(2024, 3, 30)},  // after the February limit 28
      {30, QDate(2024, 2, 28), 0, 1, QDate(2024, 2, 29)},
      {0, QDate(2005, 4, 10), 0, 2, QDate(2005, 5, 1)},  // 1 April + 30
      {25, QDate(2005, 4, 10), 30, 0, QDate()},
      {25, QDate(2005, 4, 10), 30, 4, QDate()},
      {32, QDate(2005, 4, 10), 30, 1, QDate()},
      {-1, QDate(2005, 4, 10), 30, 1, QDate()},
      {25, QDate(), 30, 1, QDate()},
  };
  for (const Case& c : cases)
    EXPECT_EQ(getprepay(c.closing, c.date, c.days, c.kind), c.want)
        << c.closing << " " << c.date.toString(Qt::ISODate).toStdString() << " " << c.days << " " << c.kind;
}

}  // namespace
