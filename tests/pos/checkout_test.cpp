// Checkout as a cashier works it on the real screen: an order recalled from its desk paid in cash
// on the payment panel, then an order paid exact cash; the stored bills, stock, receipt and held
// order afterwards.
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTableView>

#include "forms/framework/inputs/goodstile.h"
#include "platform/devices/ptypair.h"
#include "platform/text/literals.h"
#include "pos/parts/paypart.h"
#include "pos/widgets/paypanel.h"
#include "pos_fixture.h"
#include "support/fitcheck.h"

namespace sp::pos::test {
namespace {

using sp::text::U;

}  // namespace

using RealCheckout = PosFixture;

TEST_P(RealCheckout, ARecalledOrderPaidInCashThenAnExactCashOrder) {
  namespace st = frame::setting;
  st::put(st::tillno, U("T01"));
  st::putStored(st::taxdefault.id, "0");    // 三聯
  st::putStored(st::invprintmode.id, "0");  // no invoice device
  add("stock", {{"stno", U("T01")}});
  add("goods", {{"goodno", U("G1")},
                {"goodname", U("雞腿飯")},
                {"listprice", QVariant::fromValue(db::Decimal(100))},
                {"quantity", QVariant::fromValue(db::Decimal(50))}});
  add("desk", {{"deskno", U("D1")}});
  OrderingScreen* s = openScreen();
  ASSERT_TRUE(s);
  s->activateWindow();
  QApplication::setActiveWindow(s);

  // Two of G1 held on D1 and recalled from the board.
  scan(s, U("G1"));
  scan(s, U("G1"));
  ASSERT_EQ(s->boxText(U("Stextbox3")), U("210"));
  press(s, U("設定桌號"));
  s->setInputText(U("D1"));
  press(s, U("確認"));
  press(s, U("點餐完畢"));
  ASSERT_EQ(rows("toutp")->count(), 1);
  onModals({{U("lookdeskstatus"), [](QWidget* m) { later(m->findChild<QAbstractButton*>(U("takeback1"))); }}});
  press(s, U("桌況"));
  ASSERT_EQ(s->bill().lineCount(), 2);

  // 結帳: the payment panel over the hidden tiles; 500 cash, 290 change, 確認.
  press(s, U("結帳"));
  PayPanel* p = payPanel(*s);
  ASSERT_TRUE(p);
  ASSERT_TRUE(p->isVisible());
  EXPECT_FALSE(s->tile(1)->isVisible());
  for (const char* k : {"5", "00"}) press(p, U(k));
  press(p, U("現金"));
  EXPECT_EQ(s->bill().num(U("retcash")), db::Decimal(290));
  shown.clear();
  press(p, U("確認"));
  EXPECT_TRUE(shown.isEmpty()) << shown.join(U("|")).toStdString();

  auto bills = rows("outp");
  ASSERT_EQ(bills->count(), 1);
  bills->first();
  const QString first = bills->text(U("tradeno"));
  EXPECT_FALSE(first.isEmpty());
  EXPECT_EQ(bills->num(U("tamount")), db::Decimal(210));
  EXPECT_EQ(bills->num(U("tax")), db::Decimal(10));
  EXPECT_EQ(bills->num(U("taxmark")), db::Decimal(1));
  EXPECT_EQ(bills->num(U("cashpay")), db::Decimal(500));
  EXPECT_EQ(bills->num(U("retcash")), db::Decimal(290));
  EXPECT_EQ(bills->text(U("deskno")), U("D1"));
  EXPECT_EQ(rows("opitem", QStringLiteral("\"tradeno\" = '%1'").arg(first))->count(), 2);
  EXPECT_EQ(rows("toutp")->count(), 0);  // the held order went with the save
  EXPECT_EQ(rows("topitem")->count(), 0);
  EXPECT_EQ(rows("cashin")->count(), 1);
  auto g = rows("goods");
  ASSERT_TRUE(g->first());
  EXPECT_EQ(g->num(U("quantity")), db::Decimal(48));
  // The next bill is on the screen, the catalogue back.
  EXPECT_EQ(s->bill().lineCount(), 0);
  EXPECT_FALSE(p->isVisible());
  EXPECT_TRUE(s->tile(1)->isVisible());
  EXPECT_TRUE(s->prop(U("pttemp")).toString().isEmpty());

  // 現金結帳: the TOTAL taken as cash, stored at once under the next number.
  scan(s, U("G1"));
  press(s, U("現金結帳"));
  auto again = rows("outp", QStringLiteral("\"tradeno\" <> '%1'").arg(first));
  ASSERT_EQ(again->count(), 1);
  again->first();
  EXPECT_GT(again->text(U("tradeno")), first);
  EXPECT_EQ(again->num(U("cashpay")), db::Decimal(105));
  EXPECT_EQ(again->num(U("retcash")), db::Decimal(0));
  ASSERT_TRUE(g->requery() && g->first());
  EXPECT_EQ(g->num(U("quantity")), db::Decimal(47));
  EXPECT_EQ(s->bill().lineCount(), 0);
}

// The invoice printer (invprintmode "2" on the serial port): the ticket goes out after the save,
// its invoice number on the stored bill and taken from the machine's range.
TEST_P(RealCheckout, AnInvoicePrinterTicketForACashPayment) {
  namespace st = frame::setting;
  st::put(st::tillno, U("T01"));
  st::putStored(st::taxdefault.id, "0");
  st::putStored(st::invprintmode.id, "2");
  st::put(st::invport, '0');
  st::put(st::recpsetno, U("0001"));
  add("stock", {{"stno", U("T01")}});
  addGoods(U("G1"), U("雞腿飯"), "100");
  add("recpseq", {{"tradeno", U("0001")},
                  {"brecpmoth", U("11305")},
                  {"erecpmoth", U("11306")},
                  {"rphead3", U("KM")},
                  {"init3", U("00000101")},
                  {"final3", U("00000150")},
                  {"nowcount3", U("")},
                  {"rphead2", U("QA")},
                  {"init2", U("00000001")},
                  {"final2", U("00000050")},
                  {"nowcount2", U("")},
                  {"rfixmark", QVariant::fromValue(db::Decimal(1))}});
  sp::test::PtyPair box;
  ASSERT_TRUE(box.ok());
  frame::globals().extras.insert(QStringLiteral("_xcomport3"), frame::StoredValue::ofText(box.path()));
  OrderingScreen* s = openScreen();
  ASSERT_TRUE(s);
  s->setProp(U("pboxport"), 3);
  scan(s, U("G1"));
  shown.clear();
  press(s, U("結帳"));
  PayPanel* p = payPanel(*s);
  ASSERT_TRUE(p);
  for (const char* k : {"1", "0", "5"}) press(p, U(k));
  press(p, U("現金"));
  press(p, U("確認"));
  EXPECT_TRUE(shown.isEmpty()) << shown.join(U("|")).toStdString();
  auto bills = rows("outp");
  ASSERT_EQ(bills->count(), 1);
  bills->first();
  EXPECT_EQ(bills->text(U("recpno")), U("KM00000101"));
  EXPECT_EQ(bills->num(U("tamount")), db::Decimal(105));
  // The ticket begins with the drawer's pulse and carries the bill's total.
  const QByteArray bytes = box.read(200, 2000);
  EXPECT_TRUE(bytes.startsWith(QByteArray("\x1b\x70", 2))) << bytes.toHex(' ').toStdString();
  EXPECT_TRUE(bytes.contains("105")) << bytes.toHex(' ').toStdString();
  EXPECT_EQ(s->bill().lineCount(), 0);
}

// The invoice printer holds one kind of form: every page takes its number from the range
// rfixmark names, whatever the bill's tax kind. The bill after each checkout starts without an
// invoice number; only the 發票 box shows where the range stands.
TEST_P(RealCheckout, TicketNumbersFollowThePrintersFormsAndTheNextBillHasNone) {
  namespace st = frame::setting;
  st::put(st::tillno, U("T01"));
  st::putStored(st::invprintmode.id, "2");
  st::put(st::invport, '0');
  add("stock", {{"stno", U("T01")}});
  addGoods(U("G1"), U("雞腿飯"), "100");
  QDir().mkpath(folder() + U("/prg"));
  QFile hook(folder() + U("/prg/scr_output3"));
  ASSERT_TRUE(hook.open(QIODevice::WriteOnly));
  hook.write("thisformset.pshowrecp = .T.\n");
  hook.close();
  sp::test::PtyPair box;
  ASSERT_TRUE(box.ok());
  frame::globals().extras.insert(QStringLiteral("_xcomport3"), frame::StoredValue::ofText(box.path()));
  struct Case {
    const char *serial, *head3, *head2, *taxKind;
    int rfixmark;
    const char *recpno, *nowcount3, *nowcount2;
  } const cases[] = {
      {"0001", "KA", "QA", "三聯", 0, "QA00000001", "", "00000001"},
      {"0002", "KB", "QB", "零稅", 0, "QB00000001", "", "00000001"},
      {"0003", "KC", "QC", "二聯", 1, "KC00000101", "00000101", ""},
  };
  for (const Case& c : cases)
    add("recpseq", {{"tradeno", U(c.serial)},
                    {"brecpmoth", U("11305")},
                    {"erecpmoth", U("11306")},
                    {"rphead3", U(c.head3)},
                    {"init3", U("00000101")},
                    {"final3", U("00000150")},
                    {"nowcount3", U("")},
                    {"rphead2", U(c.head2)},
                    {"init2", U("00000001")},
                    {"final2", U("00000050")},
                    {"nowcount2", U("")},
                    {"rfixmark", QVariant::fromValue(db::Decimal(c.rfixmark))}});
  OrderingScreen* s = openScreen();
  ASSERT_TRUE(s);
  s->setProp(U("pboxport"), 3);
  ASSERT_TRUE(s->prop(U("pshowrecp")).toBool());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.serial);
    st::put(st::recpsetno, U(c.serial));
    scan(s, U("G1"));
    s->setBoxText(U("Getkey11"), U(c.taxKind));
    press(s, U("結帳"));
    PayPanel* p = payPanel(*s);
    ASSERT_TRUE(p && p->isVisible());
    for (const char* k : {"2", "00"}) press(p, U(k));
    press(p, U("現金"));
    shown.clear();
    press(p, U("確認"));
    EXPECT_TRUE(shown.isEmpty()) << shown.join(U("|")).toStdString();
    EXPECT_FALSE(box.read(200, 2000).isEmpty());  // the ticket went out

