// The payment panel's rules without a window: the pay modes over the keypad, the change, the
// pole display's payment lines, refusals of amounts too wide, the customer look-up, the cancel
// key's reset and the service charge.
#include "pos/rules/paymodes.h"

#include "frame/messages/msgbox.h"
#include "frame/settings/settingscatalog.h"
#include "platform/text/big5.h"
#include "platform/text/literals.h"
#include "pos/rules/entrymodes.h"
#include "pos_fixture.h"

namespace sp::pos::test {

namespace st = frame::setting;

namespace {

using sp::text::U;
// Takes the amount from text, so figures such as 999999999.99 are exact.
Decimal dec(const char* s) { return Decimal::fromString(QString::fromLatin1(s)); }
// Turns a message as written in the code into the text that is shown: the first character is
// dropped and the blanks around the rest are trimmed, so "S 無此客戶代號,請重新輸入" is compared without its
// "S ".
QString msg(const char* s) { return QString::fromUtf8(s).mid(1).trimmed(); }

}  // namespace

// Sets up PayModes on a bill from BillFixture with no panel around it. What would go to the pole
// display is collected in pole, and refusals go through msgbox so that they arrive in shown.
class PayModesTest : public BillFixture {
 protected:
  void SetUp() override {
    BillFixture::SetUp();
    // A fatal failure in the base SetUp returns from that function alone; without this check the
    // lines below would use a head and a bill that may not exist.
    if (HasFatalFailure()) return;
    // A fixed trade date, because the customer look-up works out monthsec from it.
    head_->setValue(QStringLiteral("tradedate"), QVariant(QDate(2024, 4, 26)));
    head_->setValue(QStringLiteral("imaxno"), 0);
    // No decimals anywhere, so tax comes out in whole units: an amount of 250 carries 13.
    bill_->setDecimals({0, 0, 0});
    // With this tax kind the tax is added on top of the prices: 250 becomes a TOTAL of 263.
    bill_->setTaxKind(U(kTriplicate));
    // The display must be on for the pole counts to mean anything; KeypadLinesAndPoleText switches
    // it off to see the sends stop.
    st::put(st::poledisp, '1');
    PayModes::Hooks h;
    h.pole = [this](const QString& a, const QString& b) { pole.append({a, b}); };
    h.refused = [](const QString& m) { frame::msgbox(m); };  // as the payment panel shows it
    modes_ = std::make_unique<PayModes>(*bill_, std::move(h));
  }
  void TearDown() override {
    // modes_ was built on *bill_, so it goes first, while the bill is still there.
    modes_.reset();
    BillFixture::TearDown();
  }
  // Adds one line of quantity 1 and brings the totals up to date. lineEdited() and billtotals()
  // come last because they work from the values set before them.
  void line(const char* goodno, const char* price) {
    const int row = bill_->appendLine();
    const int n = bill_->lineCount();
    items_->setValue(QStringLiteral("goodno"), QString::fromLatin1(goodno));
    items_->setValue(QStringLiteral("tradeqty"), Decimal(1));
    items_->setValue(QStringLiteral("saleprice"), dec(price));
    items_->setValue(QStringLiteral("line_no"), Decimal(n));
    items_->setValue(QStringLiteral("pkno"), n);
    // The head's imaxno is kept at the highest line number handed out, here the line count.
    bill_->setField(QStringLiteral("imaxno"), QVariant(n));
    bill_->lineEdited(row);
    bill_->billtotals();
  }
  Decimal num(const char* f) const { return bill_->num(QString::fromLatin1(f)); }
  // Trimmed, so that a field padded with blanks compares equal to the bare text and a blank one to
  // an empty string.
  QString text(const char* f) const { return bill_->text(QString::fromLatin1(f)).trimmed(); }

 public:
  // Each group between blanks is one press of a key, so "1 2 00" is three presses and makes the
  // input 1200. The keys 00 and 000 are thus tested as single keys.
  void keys(const char* digits) {
    for (const QString& k : QString::fromLatin1(digits).split(QLatin1Char(' '), Qt::SkipEmptyParts)) modes_->key(k);
  }

