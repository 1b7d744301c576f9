// New: the defaults of a new bill, the peeked bill number and the billing month.
#include "pos_fixture.h"

#include "pos/rules/newbill.h"
#include "pos/tillsessionnow.h"
#include "support/programstate.h"

namespace sp::pos::test {

namespace st = frame::setting;

TEST(GetMonthSec, ClosingDays) {
  struct Case {
    QDate date;
    int debtday;
    char datemode;
    const char* month;
  } const cases[] = {
      {QDate(2024, 5, 20), 0, '0', "1305"},                                           // no closing day: its own month
      {QDate(2024, 5, 31), 31, '0', "1306"},                                          // 31 counts as 30
      {QDate(2024, 5, 30), 31, '0', "1305"},  {QDate(2023, 2, 28), 29, '0', "1202"},  // February closes on the 28th
      {QDate(2023, 3, 1), 30, '0', "1203"},   {QDate(2024, 2, 29), 29, '0', "1303"},  // leap day goes to March
      {QDate(2024, 12, 16), 15, '0', "1401"},                                         // December to January
      {QDate(2024, 5, 20), 0, '2', "2405"},                                           // calendar years
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.date.toString(Qt::ISODate).toStdString() + " " + std::to_string(c.debtday));
    const sp::test::ProgramState state;
    st::put(st::datemode, c.datemode);
    EXPECT_EQ(NewBill::getmonthsec(c.date, c.debtday), QString::fromLatin1(c.month));
  }
}

using NewBillTest = PosFixture;

TEST_P(NewBillTest, DefaultsOfTheWalkInBill) {
  st::put(st::tillno, QStringLiteral("T01"));
  st::put(st::retailctm, QStringLiteral("C001"));
  st::put(st::billnoscheme, '0');
  st::put(st::billnohead, QStringLiteral("A"));
  st::put(st::taxdefault, '1');
  frame::globals().xnowuser = QStringLiteral("u1");
  add("ctm", {{"ctmno", QStringLiteral("C001")}, {"ctmname", QStringLiteral("散客")}, {"debtday", 15}});
  add("outp", {{"tradeno", QStringLiteral("S0001")},
               {"ctmno", QStringLiteral("C001")},
               {"tamount", QVariant::fromValue(Decimal::fromString(QStringLiteral("100")))},
               {"moneypay", QVariant::fromValue(Decimal::fromString(QStringLiteral("30")))}});
  add("cprepay", {{"ctmno", QStringLiteral("C001")},
                  {"curtype", QString()},
                  {"prepay", QVariant::fromValue(Decimal::fromString(QStringLiteral("50")))}});

  const NewBill rules(db());
  const NewBillDefaults d = rules.defaults(tillSessionNow(), QTime(9, 5, 33));
  EXPECT_EQ(d.tradedate, QDate(2024, 5, 20));
  EXPECT_EQ(d.tradetime, QStringLiteral("09:05"));
  EXPECT_EQ(d.stno, QStringLiteral("T01"));
  EXPECT_EQ(d.machno, QStringLiteral("T01"));
  EXPECT_EQ(d.schno, QString());  // no shift chosen yet
  EXPECT_EQ(d.salesno, QStringLiteral("u1"));
  EXPECT_EQ(d.ctmno, QStringLiteral("C001"));
  EXPECT_EQ(d.tradeno, QStringLiteral("A00001"));
  EXPECT_FALSE(d.typedNumber);
  EXPECT_EQ(d.taxKind, QString::fromUtf8(kDuplicate));
  EXPECT_TRUE(d.customer.found);
  EXPECT_EQ(d.customer.unpaid, Decimal::fromString(QStringLiteral("70")));
  EXPECT_EQ(d.customer.prepaid, Decimal::fromString(QStringLiteral("50")));
  EXPECT_EQ(d.customer.monthsec, QStringLiteral("1306"));

  // Only peeked: the next New shows the same number and the counter holds none taken.
  EXPECT_EQ(rules.defaults(tillSessionNow(), QTime(9, 6)).tradeno, QStringLiteral("A00001"));
  EXPECT_EQ(NewBill(other()).defaults(tillSessionNow(), QTime(9, 6)).tradeno,
            QStringLiteral("A00001"));  // another till
  auto seq = rows("seqno");
  if (seq->first()) {
    EXPECT_NE(seq->text(QStringLiteral("outseqno")), QStringLiteral("A00001"));
  }

  // A walk-in code that is no customer: no figures, no billing month.
  st::put(st::retailctm, QStringLiteral("NONE"));
  const NewBillDefaults none = rules.defaults(tillSessionNow(), QTime(9, 7));
  EXPECT_FALSE(none.customer.found);
  EXPECT_TRUE(none.customer.monthsec.isEmpty());
  EXPECT_TRUE(none.customer.unpaid.isZero());
}

