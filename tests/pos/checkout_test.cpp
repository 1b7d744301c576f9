// Checkout as a cashier works it on the real screen: an order recalled from its desk paid in cash
// on the payment panel, then an order paid exact cash; the stored bills, stock, receipt and held
// order afterwards.
#include <QLineEdit>

#include "forms/framework/goodstile.h"
#include "pos/paypanel.h"
#include "pos/paypart.h"
#include "pos_fixture.h"

namespace sp::pos::test {
namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

}  // namespace

using RealCheckout = PosFixture;

TEST_P(RealCheckout, ARecalledOrderPaidInCashThenAnExactCashOrder) {
  namespace st = frame::setting;
  st::put(st::tillno, u("T01"));
  st::putStored(st::taxdefault.id, "0");     // 三聯
  st::putStored(st::invprintmode.id, "0");  // no invoice device
  add("stock", {{"stno", u("T01")}});
  add("goods", {{"goodno", u("G1")}, {"goodname", u("雞腿飯")}, {"listprice", QVariant::fromValue(db::Decimal(100))},
                {"quantity", QVariant::fromValue(db::Decimal(50))}});
  add("desk", {{"deskno", u("D1")}});
  OrderingScreen* s = openScreen();
  ASSERT_TRUE(s);
  s->activateWindow();
  QApplication::setActiveWindow(s);

  // Two of G1 held on D1 and recalled from the board.
  scan(s, u("G1"));
  scan(s, u("G1"));
  ASSERT_EQ(s->boxText(u("Stextbox3")), u("210"));
  press(s, u("設定桌號"));
  s->setInputText(u("D1"));
  press(s, u("確認"));
  press(s, u("點餐完畢"));
  ASSERT_EQ(rows("toutp")->count(), 1);
  onModals({{u("lookdeskstatus"), [this](QWidget* m) { later(m->findChild<QAbstractButton*>(u("takeback1"))); }}});
  press(s, u("桌況"));
  ASSERT_EQ(s->bill().lineCount(), 2);

  // 結帳: the payment panel over the hidden tiles; 500 cash, 290 change, 確認.
  press(s, u("結帳"));
  PayPanel* p = payPanel(*s);
  ASSERT_TRUE(p);
  ASSERT_TRUE(p->isVisible());
  EXPECT_FALSE(s->tile(1)->isVisible());
  for (const char* k : {"5", "00"}) press(p, u(k));
  press(p, u("現金"));
  EXPECT_EQ(s->bill().num(u("retcash")), db::Decimal(290));
  shown.clear();
  press(p, u("確認"));
  EXPECT_TRUE(shown.isEmpty()) << shown.join(u("|")).toStdString();

  auto bills = rows("outp");
  ASSERT_EQ(bills->count(), 1);
  bills->first();
  const QString first = bills->text(u("tradeno"));
  EXPECT_FALSE(first.isEmpty());
  EXPECT_EQ(bills->num(u("tamount")), db::Decimal(210));
  EXPECT_EQ(bills->num(u("tax")), db::Decimal(10));
  EXPECT_EQ(bills->num(u("taxmark")), db::Decimal(1));
  EXPECT_EQ(bills->num(u("cashpay")), db::Decimal(500));
  EXPECT_EQ(bills->num(u("retcash")), db::Decimal(290));
  EXPECT_EQ(bills->text(u("deskno")), u("D1"));
  EXPECT_EQ(rows("opitem", QStringLiteral("\"tradeno\" = '%1'").arg(first))->count(), 2);
  EXPECT_EQ(rows("toutp")->count(), 0);  // the held order went with the save
  EXPECT_EQ(rows("topitem")->count(), 0);
  EXPECT_EQ(rows("cashin")->count(), 1);
  auto g = rows("goods");
  ASSERT_TRUE(g->first());
  EXPECT_EQ(g->num(u("quantity")), db::Decimal(48));
  // The next bill is on the screen, the catalogue back.
  EXPECT_EQ(s->bill().lineCount(), 0);
  EXPECT_FALSE(p->isVisible());
  EXPECT_TRUE(s->tile(1)->isVisible());
  EXPECT_TRUE(s->prop(u("pttemp")).toString().isEmpty());

  // 現金結帳: the TOTAL taken as cash, stored at once under the next number.
  scan(s, u("G1"));
  press(s, u("現金結帳"));
  auto again = rows("outp", QStringLiteral("\"tradeno\" <> '%1'").arg(first));
  ASSERT_EQ(again->count(), 1);
  again->first();
  EXPECT_GT(again->text(u("tradeno")), first);
  EXPECT_EQ(again->num(u("cashpay")), db::Decimal(105));
  EXPECT_EQ(again->num(u("retcash")), db::Decimal(0));
  ASSERT_TRUE(g->requery() && g->first());
  EXPECT_EQ(g->num(u("quantity")), db::Decimal(47));
  EXPECT_EQ(s->bill().lineCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Backends, RealCheckout, ::testing::ValuesIn(sp::test::backends()), backendParamName);

}  // namespace sp::pos::test
