// One order the way a cashier takes it: the screen opened from its menu entry, a tile and a
// scanned code added, the order held on a desk, recalled from the board and handed to checkout.
#include <QTableView>

#include "forms/framework/inputs/goodstile.h"
#include "frame/menus/frontmenu.h"
#include "frame/menus/menu.h"
#include "platform/text/literals.h"
#include "pos/rules/checkout.h"
#include "pos/widgets/deskwindows.h"
#include "pos_fixture.h"

namespace sp::pos::test {
namespace {

using sp::text::U;

// Stands in for checkout: keeps what the key handed over and starts the next bill.
class RecordingCheckout : public Checkout {
 public:
  void checkout(Kind kind, OrderingScreen& screen, const QString& taxKind, const QString& heldKey) override {
    ++calls;
    this->kind = kind;
    this->taxKind = taxKind;
    this->heldKey = heldKey;
    lines = screen.bill().lineCount();
    total = screen.bill().num(QStringLiteral("tamount"));
    screen.newBill();
  }
  int calls = 0;
  Kind kind = Kind::Pay;
  QString taxKind, heldKey;
  int lines = 0;
  db::Decimal total;
};

}  // namespace

using OrderingFlow = PosFixture;

TEST_P(OrderingFlow, ACashierTakesHoldsRecallsAndHandsOverAnOrder) {
  namespace st = frame::setting;
  st::put(st::tillno, U("T01"));
  st::putStored(st::taxdefault.id, "0");  // 三聯
  add("stock", {{"stno", U("T01")}});
  addGoods(U("G1"), U("雞腿飯"), "100");
  addGoods(U("G2"), U("紅茶"), "30");
  add("posgset", {{"thno", U("P1")}, {"thname", U("主餐")}, {"tindex", U("01")}, {"goodno1", U("G1")}});
  add("desk", {{"deskno", U("D1")}, {"deskname", U("窗邊")}});

  // The menu entry and the front menu's ordering zone open the screen with the rights (3, 1).
  const frame::MenuEntry* entry = frame::menuEntryForScreen(U("output3"));
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->caption, U("點餐作業處理"));
  EXPECT_TRUE(frame::menuEntryEnabled(*entry));
  for (const frame::FrontZone& z : frame::frontZones())
    if (z.ordering) {
      EXPECT_EQ(frame::decideZone(z).action, frame::ZoneAction::OpenScreen);
    }
  const frame::MenuEntry* wizard = frame::menuEntryForScreen(U("wzdeskmark"));
  ASSERT_TRUE(wizard);
  EXPECT_TRUE(frame::menuEntryEnabled(*wizard));
  frame::menupos();
  auto* s = qobject_cast<OrderingScreen*>(frame::ScreenRegistry::instance().openScreen(U("output3")));
  ASSERT_TRUE(s);
  EXPECT_EQ(s->menuCol(), U("03"));
  s->activateWindow();
  QApplication::setActiveWindow(s);

  // Every key is there by its caption.
  for (const char* caption : {"刪除明細",
                              "清除",
                              "0",
                              "1",
                              "2",
                              "3",
                              "4",
                              "5",
                              "6",
                              "7",
                              "8",
                              "9",
                              "00",
                              "確認",
                              "整單取消",
                              "客戶修改",
                              "用餐方式",
                              "用餐編號",
                              "點數精靈",
                              "錢櫃",
                              "贈品",
                              "折讓",
                              "招待",
                              "單品折扣%",
                              "包裝價目",
                              "客戶資料",
                              "口味",
                              "輸入折扣%",
                              "發票購買序號",
                              "客戶查詢",
                              "修改統編",
                              "機號調整",
                              "數量單價",
                              "設定桌號",
                              "桌況",
                              "歷史資料",
                              "第一頁",
                              "上一頁",
                              "下一頁",
                              "最後頁",
                              "離開",
                              "結帳",
                              "現金結帳",
                              "快速結帳",
                              "點餐完畢"})
    EXPECT_TRUE(s->key(U(caption))) << caption;
  EXPECT_TRUE(s->key(U("結帳"))->isEnabled());