  // One entry for each send, holding the first and the second line of the display.
  QList<std::pair<QString, QString>> pole;
  std::unique_ptr<PayModes> modes_;
};

// Each case starts from TOTAL 1000, cash 300, card number 1234, tax ID 99999999, other
// payments 0, and runs its steps; then the field, the mode and input lines and the pole
// sends are checked.
TEST_P(PayModesTest, PayModesTable) {
  struct Case {
    const char* name;
    // The steps get the fixture as well as the modes, because keys() belongs to the fixture.
    std::function<void(PayModes&, PayModesTest&)> steps;
    const char* field;
    const char* value;
    const char* mode;  // the mode line afterwards
    // Counts sends to the pole display. In the table an amount taken by touching its box sends
    // once; the keys, Enter and the two number fields send nothing.
    int poleSends;
    const char* message = nullptr;
    const char* input = "";  // the input line afterwards, when the mode line is empty
  };
  using F = PayField;
  // touch() is the field's box on the panel and press() its key, and the two differ for a 0: from
  // cash 300, "0" with the key keeps 300, with the box it sets 0. Either one on an empty input
  // only sets the mode, and the digits typed next are taken by Enter.
  const Case cases[] = {
      {"digits then cash box",
       [](PayModes& m, PayModesTest& t) {
         t.keys("1 2 00");
         m.touch(F::Cash);
       },
       "cashpay", "1200", "", 1},
      {"empty cash box sets the mode", [](PayModes& m, PayModesTest&) { m.touch(F::Cash); }, "cashpay", "300",
       "收現金額", 0},
      {"mode then digits and Enter",
       [](PayModes& m, PayModesTest& t) {
         m.touch(F::Cash);
         t.keys("5 0 0");
         m.enter();
       },
       "cashpay", "500", "", 0},
      {"0 then cash key keeps the cash",
       [](PayModes& m, PayModesTest& t) {
         t.keys("0");
         m.press(F::Cash);
       },
       "cashpay", "300", "", 0},
      {"0 then cash box sets 0",
       [](PayModes& m, PayModesTest& t) {
         t.keys("0");
         m.touch(F::Cash);
       },
       "cashpay", "0", "", 1},
      {"0 Enter in cash mode keeps it",
       [](PayModes& m, PayModesTest& t) {
         // Enter treats a 0 as the key does: the 300 stays, the mode ends and the 0 is gone from
         // the input line.
         m.press(F::Cash);
         t.keys("0");
         m.enter();
       },
       "cashpay", "300", "", 0},
      {"card amount key",
       [](PayModes& m, PayModesTest& t) {
         t.keys("7 000");
         m.press(F::Card);
       },
       "crdpay", "7000", "", 0},
      {"Enter in card-number mode with nothing clears it",
       [](PayModes& m, PayModesTest&) {
         // An empty Enter clears the number fields, so the 1234 from the starting state must go.
         m.press(F::CardNo);
         m.enter();
       },
       "crdno", "", "", 0},
      {"Enter in tax-ID mode with nothing clears it",
       [](PayModes& m, PayModesTest&) {
         m.touch(F::TaxId);
         m.enter();
       },
       "idno", "", "", 0},
      {"sixteen digits by the card-number box",
       [](PayModes& m, PayModesTest& t) {
         t.keys("1 2 3 4 5 6 7 8 9 0 1 2 3 4 5 6");
         m.touch(F::CardNo);
       },
       "crdno", "1234567890123456", "", 0},
      {"sixteen digits by the card-number key",
       [](PayModes& m, PayModesTest& t) {
         // Card numbers are text: the three leading zeros have to survive, and 000 in the middle
         // is one press for three digits.
         t.keys("000 1 2 3 4 5 6 7 8 9 000 6");
         m.press(F::CardNo);
       },
       "crdno", "0001234567890006", "", 0},
      {"sixteen digits by Enter",
       [](PayModes& m, PayModesTest& t) {
         m.press(F::CardNo);
         t.keys("9 9 9 9 8 8 8 8 7 7 7 7 6 6 6 6");
         m.enter();
       },
       "crdno", "9999888877776666", "", 0},
      {"tax ID cut to 10",
       [](PayModes& m, PayModesTest& t) {
         // Twelve digits are typed, 123456789000, and the first ten are kept without any message;
         // an amount too wide is refused instead of being cut.
         t.keys("1 2 3 4 5 6 7 8 9 000");
         m.press(F::TaxId);
       },
       "idno", "1234567890", "", 0},
      {"300 then cheque box",
       [](PayModes& m, PayModesTest& t) {
         t.keys("3 00");
         m.touch(F::Cheque);
       },
       "ckpay", "300", "", 1},
      {"0 Enter in cheque mode keeps it",
       [](PayModes& m, PayModesTest& t) {
         // The first Enter stores 300 and leaves the mode, so the box has to be touched again
         // before the 0 can be tried against a stored amount.
         m.touch(F::Cheque);
         t.keys("3 00");
         m.enter();
         m.touch(F::Cheque);
         t.keys("0");
         m.enter();
       },
       "ckpay", "300", "", 0},
      {"prepaid above any balance is taken",
       [](PayModes& m, PayModesTest& t) {
         // The bill has no customer here, so there is no balance to compare with, and the 5000 is
         // taken as typed.
         t.keys("5 000");
         m.touch(F::Prepay);
       },
       "prepay", "5000", "", 1},
      {"charge to account without a customer",
       [](PayModes& m, PayModesTest& t) {
         t.keys("1 000");
         m.touch(F::Charge);
       },
       "debtamt", "1000", "", 1},
      {"nine integer digits fit",
       [](PayModes& m, PayModesTest& t) {
         // The widest whole amount that is accepted; one digit more is refused in the next case.
         t.keys("999 999 999");
         m.touch(F::Cash);
       },
       "cashpay", "999999999", "", 1},
      {"ten integer digits are refused",
       [](PayModes& m, PayModesTest& t) {
         // Refused before anything is stored: the cash stays 300, nothing goes to the pole, the
         // typed digits are dropped and the mode is left on cash for another try.
         t.keys("1 000 000 000");
         m.touch(F::Cash);
       },
       "cashpay", "300", "收現金額", 0, kMsgAmountTooWide},
      {"ten digits refused by Enter too",
       [](PayModes& m, PayModesTest& t) {
         m.touch(F::Voucher);
         t.keys("9 000 000 000");
         m.enter();
       },
       "billpay", "0", "禮券金額", 0, kMsgAmountTooWide},
      {"Enter without a mode does nothing",
       [](PayModes& m, PayModesTest& t) {
         // With no mode there is no field for the value, so Enter leaves the 5 waiting in the
         // input line.
         t.keys("5");
         m.enter();
       },
       "cashpay", "300", "", 0, nullptr, "5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    shown.clear();
    pole.clear();
    // Drops the mode and input a previous case left behind; a refused amount, for one, ends with
    // its mode still set.
    modes_->clear();
    // All cases share one bill, so a payment left from an earlier case would end up in paid() and
    // in the change.
    for (const char* f : {"crdpay", "prepay", "ckpay", "billpay", "pcardpay", "debtamt"})
      bill_->setField(QString::fromLatin1(f), Decimal(0));
    bill_->setField(QStringLiteral("tamount"), Decimal(1000));
    bill_->setField(QStringLiteral("cashpay"), Decimal(300));
    bill_->setField(QStringLiteral("crdno"), QStringLiteral("1234"));
    bill_->setField(QStringLiteral("idno"), QStringLiteral("99999999"));
    // Brings retcash in line with the starting fields, 300 - 1000 = -700, since some cases end
    // without storing a payment and are still checked against it.
    modes_->change();
    c.steps(*modes_, *this);
    const QString field = QString::fromLatin1(c.field);
    // The two number fields are compared as text, because as numbers they would lose leading zeros
    // and could not tell blank from 0.
    if (field == QLatin1String("crdno") || field == QLatin1String("idno"))
      EXPECT_EQ(text(c.field), QString::fromLatin1(c.value));
    else EXPECT_EQ(bill_->num(field), dec(c.value));
    EXPECT_EQ(modes_->mode(), U(c.mode));
    // A value taken empties the input line.
    if (!c.mode[0]) {
      EXPECT_EQ(modes_->input(), QString::fromLatin1(c.input));
    }
    EXPECT_EQ(pole.size(), c.poleSends);
    if (c.message) {
      EXPECT_EQ(shown, QStringList{msg(c.message)});
      // A refusal must also drop the digits, or the next key would add to a number that is already
      // too wide.
      EXPECT_TRUE(modes_->input().isEmpty());
    } else {
      EXPECT_TRUE(shown.isEmpty()) << shown.join(QLatin1Char('|')).toStdString();
    }
    // The change is every payment less the TOTAL, whichever way the amount came.
    EXPECT_EQ(num("retcash"), modes_->paid() - Decimal(1000));
  }
}

TEST_P(PayModesTest, KeypadLinesAndPoleText) {
  modes_->openLine();
  // The opening line is 30 blanks; the first backspace leaves it empty instead of 29 blanks long.
  EXPECT_EQ(modes_->input(), QString(30, QLatin1Char(' ')));
  modes_->backspace();
  EXPECT_EQ(modes_->input(), QString());  // an empty line stays empty
  // The 000 goes in as one press but comes off digit by digit: 12000 becomes 1200.
  keys("1 2 000");
  modes_->backspace();
  EXPECT_EQ(modes_->input(), QStringLiteral("1200"));
  modes_->press(PayField::Card);
  EXPECT_EQ(num("crdpay"), Decimal(1200));
  // The 9 is typed in cheque mode and then cleared, so mode and digits both have to go without
  // reaching ckpay.
  modes_->press(PayField::Cheque);
  keys("9");
  modes_->clear();
  EXPECT_EQ(modes_->mode(), QString());
  EXPECT_EQ(modes_->input(), QString());

  // The payment lines: 30 bytes each, the amounts at the ends of their halves.
  bill_->setDecimals({0, 0, 2});
  bill_->setField(QStringLiteral("tamount"), dec("289"));
  bill_->setField(QStringLiteral("cashpay"), dec("200"));
  bill_->setField(QStringLiteral("crdpay"), dec("100"));
  const PoleLines p = modes_->paymentLines();
  // The label takes 9 bytes in Big5, then come 15 blanks and 6 characters of amount: 30 in all.
  EXPECT_EQ(p.line1, U("應收總計:") + QString(15, QLatin1Char(' ')) + QStringLiteral("289.00"));
  // Each half has 15 bytes, 5 for the label and 10 for the figure. Cash 200 and card 100 are 300
  // received, which leaves 11 over the 289.
  EXPECT_EQ(p.line2, U("收款:") + QStringLiteral("    300.00") + U("找零:") + QStringLiteral("     11.00"));
  EXPECT_EQ(text::big5Width(p.line1), 30);
  EXPECT_EQ(text::big5Width(p.line2), 30);
  // Figures too wide for their room take it from the label, cut between characters.
  bill_->setField(QStringLiteral("cashpay"), dec("999999999.99"));
  bill_->setField(QStringLiteral("crdpay"), dec("999999999.99"));
  const PoleLines wide = modes_->paymentLines();
  // The sum 1999999999.98 needs 13 of the 15 bytes, which leaves 2 for the label: one whole
  // character. The change, less the 289, is just as wide.
  EXPECT_EQ(wide.line2, U("收") + QStringLiteral("1999999999.98") + U("找") + QStringLiteral("1999999710.98"));
  EXPECT_EQ(text::big5Width(wide.line2), 30);
  // Short pay shows a negative change; nothing is sent with the display off.
  bill_->setField(QStringLiteral("cashpay"), dec("200"));
  bill_->setField(QStringLiteral("crdpay"), dec("0"));
  // 200 received against 289 leaves -89.
  EXPECT_TRUE(modes_->paymentLines().line2.endsWith(QStringLiteral("-89.00")));
  st::put(st::poledisp, '0');
  keys("5");
  // In the table above this same touch sends once; with the display off it must not.
  modes_->touch(PayField::Cash);
  // Covers the whole test: asking for paymentLines() and taking the card amount by its key have
  // sent nothing either.
  EXPECT_TRUE(pole.isEmpty());
}

TEST_P(PayModesTest, CustomerLookUp) {
  add("ctm", {{"ctmno", QStringLiteral("C001")},
              {"ctmname", U("大同商行")},
              {"idno", QStringLiteral("12345678")},
              {"debtday", 25}});
  line("A001", "500");
  // A tax ID is already on the bill, so the test can tell a failed look-up, which must keep it,
  // from a good one, which must replace it.
  bill_->setField(QStringLiteral("idno"), QStringLiteral("99999999"));
  const Decimal total = num("tamount");

  // The input is empty, so the key sets the mode and the code typed next is looked up by Enter.
  modes_->press(PayField::Customer);
  EXPECT_EQ(modes_->mode(), U(kModePayCustomer));
  keys("9");  // no such customer
  modes_->enter();
  EXPECT_EQ(shown, QStringList{msg("S 無此客戶代號,請重新輸入")});
  EXPECT_EQ(text("ctmno"), QString());
  EXPECT_EQ(text("idno"), QStringLiteral("99999999"));
  EXPECT_EQ(modes_->mode(), QString());
  EXPECT_EQ(modes_->input(), QString());

  // Enter in the mode with an empty line looks up a blank code.
  shown.clear();
  modes_->press(PayField::Customer);
  modes_->enter();
  EXPECT_EQ(shown, QStringList{msg("S 無此客戶代號,請重新輸入")});

  shown.clear();
  // Shows the other order: the code is in the input line first, so the Customer key looks it up at
  // once without setting the mode.
  modes_->key(QStringLiteral("C001"));
  modes_->press(PayField::Customer);
  EXPECT_TRUE(shown.isEmpty());
  EXPECT_EQ(text("ctmno"), QStringLiteral("C001"));
  EXPECT_EQ(text("idno"), QStringLiteral("12345678"));
  // The expected value comes from the same function, so what is checked is that the look-up hands
  // it the bill's trade date and the customer's debtday of 25.
  EXPECT_EQ(text("monthsec"), EntryModes::getmonthsec(QDate(2024, 4, 26), 25, st::republicYears()));
  // Choosing a customer replaces the tax ID but must leave the tax kind alone, and with it the
  // TOTAL taken before the look-up.
  EXPECT_EQ(bill_->taxKind(), U(kTriplicate));
  EXPECT_EQ(num("tamount"), total);
}

TEST_P(PayModesTest, ServiceChargeAndCancel) {
  struct Case {
    const char* goodno;
    const char* rate;
    const char* charge;
    const char *amount, *tax, *total;
  };
  // In the first case 10 percent of 250 is 25, the amount becomes 275, the tax on it 14 and the
  // TOTAL 289. In the others no line is added and the figures stay at 250, 13 and 263.
  const Case cases[] = {
      {"SVC", "10", "25", "275", "14", "289"},
      {"", "10", "0", "250", "13", "263"},    // no service goods: no line
      {"SVC", "0", "0", "250", "13", "263"},  // rate 0: no line
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.goodno) + " " + c.rate);
    while (bill_->lineCount() > 0) bill_->removeLine(0);
    line("A001", "250");
    st::put(st::svcgoodno, QString::fromLatin1(c.goodno));
    st::put(st::svcrate, dec(c.rate));
    // Works on the bill directly and returns the amount charged, 0 when it added no line; the
    // modes learn of it through setServiceCharge().
    const Decimal charge = PayModes::addServiceLine(*bill_, nullptr);
    EXPECT_EQ(charge, dec(c.charge));
    EXPECT_EQ(bill_->lineCount(), charge == Decimal(0) ? 1 : 2);
    EXPECT_EQ(num("amount"), dec(c.amount));
    EXPECT_EQ(num("tax"), dec(c.tax));
    EXPECT_EQ(num("tamount"), dec(c.total));
  }