TEST_P(NewBillTest, CashierByLogin) {
  add("psusermark", {{"logno", QStringLiteral("u1")}, {"salesno", QStringLiteral("S01")}});
  const NewBill rules(db());
  auto& g = frame::globals();
  g.xnowuser = QStringLiteral("u1");
  st::put(st::loginmode, '0');
  EXPECT_EQ(rules.cashier(tillSessionNow()), QStringLiteral("u1"));
  st::put(st::loginmode, '1');
  EXPECT_EQ(rules.cashier(tillSessionNow()), QStringLiteral("S01"));
  g.xnowuser = QStringLiteral("u2");  // no salesperson of his own
  EXPECT_EQ(rules.cashier(tillSessionNow()), QString());
  EXPECT_EQ(rules.openingSalesperson(tillSessionNow()), QStringLiteral("u2"));
  g.xnowuser.clear();
  EXPECT_EQ(rules.cashier(tillSessionNow()), QString());
  g.xschno = QStringLiteral("A1");
  EXPECT_EQ(rules.defaults(tillSessionNow(), QTime(8, 0)).schno, QStringLiteral("A1"));
}

TEST_P(NewBillTest, TaxKindByDefaultSetting) {
  const NewBill rules(db());
  const QString tri = QString::fromUtf8(kTriplicate), dup = QString::fromUtf8(kDuplicate),
                zero = QString::fromUtf8(kZeroRated);
  const std::pair<char, std::optional<QString>> plain[] = {
      {'0', tri}, {'1', dup}, {'2', zero}, {'9', std::nullopt}, {' ', std::nullopt}};
  for (const auto& [setting, kind] : plain) {
    st::put(st::taxdefault, setting);
    EXPECT_EQ(rules.taxKind(), kind) << setting;
  }
  // "3": by the tax mark of the customer 9999, 二聯 while there is none.
  st::put(st::taxdefault, '3');
  EXPECT_EQ(rules.taxKind(), dup);
  add("ctm", {{"ctmno", QStringLiteral("9999")}, {"taxmark", 3}});
  EXPECT_EQ(rules.taxKind(), zero);
}

// A fresh install leaves taxdefault blank, which keeps the box as it is: the screen starts it at
// 二聯, so a walk-in guest pays the menu price (215, not 215 and 11 tax); a kind chosen by the
// setting before stays on the next bill.
using FreshBillTest = BillFixture;
TEST_P(FreshBillTest, ABlankTaxDefaultBillsTheMenuPrice) {
  ASSERT_EQ(st::flag(st::taxdefault), QLatin1Char(' '));
  const NewBill rules(db());
  NewBill::apply(*bill_, rules.defaults(tillSessionNow(), QTime(12, 0)));
  EXPECT_EQ(bill_->taxKind(), QString::fromUtf8(kDuplicate));
  EXPECT_EQ(BillTotals::tax(Decimal(215), bill_->taxKind(), 0), Decimal(0));
  st::put(st::taxdefault, '0');
  NewBill::apply(*bill_, rules.defaults(tillSessionNow(), QTime(12, 1)));
  st::put(st::taxdefault, ' ');
  NewBill::apply(*bill_, rules.defaults(tillSessionNow(), QTime(12, 2)));
  EXPECT_EQ(bill_->taxKind(), QString::fromUtf8(kTriplicate));
  EXPECT_EQ(BillTotals::tax(Decimal(215), bill_->taxKind(), 0), Decimal(11));
}
INSTANTIATE_TEST_SUITE_P(Backends, FreshBillTest, ::testing::ValuesIn(sp::test::backends()), backendParamName);

TEST_P(NewBillTest, BillNumberSchemes) {
  const NewBill rules(db());
  st::put(st::datemode, '0');
  st::put(st::billnohead, QStringLiteral("B"));
  const QDate day(2024, 5, 20);
  bool typed = false;
  st::put(st::billnoscheme, '1');
  EXPECT_EQ(rules.peekBillNumber(day, &typed), QString());
  EXPECT_TRUE(typed);
  st::put(st::billnoscheme, '2');
  EXPECT_EQ(rules.peekBillNumber(day, &typed), QStringLiteral("B130520001"));
  EXPECT_FALSE(typed);
  st::put(st::billnoscheme, '3');
  EXPECT_EQ(rules.peekBillNumber(day, &typed), QStringLiteral("B13050001"));
  EXPECT_EQ(rows("oseqno")->count(), 0);  // a peek writes no period row
}

INSTANTIATE_TEST_SUITE_P(Backends, NewBillTest, ::testing::ValuesIn(sp::test::backends()), backendParamName);

}  // namespace sp::pos::test
