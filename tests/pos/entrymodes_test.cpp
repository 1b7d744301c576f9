// The keypad's entry modes over a bill without a window: discounts, allowances and the codes
// the modes look up, with their refusals.
#include "pos/rules/entrymodes.h"

#include "frame/messages/msgbox.h"
#include "frame/settings/settingscatalog.h"
#include "platform/text/big5.h"
#include "platform/text/literals.h"
#include "pos_fixture.h"

namespace sp::pos::test {

namespace {

using sp::text::U;
namespace st = frame::setting;
// Parses the literal from text, so a fraction such as 2.5 becomes a Decimal without passing
// through a binary double.
Decimal dec(const char* s) { return Decimal::fromString(QString::fromLatin1(s)); }
// A message as shown, without its kind letter.
QString msg(const char* s) { return QString::fromUtf8(s).mid(1).trimmed(); }

}  // namespace

// Runs one EntryModes over the fixture's bill. Its hooks record what a screen would do: codes to
// add go to added, customer display text to pole and box texts to boxes. Refusals go through
// frame::msgbox, and the tests compare them with shown.
class EntryModesTest : public BillFixture {
 protected:
  // The base fixture must come first because it provides bill_, head_ and items_. A failed ASSERT
  // there only leaves the base function, so the fatal failure is checked again before the bill is
  // touched.
  void SetUp() override {
    BillFixture::SetUp();
    if (HasFatalFailure()) return;
    // The billing month depends on this date: the 26th is one day past the closing day 25 of the
    // customer stored in DeskMachineAndCustomerCodes.
    head_->setValue(QStringLiteral("tradedate"), QVariant(QDate(2024, 4, 26)));
    head_->setValue(QStringLiteral("imaxno"), 0);
    // Whole numbers are the default here, so amounts such as 45 and 851 are rounded results.
    // AllowanceLowersThePriceAndNamesTheLastAmount raises the second value to 2 later.
    bill_->setDecimals({0, 0, 0});
    // With this kind the tax is added on top of the amount: 900 gives a tax of 45 and a total of
    // 945.
    bill_->setTaxKind(U(kTriplicate));
    // priceRight stays unset in these hooks. RepricingRefusals builds a second object to test a
    // denied right.
    EntryModes::Hooks h;
    h.addGoods = [this](const QString& code) {
      added << code;
      return true;
    };
    h.pole = [this](const QString& a, const QString& b) { pole << a << b; };
    h.showBox = [this](const QString& box, const QString& text) { boxes[box] = text; };
    h.goodsName = [](const QString& code) { return code.trimmed(); };
    h.refused = [](const QString& m) { frame::msgbox(m); };  // as the screen shows it
    modes_ = std::make_unique<EntryModes>(*bill_, std::move(h));
  }
  // modes_ was built on *bill_, so it has to go before the base class takes the bill down.
  void TearDown() override {
    modes_.reset();
    BillFixture::TearDown();
  }

  // A line added at `price` (saleprice2 keeps the price it was added at), made current.
  void line(const char* goodno, const char* price, const char* qty = "1", const char* okind = "") {
    // row is the zero-based position of the new line, while n is the line count after appending.
    // The first line therefore has row 0 but line_no and pkno 1.
    const int row = bill_->appendLine();
    const int n = bill_->lineCount();
    items_->setValue(QStringLiteral("goodno"), QString::fromLatin1(goodno));
    items_->setValue(QStringLiteral("tradeqty"), dec(qty));
    items_->setValue(QStringLiteral("saleprice"), dec(price));
    items_->setValue(QStringLiteral("saleprice2"), dec(price));
    items_->setValue(QStringLiteral("line_no"), Decimal(n));
    items_->setValue(QStringLiteral("pkno"), n);
    items_->setValue(QStringLiteral("okind"), QString::fromUtf8(okind));
    // The header keeps the highest pkno handed out. A line appended later by the bill discount
    // continues from it, so leaving it at 0 would disturb the numbering that test expects.
    bill_->setField(QStringLiteral("imaxno"), QVariant(n));
    // The field writes above go straight to the item table, so the bill is told about the edited
    // row before its totals are worked out again.
    bill_->lineEdited(row);
    bill_->billtotals();
  }
  Decimal price() const { return items_->num(QStringLiteral("saleprice")); }
  // enter is true when the text is confirmed with Enter and false when the input is left. The two
  // ways differ in several modes, which is why the tests pass the flag explicitly.
  EntryModes::Outcome confirm(const char* mode, const QString& text, bool enter) {
    return modes_->confirm(U(mode), text, enter);
  }

