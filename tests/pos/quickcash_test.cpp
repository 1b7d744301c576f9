// The quick-cash panel payform: its keypad, the cash and change, and its confirmation (cash
// only, no invoice, the drawer before the save in the drawer mode).
#include "pos_fixture.h"
#include "support/fitcheck.h"

#include "forms/framework/inputs/goodstile.h"
#include "pos/parts/checkoutflow.h"
#include "pos/widgets/quickcashpad.h"
#include "pos/widgets/quickcashpanel.h"

namespace sp::pos::test {

namespace st = frame::setting;
using db::Decimal;

// The pad is plain logic without a screen or database, so this runs once and not per backend.
TEST(QuickCashPadTest, DigitsEnterAndTheCashBox) {
  QuickCashPad p;
  EXPECT_EQ(p.display(), QString(25, QLatin1Char(' ')));
  // Enter with 0 leaves the cash as it was; the display is cleared in every case.
  p.digit(QLatin1Char('0'));
  // Enter gives back no value for 0, unlike cashFocused() below, which returns a real 0.
  EXPECT_FALSE(p.enter());
  EXPECT_EQ(p.display().trimmed(), QString());
  for (QChar c : QStringLiteral("350")) p.digit(c);
  EXPECT_EQ(p.display(), QStringLiteral("350"));
  EXPECT_EQ(p.enter(), Decimal(350));
  // The cash box takes a 0 (the first ten characters), and nothing from a blank display.
  EXPECT_FALSE(p.cashFocused());
  p.digit(QLatin1Char('0'));
  EXPECT_EQ(p.cashFocused(), Decimal(0));
  // Beyond the cash field: refused.
  for (int i = 0; i < 11; ++i) p.digit(QLatin1Char('9'));
  QString refusal;
  // Eleven nines do not fit the cash field; the reason comes back through the pointer, which the
  // calls above leave out.
  EXPECT_FALSE(p.enter(&refusal));
  EXPECT_EQ(refusal, QString::fromUtf8(kAmountTooLarge));
  // 500 - 289 = 211. On the second line each amount is right-aligned in ten columns.
  const PoleLines l = QuickCashPad::pole(Decimal(289), Decimal(500), Decimal(211), 0);
  EXPECT_EQ(l.line1, QStringLiteral("應收總計:") + QString(18, QLatin1Char(' ')) + QStringLiteral("289"));
  EXPECT_EQ(l.line2, QStringLiteral("收款:       500找零:       211"));
}

// Runs the real checkout flow with its outside steps replaced by hooks that write to `log`, so a
// test can compare both which steps ran and their order.
class QuickCashTest : public PosFixture {
 protected:
  void SetUp() override {
    PosFixture::SetUp();
    // A failed ASSERT in the base SetUp returns from that function alone, so this one has to stop
    // by itself.
    if (HasFatalFailure()) return;
    addGoods(QStringLiteral("A1"), QStringLiteral("排骨飯"), QStringLiteral("100"));
    st::put(st::billnoscheme, '0');
    s = openScreen();
    ASSERT_TRUE(s);
    CheckoutFlow::Hooks h;
    // Reports success without storing anything. An entry reads "save <take> <pages> cash
    // <amount>", so "save 1 0 cash 100" is take true, no pages, 100 in cash.
    h.save = [this](OrderBill& b, bool take, int pages, const QString&) {
      log << QStringLiteral("save %1 %2 cash %3")
                 .arg(take)
                 .arg(pages)
                 .arg(b.num(QStringLiteral("cashpay")).toString(0));
      return SaveOutcome{true, {}, QStringLiteral("T1"), {}};
    };
    h.drawer = [this](char p) { log << QStringLiteral("drawer ") + QLatin1Char(p); };
    // The comma logs first and then returns the empty answer. Quick cash should not get here,
    // which a test sees from "check" missing in the log.
    h.checkInvoice = [this](OrderBill&) { return log << QStringLiteral("check"), QString(); };
    h.checkTicket = [this](OrderBill&, int) { return log << QStringLiteral("check"), QString(); };
    // Counts the numbers handed out, so a test can tell when a bill drew more than one.
    h.mealNumber = [this] { return qlonglong(++meals); };
    h.newBill = [this] {
      log << QStringLiteral("new");
      s->newBill();
    };
    flow = std::make_shared<CheckoutFlow>(*s, h);
    s->setCheckout(flow);
    ring();
  }
  // One A1 at 100 on a duplicate invoice, so the amount due is 100.
  void ring() {
    scan(s, QStringLiteral("A1"));
    s->bill().setTaxKind(QString::fromUtf8(kDuplicate));
    s->bill().billtotals();
  }
  void TearDown() override {
    // The screen lets go of the flow before it is destroyed and before the program stops. `s` is
    // null when SetUp failed early.
    if (s) s->setCheckout(nullptr);
    flow.reset();
    PosFixture::TearDown();
  }
  QuickCashPanel* panel() { return flow->quickCashPanel(); }
  void keys(const QString& digits) {
    for (QChar c : digits) press(panel(), QString(c));
  }

