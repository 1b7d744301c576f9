// Checkout as a cashier works it on the real screen: an order recalled from its desk paid in cash
// on the payment panel, then an order paid exact cash; the stored bills, stock, receipt and held
// order afterwards.
#include <QLineEdit>

#include "forms/framework/goodstile.h"
#include "pos/paypanel.h"
#include "pos/paypart.h"
#include "platform/devices/ptypair.h"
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

// The invoice printer (invprintmode "2" on the serial port): the ticket goes out after the save,
// its invoice number on the stored bill and taken from the machine's range.
TEST_P(RealCheckout, AnInvoicePrinterTicketForACashPayment) {
  namespace st = frame::setting;
  st::put(st::tillno, u("T01"));
  st::putStored(st::taxdefault.id, "0");
  st::putStored(st::invprintmode.id, "2");
  st::put(st::invport, '0');
  st::put(st::recpsetno, u("0001"));
  add("stock", {{"stno", u("T01")}});
  addGoods(u("G1"), u("雞腿飯"), "100");
  add("recpseq", {{"tradeno", u("0001")}, {"brecpmoth", u("11305")}, {"erecpmoth", u("11306")},
                  {"rphead3", u("KM")}, {"init3", u("00000101")}, {"final3", u("00000150")}, {"nowcount3", u("")},
                  {"rphead2", u("QA")}, {"init2", u("00000001")}, {"final2", u("00000050")}, {"nowcount2", u("")},
                  {"rfixmark", QVariant::fromValue(db::Decimal(1))}});
  sp::test::PtyPair box;
  ASSERT_TRUE(box.ok());
  frame::globals().extras.insert(QStringLiteral("_xcomport3"), frame::StoredValue::ofText(box.path()));
  OrderingScreen* s = openScreen();
  ASSERT_TRUE(s);
  s->setProp(u("pboxport"), 3);
  scan(s, u("G1"));
  shown.clear();
  press(s, u("結帳"));
  PayPanel* p = payPanel(*s);
  ASSERT_TRUE(p);
  for (const char* k : {"1", "0", "5"}) press(p, u(k));
  press(p, u("現金"));
  press(p, u("確認"));
  EXPECT_TRUE(shown.isEmpty()) << shown.join(u("|")).toStdString();
  auto bills = rows("outp");
  ASSERT_EQ(bills->count(), 1);
  bills->first();
  EXPECT_EQ(bills->text(u("recpno")), u("KM00000101"));
  EXPECT_EQ(bills->num(u("tamount")), db::Decimal(105));
  // The ticket begins with the drawer's pulse and carries the bill's total.
  const QByteArray bytes = box.read(200, 2000);
  EXPECT_TRUE(bytes.startsWith(QByteArray("\x1b\x70", 2))) << bytes.toHex(' ').toStdString();
  EXPECT_TRUE(bytes.contains("105")) << bytes.toHex(' ').toStdString();
  EXPECT_EQ(s->bill().lineCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Backends, RealCheckout, ::testing::ValuesIn(sp::test::backends()), backendParamName);

}  // namespace sp::pos::test