    auto bill = rows("outp", QStringLiteral("\"recpno\" = '%1'").arg(U(c.recpno)));
    EXPECT_EQ(bill->count(), 1);
    auto seq = rows("recpseq", QStringLiteral("\"tradeno\" = '%1'").arg(U(c.serial)));
    ASSERT_TRUE(seq->first());
    EXPECT_EQ(seq->text(U("nowcount3")), U(c.nowcount3));
    EXPECT_EQ(seq->text(U("nowcount2")), U(c.nowcount2));
    // The next bill: no invoice number of its own; the 發票 box shows the range's current one.
    EXPECT_EQ(s->bill().lineCount(), 0);
    EXPECT_TRUE(s->bill().text(U("recpno")).trimmed().isEmpty());
    EXPECT_EQ(s->boxText(U("Getkey10")), QString());
    EXPECT_FALSE(s->boxText(U("Getkey18")).isEmpty());
  }
  EXPECT_EQ(rows("outp")->count(), 3);
}

// At 1024 x 768 the payment panel takes the catalogue's place: inside the window, over the
// first tile, clear of the line grid, the totals and the keypad, so the order stays in sight.
TEST_P(RealCheckout, ThePaymentPanelCoversTheCatalogueNotTheBill) {
  namespace st = frame::setting;
  st::putStored(st::invprintmode.id, "0");
  addGoods(U("G1"), U("雞腿飯"), "100");
  addGoods(U("G2"), U("招牌牛肉麵"), "180");
  addGoods(U("G3"), U("紅茶"), "30");
  add("posgset",
      {{"thno", U("P1")}, {"thname", U("主餐")}, {"goodno1", U("G1")}, {"goodno2", U("G2")}, {"goodno6", U("G3")}});
  OrderingScreen* s = openScreen();
  ASSERT_TRUE(s);
  ASSERT_EQ(s->size(), QSize(1024, 768));
  for (const char* g : {"G1", "G2", "G2", "G3"}) scan(s, U(g));
  shot(s, "output3-bill");
  press(s, U("結帳"));
  PayPanel* p = payPanel(*s);
  ASSERT_TRUE(p && p->isVisible());
  QApplication::processEvents();
  shot(s, "output3-pay");
  const QRect panel = p->geometry();
  const auto at = [s](QWidget* w) { return QRect(w->mapTo(s, QPoint(0, 0)), w->size()); };
  EXPECT_TRUE(s->rect().contains(panel)) << panel.x() << "," << panel.y() << " " << panel.width() << "x"
                                         << panel.height();
  EXPECT_EQ(panel.topLeft(), s->catalogueArea().topLeft());
  EXPECT_TRUE(s->catalogueArea().intersects(panel));
  for (QWidget* w : {static_cast<QWidget*>(s->grid()), static_cast<QWidget*>(s->box(U("Stextbox3"))),
                     static_cast<QWidget*>(s->box(U("Getkey6"))), static_cast<QWidget*>(s->key(U("確認")))})
    EXPECT_FALSE(panel.intersects(at(w))) << w->objectName().toStdString();
  // Every key of the panel is whole and inside it.
  for (QAbstractButton* k : p->findChildren<QAbstractButton*>())
    if (k->isVisible()) {
      EXPECT_TRUE(p->rect().contains(QRect(k->mapTo(p, QPoint(0, 0)), k->size()))) << k->text().toStdString();
    }
  // The boxes of the panel start at one x, their captions beside them whole.
  const int left = p->shown(U("銷貨總計"))->mapTo(p, QPoint(0, 0)).x();
  for (QWidget* b : {static_cast<QWidget*>(p->box(PayField::Cash)), static_cast<QWidget*>(p->box(PayField::TaxId)),
                     static_cast<QWidget*>(p->shown(U("客戶名稱"))), static_cast<QWidget*>(p->modeLine())})
    EXPECT_EQ(b->mapTo(p, QPoint(0, 0)).x(), left) << b->objectName().toStdString();
  EXPECT_TRUE(sp::test::fitProblems(s).isEmpty()) << sp::test::fitProblems(s).join(U("\n")).toStdString();
  press(p, U("取消"));
  EXPECT_FALSE(p->isVisible());
  EXPECT_TRUE(s->tile(1)->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Backends, RealCheckout, ::testing::ValuesIn(sp::test::backends()), backendParamName);

}  // namespace sp::pos::test
