// The payment panel on the open ordering screen, driven by its keys and boxes: opening over the
// hidden tiles, keypad amounts into the boxes and the pole display, the other keys, the points
// key by the picker registry, 確認 through its hook and 取消 back to ordering.
#include "pos/widgets/paypanel.h"

#include <QLineEdit>
#include <QRadioButton>

#include "forms/framework/inputs/goodstile.h"
#include "forms/framework/search/pickers.h"
#include "frame/settings/settingscatalog.h"
#include "partspies.h"
#include "platform/text/literals.h"
#include "pos/parts/paypart.h"
#include "pos/rules/entrymodes.h"
#include "pos_fixture.h"

namespace sp::pos::test {

namespace st = frame::setting;

namespace {

using sp::text::U;

}  // namespace

class PayPanelTest : public PosFixture {
 protected:
  void TearDown() override {
    forms::unregisterPicker(QStringLiteral("getwzpoint"));
    PosFixture::TearDown();
  }
  void keys(QWidget* p, const char* digits) {
    for (const QString& k : QString::fromLatin1(digits).split(QLatin1Char(' '), Qt::SkipEmptyParts)) press(p, k);
  }
  // The pole display's lines as the screen sends them.
  std::shared_ptr<SpyDevices> poles_ = std::make_shared<SpyDevices>();
  QStringList& pole = poles_->poles;
};

TEST_P(PayPanelTest, ACashierPaysSplitsCancelsAndConfirms) {
  st::put(st::taxdefault, '0');  // a triplicate bill, its tax on top
  st::put(st::poledisp, '1');
  st::put(st::svcgoodno, QStringLiteral("SVC"));
  st::put(st::svcrate, Decimal(10));
  addGoods(QStringLiteral("A001"), U("排骨飯"), QStringLiteral("250"));
  addGoods(QStringLiteral("SVC"), U("服務費"), QStringLiteral("0"));
  OrderingScreen* s = openScreen();
  ASSERT_TRUE(s);
  s->activateWindow();
  QApplication::setActiveWindow(s);
  s->bill().setDecimals({0, 0, 0});
  s->parts().devices = poles_;
  scan(s, QStringLiteral("A001"));
  ASSERT_EQ(s->bill().lineCount(), 1);
  // The points window is not there: its key shows disabled.
  PayPanel* p = payPanel(*s);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->objectName(), U("pospay"));
  EXPECT_FALSE(p->isVisible());

  // The checkout key's steps: the service line, then the panel over the hidden tiles.
  EXPECT_EQ(addServiceCharge(*s), Decimal(25));
  ASSERT_TRUE(s->parts().payment->installed());
  s->parts().payment->open();
  ASSERT_TRUE(p->isVisible());
  EXPECT_FALSE(s->tile(1)->isVisible());
  EXPECT_TRUE(p->payKey(U("點數精靈"))->isEnabled());  // getwzpoint is registered
  EXPECT_TRUE(p->payKey(U("確認"))->isEnabled());      // the checkout confirms through it
  EXPECT_EQ(p->inputLine()->text(), QString(30, QLatin1Char(' ')));
  EXPECT_EQ(p->shown(U("應收總計"))->text(), QStringLiteral("289"));
  EXPECT_EQ(p->shown(U("稅　　金"))->text(), QStringLiteral("14"));
  EXPECT_EQ(named<QLineEdit>(p, U("服務費用"))->text(), QStringLiteral("25"));
  EXPECT_EQ(p->shown(U("稅別"))->text(), U(kTriplicate));

  // Keys 1, 2, 00 and the cash box: cash 1200, the change and the display at once.
  keys(p, "1 2 00");
  EXPECT_EQ(p->inputLine()->text(), QStringLiteral("1200"));
  pole.clear();
  p->box(PayField::Cash)->setFocus(Qt::MouseFocusReason);
  EXPECT_EQ(s->bill().num(QStringLiteral("cashpay")), Decimal(1200));
  EXPECT_EQ(p->shown(U("找零金額"))->text(), QStringLiteral("911"));
  EXPECT_EQ(p->box(PayField::Cash)->text(), QStringLiteral("1200"));
  EXPECT_TRUE(p->inputLine()->hasFocus());
  EXPECT_EQ(p->inputLine()->text(), QString());
  EXPECT_EQ(p->modeLine()->text(), QString());
  ASSERT_EQ(pole.size(), 2);
  EXPECT_TRUE(pole[0].startsWith(U("應收總計:")) && pole[0].endsWith(QStringLiteral(" 289")));
  EXPECT_EQ(pole[1], U("收款:") + QStringLiteral("      1200") + U("找零:") + QStringLiteral("       911"));