  OrderingScreen* s = nullptr;
  std::shared_ptr<CheckoutFlow> flow;
  QStringList log;
  int meals = 0;
};

TEST_P(QuickCashTest, ShortCashIsRefusedThenTheBillGoesWithoutInvoice) {
  st::put(st::invprintmode, '1');
  press(s, QStringLiteral("快速結帳"));
  ASSERT_TRUE(panel()->isVisible());
  EXPECT_TRUE(s->tile(1)->isHidden());
  sp::test::expectFitsSmallScreen(s, QStringLiteral("output3-quickcash"));
  keys(QStringLiteral("80"));
  press(panel(), QStringLiteral("輸入"));
  // 80 - 100 = -20: 輸入 accepts short cash and shows the shortage, and 確認 is what refuses it.
  EXPECT_EQ(named<QLineEdit>(panel(), QStringLiteral("找零金額"))->text(), QStringLiteral("-20"));
  press(panel(), QStringLiteral("確認"));
  EXPECT_EQ(shown.join('|'), QStringLiteral("結帳金額小於應收總計"));
  EXPECT_TRUE(panel()->isVisible());
  // The meal number is already on the bill after the refusal. The later success reuses it, which
  // is why `meals` ends at 1.
  EXPECT_EQ(s->bill().text(QStringLiteral("useno")), QStringLiteral("1"));
  EXPECT_TRUE(log.isEmpty());

  // Exactly the total: change 0; no invoice check, no pages, whatever invprintmode says.
  keys(QStringLiteral("100"));
  press(panel(), QStringLiteral("輸入"));
  EXPECT_EQ(named<QLineEdit>(panel(), QStringLiteral("找零金額"))->text(), QStringLiteral("0"));
  press(panel(), QStringLiteral("確認"));
  EXPECT_EQ(log.join('|'), QStringLiteral("save 1 0 cash 100|new"));
  EXPECT_EQ(meals, 1);
  EXPECT_FALSE(panel()->isVisible());
  EXPECT_FALSE(s->tile(1)->isHidden());
}

TEST_P(QuickCashTest, DrawerModeOpensBeforeTheSaveAndCancelGivesTheCatalogueBack) {
  st::put(st::invprintmode, '4');
  press(s, QStringLiteral("現金結帳"));
  // 現金結帳 pays the exact total without opening the panel.
  EXPECT_EQ(log.join('|'), QStringLiteral("drawer B|save 1 0 cash 100|new"));

  st::put(st::invprintmode, '5');
  log.clear();
  ring();
  s->bill().setField(QStringLiteral("crdpay"), Decimal(100));  // left by a cancelled payment panel
  press(s, QStringLiteral("快速結帳"));
  // Opening the panel clears other payments, or the old 100 would count beside the cash.
  EXPECT_EQ(s->bill().num(QStringLiteral("crdpay")), Decimal(0));
  keys(QStringLiteral("5"));
  press(panel(), QStringLiteral("取消"));
  EXPECT_FALSE(panel()->isVisible());
  EXPECT_FALSE(s->tile(1)->isHidden());
  EXPECT_EQ(s->bill().num(QStringLiteral("cashpay")), Decimal(0));
  EXPECT_EQ(s->entryMode(), QString::fromUtf8(kModeAdd));
  press(s, QStringLiteral("現金結帳"));
  // The cancelled bill can still be paid, and mode 5 opens no drawer before the save.
  EXPECT_EQ(log.join('|'), QStringLiteral("save 1 0 cash 100|new"));
}

INSTANTIATE_TEST_SUITE_P(Backends, QuickCashTest, ::testing::ValuesIn(sp::test::backends()), backendParamName);

}  // namespace sp::pos::test