  // A tile touch adds its goods.
  forms::GoodsTile* tile = s->tile(1);
  ASSERT_EQ(tile->goodNo.trimmed(), U("G1"));
  QWidget* touch = tile->childAt(tile->rect().center());
  QTest::mouseClick(touch ? touch : tile, Qt::LeftButton, {}, touch ? touch->rect().center() : tile->rect().center());
  ASSERT_EQ(s->grid()->model()->rowCount(), 1);
  EXPECT_EQ(s->grid()->model()->index(0, 1).data().toString(), U("雞腿飯"));
  EXPECT_EQ(s->boxText(U("Stextbox3")), U("105"));

  // A scanned code ends with the keyboard's Enter: added, and the input box keeps the focus.
  scan(s, U("G2"));
  ASSERT_EQ(s->grid()->model()->rowCount(), 2);
  EXPECT_EQ(s->boxText(U("Getkey6")), U("130"));
  EXPECT_EQ(s->boxText(U("Stextbox3")), U("137"));  // 130 and 5% (6.5 rounds to 7)
  EXPECT_EQ(s->boxText(U("Stextbox8")), U("2"));
  EXPECT_TRUE(s->inputBox()->hasFocus());

  // The desk, then 點餐完畢 parks the order and starts a new bill.
  press(s, U("設定桌號"));
  EXPECT_EQ(s->entryMode(), U("設定桌號"));
  s->setInputText(U("D1"));
  press(s, U("確認"));
  EXPECT_EQ(s->boxText(U("Getkey3")), U("D1"));
  press(s, U("點餐完畢"));
  EXPECT_EQ(s->bill().lineCount(), 0);
  auto held = rows("toutp");
  ASSERT_EQ(held->count(), 1);
  held->first();
  const QString key = held->text(U("tradeno"));
  EXPECT_EQ(held->text(U("deskno")), U("D1"));
  EXPECT_EQ(held->num(U("taxmark")), db::Decimal(1));
  EXPECT_EQ(held->num(U("tamount")), db::Decimal(137));
  EXPECT_EQ(rows("topitem")->count(), 2);

  // The desk board gives it back.
  onModals({{U("lookdeskstatus"), [](QWidget* m) { later(m->findChild<QAbstractButton*>(U("takeback1"))); }}});
  press(s, U("桌況"));
  EXPECT_EQ(stepsLeft(), 0u);
  EXPECT_EQ(s->bill().lineCount(), 2);
  EXPECT_EQ(s->boxText(U("Stextbox3")), U("137"));
  EXPECT_EQ(s->prop(U("pttemp")).toString(), key);

  // Checkout receives the bill, its tax kind and the held order's key; New follows.
  auto checkout = std::make_shared<RecordingCheckout>();
  s->setCheckout(checkout);
  press(s, U("結帳"));
  ASSERT_EQ(checkout->calls, 1);
  EXPECT_EQ(checkout->kind, Checkout::Kind::Pay);
  EXPECT_EQ(checkout->taxKind, U("三聯"));
  EXPECT_EQ(checkout->heldKey, key);
  EXPECT_EQ(checkout->lines, 2);
  EXPECT_EQ(checkout->total, db::Decimal(137));
  EXPECT_EQ(s->bill().lineCount(), 0);
  EXPECT_EQ(s->entryMode(), U("新增項目"));
  EXPECT_TRUE(s->prop(U("pttemp")).toString().isEmpty());
  EXPECT_EQ(rows("toutp")->count(), 1);  // paying it is the checkout's save

  press(s, U("離開"));
  QApplication::processEvents();
  EXPECT_FALSE(frame::ScreenRegistry::instance().openScreen(U("output3")));
}

INSTANTIATE_TEST_SUITE_P(Backends, OrderingFlow, ::testing::ValuesIn(sp::test::backends()), backendParamName);

}  // namespace sp::pos::test