  void goods(const QString& code, const QString& name, const QString& price) {
    add("goods",
        {{"goodno", code}, {"goodname", name}, {"listprice", QVariant::fromValue(Decimal::fromString(price))}});
  }

  // Each display adds two strings to pole, the upper and the lower line, so its size is twice the
  // number of displays. boxes keeps only the last text for each box name.
  QStringList added, pole;
  QMap<QString, QString> boxes;
  std::unique_ptr<EntryModes> modes_;
};

TEST_P(EntryModesTest, BillDiscountAppendsItsLineAndCompoundsOnTheAmount) {
  goods(QStringLiteral("DISC"), U("折扣"), QStringLiteral("0"));
  frame::setting::put(frame::setting::discgoodno, QStringLiteral("DISC"));
  frame::setting::put(frame::setting::poledisp, '1');
  line("A", "1000");
  // 90 means the customer pays 90 percent: 1000 loses 10 percent, which is booked as a separate
  // line of 1 x -100 instead of changing line A.
  const auto out = confirm(kModeOrderDisc, QStringLiteral("90"), true);
  EXPECT_EQ(out.mode, U(kModeAdd));
  EXPECT_TRUE(out.clearInput);
  ASSERT_EQ(bill_->lineCount(), 2);
  EXPECT_EQ(bill_->currentRow(), 1);
  EXPECT_EQ(items_->text(QStringLiteral("goodno")).trimmed(), QStringLiteral("DISC"));
  EXPECT_EQ(items_->num(QStringLiteral("tradeqty")), Decimal(1));
  EXPECT_EQ(price(), Decimal(-100));
  EXPECT_EQ(items_->num(QStringLiteral("line_no")), Decimal(2));
  EXPECT_EQ(items_->value(QStringLiteral("pkno")).toInt(), 2);
  EXPECT_EQ(bill_->num(QStringLiteral("imaxno")), Decimal(2));
  EXPECT_EQ(bill_->totals().amount, Decimal(900));
  EXPECT_EQ(bill_->totals().tax, Decimal(45));
  EXPECT_EQ(bill_->totals().total, Decimal(945));
  EXPECT_TRUE(pole.isEmpty()) << "Enter sends no display";

  // A second discount takes its share of the amount after the first, and leaving displays it.
  confirm(kModeOrderDisc, QStringLiteral("90"), false);
  // The remaining amount is 900, so the second line is -90 and not another -100. The amount
  // becomes 810, its tax is 40.5, and the total of 850.5 is displayed as 851.
  ASSERT_EQ(bill_->lineCount(), 3);
  EXPECT_EQ(price(), Decimal(-90));
  EXPECT_EQ(bill_->totals().amount, Decimal(810));
  ASSERT_EQ(pole.size(), 2);
  EXPECT_TRUE(pole[0].startsWith(QStringLiteral("DISC"))) << pole[0].toStdString();
  EXPECT_TRUE(pole[0].endsWith(QStringLiteral("    1     -90"))) << pole[0].toStdString();
  EXPECT_TRUE(pole[1].endsWith(QStringLiteral(" 851"))) << pole[1].toStdString();
}

TEST_P(EntryModesTest, BillDiscountRefusals) {
  line("A", "1000");
  frame::setting::put(frame::setting::discgoodno, QString());
  // No discount code set, then one that is not in goods.
  confirm(kModeOrderDisc, QStringLiteral("90"), true);
  frame::setting::put(frame::setting::discgoodno, QStringLiteral("NOPE"));
  confirm(kModeOrderDisc, QStringLiteral("90"), false);
  // An unset code and a code without a goods row give the same message, once per attempt, whether
  // by Enter or by leaving.
  EXPECT_EQ(shown, QStringList(
                       {msg("S 折扣代號,未在貨品基本資料建立,請檢查"), msg("S 折扣代號,未在貨品基本資料建立,請檢查")}));
  goods(QStringLiteral("NOPE"), U("折扣"), QStringLiteral("0"));
  shown.clear();
  // With the code now in goods, only the percentage can be at fault. Zero, text, a value just over
  // 100 and a negative one each end the mode without a message and without a new line.
  for (const char* v : {"0", "abc", "100.5", "-10"}) {
    const auto out = confirm(kModeOrderDisc, QString::fromLatin1(v), true);
    EXPECT_EQ(out.mode, U(kModeAdd)) << v;
    EXPECT_EQ(bill_->lineCount(), 1) << v;
  }
  EXPECT_TRUE(shown.isEmpty());
  confirm(kModeOrderDisc, QStringLiteral("100"), true);  // paying it all: a line of 0
  EXPECT_EQ(bill_->lineCount(), 2);
  EXPECT_EQ(bill_->totals().amount, Decimal(1000));
}

TEST_P(EntryModesTest, ItemDiscountByEnterAndByLeaving) {
  struct Case {
    const char* allowance;  // taken off first
    const char* first;
    const char* second;  // 0: none
    bool enter;
    const char* price;
    const char* price2;
  };
  // The price columns show which base was used. After an allowance of 10 on 100, 80 percent by
  // Enter gives 80 from the original 100, while leaving gives 72 from the current 90. Leaving also
  // moves saleprice2 to the price before that discount. 120 shows that a percentage above 100
  // raises the price.
  const Case cases[] = {
      {"10", "80", "0", true, "80", "100"},  // Enter works from the price the line was added at
      {"10", "80", "0", false, "72", "90"},  // leaving from the price now
      {"0", "90", "90", true, "90", "100"},  // a second discount by Enter replaces the first
      {"0", "90", "90", false, "81", "90"},  // by leaving it compounds
      {"0", "120", "0", true, "120", "100"},
  };
  for (const Case& c : cases) {
    // Each case needs an empty bill, because the check of the amount at the end expects the single
    // line's price. The bill is told that its lines were replaced before a new one is added.
    bill_->lines().revertAll();
    bill_->linesReplaced();
    line("A", "100");
    if (std::string(c.allowance) != "0") modes_->allowance(dec(c.allowance));
    confirm(kModeItemDisc, QString::fromLatin1(c.first), c.enter);
    if (std::string(c.second) != "0") confirm(kModeItemDisc, QString::fromLatin1(c.second), c.enter);
    EXPECT_EQ(price(), dec(c.price)) << c.first << " " << c.enter;
    EXPECT_EQ(items_->num(QStringLiteral("saleprice2")), dec(c.price2)) << c.first << " " << c.enter;
    // discrate holds the last percentage entered, not the combined one: 90 after 90 stays 90
    // although the price is 81. The test looks only at the first character of second, so a real
    // second value in the table must not start with 0.
    EXPECT_EQ(items_->num(QStringLiteral("discrate")), dec(c.second[0] == '0' ? c.first : c.second));
    EXPECT_EQ(bill_->totals().amount, dec(c.price));
  }
}

TEST_P(EntryModesTest, AllowanceLowersThePriceAndNamesTheLastAmount) {
  frame::setting::put(frame::setting::poledisp, '1');
  line("A", "50");
  confirm(kModeAllow, QStringLiteral("5"), true);
  confirm(kModeAllow, QStringLiteral("5"), false);
  // Two allowances of 5 lower 50 to 40, yet okind names only the latest one, 折5 and not 折10. The
  // total of 42 is 40 plus 5 percent tax.
  EXPECT_EQ(price(), Decimal(40));
  EXPECT_EQ(items_->text(QStringLiteral("okind")).trimmed(), U("折5"));
  EXPECT_EQ(bill_->totals().total, Decimal(42));
  EXPECT_EQ(pole.size(), 4) << "both ways display the line";
  // The second of the three decimal settings also shapes the text in okind: with 2 places, an
  // allowance of 2.5 is written as 2.50.
  bill_->setDecimals({0, 2, 0});
  confirm(kModeAllow, QStringLiteral("2.5"), true);
  EXPECT_EQ(items_->text(QStringLiteral("okind")).trimmed(), U("折2.50"));
}

TEST_P(EntryModesTest, RepricingRefusals) {
  // Gift and treat lines keep their price 0; an allowance above the price, a negative discount
  // and a bill without lines change nothing.
  for (const char* mode : {kModeItemDisc, kModeAllow}) {
    confirm(mode, QStringLiteral("5"), true);  // no line yet
    EXPECT_EQ(bill_->lineCount(), 0);
  }
  line("G", "0", "1", kGiftKind);
  line("T", "0", "1", kTreatKind);
  for (int row : {0, 1}) {
    bill_->setCurrentRow(row);
    confirm(kModeItemDisc, QStringLiteral("120"), true);
    confirm(kModeAllow, QStringLiteral("5"), false);
    EXPECT_EQ(price(), Decimal(0)) << row;
    // A price of 0 would stay 0 under any percentage, so the price alone proves little. The
    // untouched discrate shows that the discount was refused and not merely multiplied by zero.
    EXPECT_EQ(items_->num(QStringLiteral("discrate")), Decimal(0)) << row;
  }
  line("A", "50");
  // 51 is the first whole amount above the price of 50. The two negative entries would otherwise
  // raise the price or turn it negative.
  confirm(kModeAllow, QStringLiteral("51"), true);
  confirm(kModeAllow, QStringLiteral("-5"), true);
  confirm(kModeItemDisc, QStringLiteral("-90"), true);
  EXPECT_EQ(price(), Decimal(50));
  EXPECT_TRUE(items_->text(QStringLiteral("okind")).trimmed().isEmpty());
  EXPECT_TRUE(shown.isEmpty());

  // Without the price right: its message, and nothing changes.
  frame::setting::put(frame::setting::loginmode, '1');
  frame::globals().xnpricemark = 0;
  bool asked = false;
  EntryModes::Hooks h;
  // The hook captures asked by reference and denies the right. The flag is reset before each mode,
  // so every one of the three has to ask by itself.
  h.priceRight = [&] {
    asked = true;
    return false;
  };
  EntryModes guarded(*bill_, std::move(h));
  for (const char* mode : {kModeItemDisc, kModeAllow, kModeOrderDisc}) {
    asked = false;
    guarded.confirm(U(mode), QStringLiteral("5"), true);
    EXPECT_TRUE(asked) << mode;
  }
  EXPECT_EQ(price(), Decimal(50));
  // Still the lines G, T and A: the refused bill discount appended nothing.
  EXPECT_EQ(bill_->lineCount(), 3);
}

TEST_P(EntryModesTest, EnterOnEmptyKeepsTheModeLeavingEndsIt) {
  head_->setValue(QStringLiteral("idno"), QStringLiteral("12345678"));
  // Blanks count as empty. Enter then keeps the mode, the typed text and the old idno, whereas
  // leaving with nothing typed clears idno and returns to adding goods.
  auto out = confirm(kModeTaxId, QStringLiteral("   "), true);
  EXPECT_EQ(out.mode, U(kModeTaxId));
  EXPECT_FALSE(out.clearInput);
  EXPECT_EQ(bill_->text(QStringLiteral("idno")).trimmed(), QStringLiteral("12345678"));
  out = confirm(kModeTaxId, QString(), false);
  EXPECT_EQ(out.mode, U(kModeAdd));
  EXPECT_TRUE(bill_->text(QStringLiteral("idno")).trimmed().isEmpty());
  confirm(kModeTaxId, QStringLiteral(" 87654321 "), true);
  EXPECT_EQ(bill_->text(QStringLiteral("idno")).trimmed(), QStringLiteral("87654321"));

  // This mode does not end on Enter even with text typed; only leaving it returns to adding goods.
  EXPECT_EQ(confirm(kModeNoInvoice, QStringLiteral("1"), true).mode, U(kModeNoInvoice));
  EXPECT_EQ(confirm(kModeNoInvoice, QString(), false).mode, U(kModeAdd));
  EXPECT_EQ(confirm(kModeQty, QStringLiteral("3"), false).mode, U(kModeAdd));

  // 新增項目 adds what was typed, and only that.
  confirm(kModeAdd, QString(), false);
  confirm(kModeAdd, QStringLiteral(" 4711 "), true);
  // One entry proves two things: the empty confirmation never reached addGoods, and the typed code
  // arrived without its blanks.
  EXPECT_EQ(added, QStringList{QStringLiteral("4711")});
}

TEST_P(EntryModesTest, DeskMachineAndCustomerCodes) {
  // clsmark 1 marks a suspended desk. B2 exists but is refused with a message of its own,
  // different from the one for the unknown ZZ.
  add("desk", {{"deskno", QStringLiteral("A1")}, {"clsmark", 0}});
  add("desk", {{"deskno", QStringLiteral("B2")}, {"clsmark", 1}});
  add("stock", {{"stno", QStringLiteral("M2")}});
  add("ctm", {{"ctmno", QStringLiteral("C1")},
              {"ctmname", U("王小明")},
              {"idno", QStringLiteral("22334455")},
              {"debtday", 25},
              {"pointqty", QVariant::fromValue(dec("12"))}});
  frame::setting::put(frame::setting::homecur, QStringLiteral("NTD"));
  // Two prepayments in different currencies: only the one in homecur may reach Getkey16, so the
  // box has to read 300 and not 307.
  add("cprepay", {{"ctmno", QStringLiteral("C1")},
                  {"curtype", QStringLiteral("NTD")},
                  {"prepay", QVariant::fromValue(dec("300"))}});
  add("cprepay",
      {{"ctmno", QStringLiteral("C1")}, {"curtype", QStringLiteral("USD")}, {"prepay", QVariant::fromValue(dec("7"))}});
  // A desk already on the bill makes a refused code visible: it must leave OLD in place instead of
  // blanking the field.
  head_->setValue(QStringLiteral("deskno"), QStringLiteral("OLD"));

  for (bool enter : {true, false}) {
    confirm(kModeDesk, QStringLiteral("B2"), enter);
    confirm(kModeDesk, QStringLiteral("ZZ"), enter);
  }
  confirm(kModeDesk, QString(), false);  // a blank code is looked up as well
  EXPECT_EQ(bill_->text(QStringLiteral("deskno")).trimmed(), QStringLiteral("OLD"));
  confirm(kModeDesk, QStringLiteral("A1"), true);
  EXPECT_EQ(bill_->text(QStringLiteral("deskno")).trimmed(), QStringLiteral("A1"));

  confirm(kModeMachine, QStringLiteral("M9"), true);
  // One code fills both stno and machno, after the unknown M9 was refused.
  confirm(kModeMachine, QStringLiteral("M2"), false);
  EXPECT_EQ(bill_->text(QStringLiteral("stno")).trimmed(), QStringLiteral("M2"));
  EXPECT_EQ(bill_->text(QStringLiteral("machno")).trimmed(), QStringLiteral("M2"));

  confirm(kModeCustomer, QStringLiteral("C9"), true);
  EXPECT_TRUE(bill_->text(QStringLiteral("ctmno")).trimmed().isEmpty());
  confirm(kModeCustomer, QStringLiteral("C1"), false);
  EXPECT_EQ(bill_->text(QStringLiteral("ctmno")).trimmed(), QStringLiteral("C1"));
  EXPECT_EQ(bill_->text(QStringLiteral("idno")).trimmed(), QStringLiteral("22334455"));
  EXPECT_EQ(bill_->text(QStringLiteral("monthsec")), QStringLiteral("1305"));  // 26 April, closing on the 25th
  EXPECT_EQ(boxes.value(QStringLiteral("Getkey4")), U("王小明"));
  EXPECT_EQ(boxes.value(QStringLiteral("Getkey15")), QStringLiteral("12"));
  EXPECT_EQ(boxes.value(QStringLiteral("Getkey14")), QStringLiteral("0"));
  EXPECT_EQ(boxes.value(QStringLiteral("Getkey16")), QStringLiteral("300"));

  // The order matters: four refusals from the loop over both ways of confirming, then the blank
  // desk code, the unknown machine and the unknown customer.
  EXPECT_EQ(shown, QStringList({msg("S 此桌號已暫停,請選擇其他桌號"), msg("S 無此桌號,請重新輸入"),
                                msg("S 此桌號已暫停,請選擇其他桌號"), msg("S 無此桌號,請重新輸入"),
                                msg("S 無此桌號,請重新輸入"), msg("S 機號不存在,請先建立機號(庫別)基本資料"),
                                msg("S 無此客戶代號,請重新輸入")}));
}

TEST_P(EntryModesTest, BillingMonth) {
  struct Case {
    QDate date;
    int debtday;
    char datemode;
    const char* month;
  };
  // A date after the closing day belongs to the next month: 25 April gives 1304, 26 April 1305,
  // and December rolls into the next year. A closing day of 31 acts as 30, so 31 May falls into
  // June; in February 30 acts as 28, so 29 February falls into March. Day 0 never shifts. Years
  // are the last two digits of the Republic year, 2024 being 113, or of the Western year with
  // datemode 2.
  const Case cases[] = {
      {{2024, 4, 25}, 25, '0', "1304"},  {{2024, 4, 26}, 25, '0', "1305"}, {{2024, 12, 26}, 25, '0', "1401"},
      {{2024, 12, 26}, 25, '2', "2501"}, {{2024, 4, 30}, 31, '0', "1304"}, {{2024, 5, 31}, 31, '0', "1306"},
      {{2024, 2, 28}, 30, '0', "1302"},  {{2024, 2, 29}, 30, '0', "1303"}, {{2024, 5, 31}, 0, '9', "1305"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(EntryModes::getmonthsec(c.date, c.debtday, st::republicYears(st::option<st::DateForm>(c.datemode))),
              QLatin1String(c.month))
        << c.date.toString(Qt::ISODate).toStdString() << " " << c.debtday;
}

TEST(EntryModesRules, NumbersAndPoleLines) {
  // Reading stops at the first character that is no part of a number, after leading blanks. Text
  // without a number at its start gives 0, which the modes can then treat like a typed zero.
  EXPECT_EQ(leadingNumber(QStringLiteral(" 12abc")), Decimal(12));
  EXPECT_EQ(leadingNumber(QStringLiteral("2.5%")), dec("2.5"));
  EXPECT_EQ(leadingNumber(QStringLiteral("x12")), Decimal(0));
  EXPECT_EQ(leadingNumber(QStringLiteral("-")), Decimal(0));
  const auto [a, b] = poleLines(U("雞腿飯"), Decimal(2), Decimal(70), Decimal(140), Decimals{});
  // Widths count Big5 bytes, two for a Chinese character: the name takes 6, ten blanks fill it to
  // 16, and the quantity and price part adds 14, making 30 columns.
  EXPECT_EQ(text::toBig5(a), text::toBig5(U("雞腿飯")) + QByteArray(10, ' ') + "X    2      70");
  EXPECT_EQ(text::big5Width(b), 30);
  EXPECT_TRUE(b.startsWith(U("小計:")) && b.endsWith(QStringLiteral(" 140")));
}

// Runs each TEST_P above once per database backend. EntryModesRules is a plain TEST and runs once,
// as it needs no bill.
INSTANTIATE_TEST_SUITE_P(Backends, EntryModesTest, ::testing::ValuesIn(sp::test::backends()), backendParamName);

}  // namespace sp::pos::test