  // Two checkouts added two service lines; the cancel key removes both and resets the cash.
  st::put(st::svcgoodno, QStringLiteral("SVC"));
  st::put(st::svcrate, dec("10"));
  while (bill_->lineCount() > 0) bill_->removeLine(0);
  line("A001", "250");
  // Called twice, as after going back from the panel and checking out again, so that the cancel
  // below has more than one service line to remove.
  modes_->setServiceCharge(PayModes::addServiceLine(*bill_, nullptr));
  modes_->setServiceCharge(PayModes::addServiceLine(*bill_, nullptr));
  EXPECT_EQ(bill_->lineCount(), 3);
  bill_->setField(QStringLiteral("cashpay"), Decimal(300));
  bill_->setField(QStringLiteral("crdpay"), Decimal(50));
  bill_->setField(QStringLiteral("billpay"), Decimal(40));
  bill_->setField(QStringLiteral("prepay"), Decimal(20));
  bill_->setField(QStringLiteral("cardtype"), Decimal(2));
  bill_->setField(QStringLiteral("crdno"), QStringLiteral("4000"));
  bill_->setField(QStringLiteral("useno"), QStringLiteral("17"));
  modes_->press(PayField::Cheque);  // a mode chosen before the cancel holds afterwards
  modes_->change();
  // Forgets earlier sends, so that the single one expected below is the cancel's own.
  pole.clear();
  modes_->cancel();
  // Both service lines are gone and the goods line is left, so the totals must be back at 250, 13
  // and 263.
  EXPECT_EQ(bill_->lineCount(), 1);
  EXPECT_EQ(num("amount"), Decimal(250));
  EXPECT_EQ(num("tax"), Decimal(13));
  EXPECT_EQ(num("tamount"), Decimal(263));
  for (const char* f : {"cashpay", "crdpay", "retcash"}) EXPECT_EQ(num(f), Decimal(0)) << f;
  EXPECT_EQ(text("crdno"), QString());
  EXPECT_EQ(text("useno"), QString());
  // Voucher, prepaid amount and card type are not part of what the cancel resets, unlike cash,
  // card amount, card number and meal number.
  EXPECT_EQ(num("billpay"), Decimal(40));
  EXPECT_EQ(num("prepay"), Decimal(20));
  EXPECT_EQ(num("cardtype"), Decimal(2));
  EXPECT_EQ(modes_->serviceCharge(), Decimal(0));
  EXPECT_EQ(modes_->mode(), U(kModeCheque));
  ASSERT_EQ(pole.size(), 1);
  EXPECT_EQ(pole[0].first, QString());
  // The first line is sent blank; the second is 5 bytes of label, 22 blanks and 3 digits, again 30
  // bytes.
  EXPECT_EQ(pole[0].second, U("小計:") + QString(22, QLatin1Char(' ')) + QStringLiteral("263"));
  // The voucher still counts at the next checkout.
  EXPECT_EQ(modes_->change(), Decimal(60 - 263));
}

TEST_P(PayModesTest, NextMealNumberTakesANumberEachPress) {
  // A digit is waiting when the key is pressed; it must be dropped from the input line.
  modes_->key(QStringLiteral("5"));
  modes_->nextMealNumber();
  const qlonglong first = text("useno").toLongLong();
  // toLongLong() gives 0 for a text that is not a number, so this also catches a blank useno.
  EXPECT_GT(first, 0);
  EXPECT_EQ(modes_->input(), QString());
  modes_->nextMealNumber();
  // The second press takes a further number although the bill already has one, and the new number
  // replaces the old.
  EXPECT_EQ(text("useno"), QString::number(first + 1));
}

// Runs every PayModesTest case on each backend, since the fixture's bill, the customer look-up and
// the meal numbers work on a database.
INSTANTIATE_TEST_SUITE_P(Backends, PayModesTest, ::testing::ValuesIn(sp::test::backends()), backendParamName);

}  // namespace sp::pos::test