  // An empty voucher box touched keeps the focus and sets the mode; a number typed into it
  // with a keyboard counts once the box is left.
  QLineEdit* voucher = p->box(PayField::Voucher);
  voucher->setFocus(Qt::MouseFocusReason);
  EXPECT_TRUE(voucher->hasFocus());
  EXPECT_EQ(p->modeLine()->text(), U(kModeVoucher));
  voucher->selectAll();
  QTest::keyClicks(voucher, QStringLiteral("100"));
  keys(p, "5");  // the keypad takes the focus back: the box is left
  EXPECT_EQ(s->bill().num(QStringLiteral("billpay")), Decimal(100));
  EXPECT_EQ(s->bill().num(QStringLiteral("retcash")), Decimal(1011));
  press(p, U("清除"));
  // The keyboard's Enter in a box takes what was typed and goes back to the input line.
  QLineEdit* card = p->box(PayField::Card);
  card->setFocus(Qt::MouseFocusReason);
  card->selectAll();
  QTest::keyClicks(card, QStringLiteral("89"));
  QTest::keyClick(card, Qt::Key_Return);
  EXPECT_EQ(s->bill().num(QStringLiteral("crdpay")), Decimal(89));
  EXPECT_TRUE(p->inputLine()->hasFocus());
  press(p, U("清除"));

  // Too wide for the field: refused, the cash kept.
  shown.clear();
  keys(p, "1 000 000 000");
  press(p, U("現金"));
  EXPECT_EQ(shown, QStringList{U(kMsgAmountTooWide).mid(1).trimmed()});
  EXPECT_EQ(s->bill().num(QStringLiteral("cashpay")), Decimal(1200));
  press(p, U("清除"));

  // Card type, card number by its key, tax ID, no-invoice.
  named<QRadioButton>(p, U("JCB"))->click();
  EXPECT_EQ(s->bill().num(QStringLiteral("cardtype")), Decimal(3));
  keys(p, "4 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1");
  press(p, U("卡號"));
  EXPECT_EQ(s->bill().text(QStringLiteral("crdno")).trimmed(), QStringLiteral("4111111111111111"));
  press(p, U("不列發票"));
  EXPECT_EQ(s->entryMode(), U(kModeNoInvoice));

  // Cancel: the service line goes, cash, card and card number reset, the voucher stays.
  press(p, U("取消"));
  EXPECT_FALSE(p->isVisible());
  EXPECT_TRUE(s->tile(1)->isVisible());
  EXPECT_EQ(p->pos(), s->panelPlace());
  EXPECT_EQ(s->entryMode(), U(kModeAdd));
  EXPECT_EQ(s->bill().lineCount(), 1);
  EXPECT_EQ(s->bill().num(QStringLiteral("tamount")), Decimal(263));
  EXPECT_EQ(s->bill().num(QStringLiteral("cashpay")), Decimal(0));
  EXPECT_EQ(s->bill().num(QStringLiteral("crdpay")), Decimal(0));
  EXPECT_EQ(s->bill().text(QStringLiteral("crdno")).trimmed(), QString());
  EXPECT_EQ(s->bill().num(QStringLiteral("billpay")), Decimal(100));

  // With the points window and a confirmation there: the points key hands over the bill's
  // customer, TOTAL and quantity; 確認 closes the panel when the sale closed.
  QVariant asked;
  QVariantList extra;
  forms::registerPicker(QStringLiteral("getwzpoint"), [&](const forms::PickRequest& r) {
    asked = r.value;
    extra = r.extra;
    return QVariant();
  });
  int confirms = 0;
  bool closes = false;
  setPayConfirm(*s, [&] {
    ++confirms;
    return closes;
  });
  s->parts().payment->open();
  ASSERT_TRUE(p->isVisible());
  press(p, U("點數精靈"));
  EXPECT_EQ(asked.toString(), s->bill().text(QStringLiteral("ctmno")));  // the default customer's too
  ASSERT_EQ(extra.size(), 2);
  EXPECT_EQ(extra[0].value<Decimal>(), Decimal(263));
  press(p, U("確認"));  // refused: the panel stays
  EXPECT_TRUE(p->isVisible());
  closes = true;
  press(p, U("確認"));
  EXPECT_EQ(confirms, 2);
  EXPECT_FALSE(p->isVisible());
  EXPECT_TRUE(s->tile(30)->isVisible());

  // Quick pay takes the TOTAL as cash; refused, it shows the panel.
  EXPECT_TRUE(quickPay(*s));
  EXPECT_FALSE(p->isVisible());
  closes = false;
  EXPECT_FALSE(quickPay(*s));
  EXPECT_EQ(confirms, 4);
  EXPECT_TRUE(p->isVisible());
  EXPECT_EQ(s->bill().num(QStringLiteral("cashpay")), Decimal(263));
  EXPECT_EQ(s->bill().num(QStringLiteral("retcash")), Decimal(100));  // the voucher over
}

INSTANTIATE_TEST_SUITE_P(Backends, PayPanelTest, ::testing::ValuesIn(sp::test::backends()), backendParamName);

}  // namespace sp::pos::test
