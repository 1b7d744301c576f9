// One order the way a cashier takes it: the screen opened from its menu entry, a tile and a
// scanned code added, the order held on a desk, recalled from the board and handed to checkout.
#include <QTableView>

#include "forms/framework/goodstile.h"
#include "frame/frontmenu.h"
#include "frame/menu.h"
#include "pos/checkout.h"
#include "pos/deskwindows.h"
#include "pos_fixture.h"

namespace sp::pos::test {
namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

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
  st::put(st::tillno, u("T01"));
  st::putStored(st::taxdefault.id, "0");  // 三聯
  add("stock", {{"stno", u("T01")}});
  addGoods(u("G1"), u("雞腿飯"), "100");
  addGoods(u("G2"), u("紅茶"), "30");
  add("posgset", {{"thno", u("P1")}, {"thname", u("主餐")}, {"tindex", u("01")}, {"goodno1", u("G1")}});
  add("desk", {{"deskno", u("D1")}, {"deskname", u("窗邊")}});

  // The menu entry and the front menu's ordering zone open the screen with the rights (3, 1).
  const frame::MenuEntry* entry = frame::menuEntryForScreen(u("output3"));
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->caption, u("點餐作業處理"));
  EXPECT_TRUE(frame::menuEntryEnabled(*entry));
  for (const frame::FrontZone& z : frame::frontZones())
    if (z.ordering) { EXPECT_EQ(frame::decideZone(z).action, frame::ZoneAction::OpenScreen); }
  const frame::MenuEntry* wizard = frame::menuEntryForScreen(u("wzdeskmark"));
  ASSERT_TRUE(wizard);
  EXPECT_TRUE(frame::menuEntryEnabled(*wizard));
  frame::menupos();
  auto* s = qobject_cast<OrderingScreen*>(frame::ScreenRegistry::instance().openScreen(u("output3")));
  ASSERT_TRUE(s);
  EXPECT_EQ(s->menuCol(), u("03"));
  s->activateWindow();
  QApplication::setActiveWindow(s);

  // Every key is there by its caption.
  for (const char* caption :
       {"刪除明細", "清除", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "00", "確認", "整單取消", "客戶修改",
        "用餐方式", "用餐編號", "點數精靈", "錢櫃", "贈品", "折讓", "招待", "單品折扣%", "包裝價目", "客戶資料", "口味",
        "輸入折扣%", "發票購買序號", "客戶查詢", "修改統編", "機號調整", "數量單價", "設定桌號", "桌況", "歷史資料",
        "第一頁", "上一頁", "下一頁", "最後頁", "離開", "結帳", "現金結帳", "快速結帳", "點餐完畢"})
    EXPECT_TRUE(s->key(u(caption))) << caption;
  EXPECT_TRUE(s->key(u("結帳"))->isEnabled());

  // A tile touch adds its goods.
  forms::GoodsTile* tile = s->tile(1);
  ASSERT_EQ(tile->goodNo.trimmed(), u("G1"));
  QWidget* touch = tile->childAt(tile->rect().center());
  QTest::mouseClick(touch ? touch : tile, Qt::LeftButton, {}, touch ? touch->rect().center() : tile->rect().center());
  ASSERT_EQ(s->grid()->model()->rowCount(), 1);
  EXPECT_EQ(s->grid()->model()->index(0, 1).data().toString(), u("雞腿飯"));
  EXPECT_EQ(s->boxText(u("Stextbox3")), u("105"));

  // A scanned code ends with the keyboard's Enter: added, and the input box keeps the focus.
  scan(s, u("G2"));
  ASSERT_EQ(s->grid()->model()->rowCount(), 2);
  EXPECT_EQ(s->boxText(u("Getkey6")), u("130"));
  EXPECT_EQ(s->boxText(u("Stextbox3")), u("137"));  // 130 and 5% (6.5 rounds to 7)
  EXPECT_EQ(s->boxText(u("Stextbox8")), u("2"));
  EXPECT_TRUE(s->inputBox()->hasFocus());

  // The desk, then 點餐完畢 parks the order and starts a new bill.
  press(s, u("設定桌號"));
  EXPECT_EQ(s->entryMode(), u("設定桌號"));
  s->setInputText(u("D1"));
  press(s, u("確認"));
  EXPECT_EQ(s->boxText(u("Getkey3")), u("D1"));
  press(s, u("點餐完畢"));
  EXPECT_EQ(s->bill().lineCount(), 0);
  auto held = rows("toutp");
  ASSERT_EQ(held->count(), 1);
  held->first();
  const QString key = held->text(u("tradeno"));
  EXPECT_EQ(held->text(u("deskno")), u("D1"));
  EXPECT_EQ(held->num(u("taxmark")), db::Decimal(1));
  EXPECT_EQ(held->num(u("tamount")), db::Decimal(137));
  EXPECT_EQ(rows("topitem")->count(), 2);

  // The desk board gives it back.
  onModals({{u("lookdeskstatus"), [](QWidget* m) {
               later(m->findChild<QAbstractButton*>(u("takeback1")));
             }}});
  press(s, u("桌況"));
  EXPECT_EQ(stepsLeft(), 0u);
  EXPECT_EQ(s->bill().lineCount(), 2);
  EXPECT_EQ(s->boxText(u("Stextbox3")), u("137"));
  EXPECT_EQ(s->prop(u("pttemp")).toString(), key);

  // Checkout receives the bill, its tax kind and the held order's key; New follows.
  auto checkout = std::make_shared<RecordingCheckout>();
  s->setCheckout(checkout);
  press(s, u("結帳"));
  ASSERT_EQ(checkout->calls, 1);
  EXPECT_EQ(checkout->kind, Checkout::Kind::Pay);
  EXPECT_EQ(checkout->taxKind, u("三聯"));
  EXPECT_EQ(checkout->heldKey, key);
  EXPECT_EQ(checkout->lines, 2);
  EXPECT_EQ(checkout->total, db::Decimal(137));
  EXPECT_EQ(s->bill().lineCount(), 0);
  EXPECT_EQ(s->entryMode(), u("新增項目"));
  EXPECT_TRUE(s->prop(u("pttemp")).toString().isEmpty());
  EXPECT_EQ(rows("toutp")->count(), 1);  // paying it is the checkout's save

  press(s, u("離開"));
  QApplication::processEvents();
  EXPECT_FALSE(frame::ScreenRegistry::instance().openScreen(u("output3")));
}

INSTANTIATE_TEST_SUITE_P(Backends, OrderingFlow, ::testing::ValuesIn(sp::test::backends()), backendParamName);

}  // namespace sp::pos::test
