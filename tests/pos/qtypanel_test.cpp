// The quantity and price panel and the entry-mode keys on the open ordering screen: keypad
// entry into the panel, 確定 and 取消, the rights, and the keys that switch modes.
#include "pos/widgets/qtysetpanel.h"

#include <QTableView>

#include "partspies.h"
#include "platform/text/big5.h"
#include "platform/text/literals.h"
#include "pos/rules/entrymodes.h"
#include "pos_fixture.h"
#include "support/fitcheck.h"

namespace sp::pos::test {

namespace {

using sp::text::U;
Decimal dec(const char* s) { return Decimal::fromString(QString::fromLatin1(s)); }
// A message as shown, without its kind letter.
QString msg(const char* s) { return QString::fromUtf8(s).mid(1).trimmed(); }

}  // namespace

// Each test runs against a real open screen with a recording pole display. Lines go straight into
// the bill instead of through the goods lookup, so a test can choose their prices and leave gaps
// in their numbers.
class QtyPanelTest : public PosFixture {
 protected:
  // Returns null when the screen did not open, so a test asserts the pointer before using it. The
  // spy devices go in before any line exists, so `pole` sees what the screen sends from then on.
  OrderingScreen* open() {
    OrderingScreen* s = openScreen();
    if (!s) return nullptr;
    s->bill().setDecimals({0, 0, 0});
    s->parts().devices = poles_;
    return s;
  }
  // Lines as an add leaves them, numbered from `firstNo`, the last one current.
  void lines(OrderingScreen* s, std::initializer_list<std::pair<const char*, const char*>> codePrice, int firstNo = 1) {
    // `n` steps by 2 on purpose: from 1 two lines get 1 and 3, from 3 they get 3 and 5. The gap is
    // what lets a test see that the panel renumbers lines to 1 and 2.
    OrderBill& b = s->bill();
    int n = firstNo;
    for (const auto& [code, price] : codePrice) {
      const int row = b.appendLine();
      b.lines().setValue(QStringLiteral("goodno"), QString::fromLatin1(code));
      b.lines().setValue(QStringLiteral("tradeqty"), Decimal(1));
      b.lines().setValue(QStringLiteral("saleprice"), dec(price));
      b.lines().setValue(QStringLiteral("line_no"), Decimal(n));
      b.lines().setValue(QStringLiteral("pkno"), n);
      n += 2;
      // Called once the row's fields are all set, so the line is worked out from its final
      // quantity and price. The bill's totals follow once, after the last line.
      b.lineEdited(row);
    }
    b.billtotals();
  }
  // findChild also returns hidden widgets, so the panel can still be checked with isVisible()
  // after it has closed.
  QtySetPanel* panel(OrderingScreen* s) { return s->findChild<QtySetPanel*>(QStringLiteral("qtyset")); }
  // Presses the screen's own keypad keys one by one, so the screen decides which box the digits
  // reach. An empty string presses nothing.
  void keys(OrderingScreen* s, const char* digits) {
    for (const char* c = digits; *c; ++c) press(s, QString(QLatin1Char(*c)));
  }
  // Reading a field makes `row` the current line and leaves it so. Check currentRow() before
  // calling this, and remember that the next press of 數量單價 works on the line read last.
  Decimal field(OrderingScreen* s, int row, const char* name) {
    s->bill().setCurrentRow(row);
    return s->lines().num(QString::fromLatin1(name));
  }

  void goods(const QString& code, const QString& name, const QString& price) {
    add("goods",
        {{"goodno", code}, {"goodname", name}, {"listprice", QVariant::fromValue(Decimal::fromString(price))}});
  }

  // The pole display's lines as the screen sends them.
  std::shared_ptr<SpyDevices> poles_ = std::make_shared<SpyDevices>();
  // A reference into the object `poles_` holds, so it must be declared after `poles_` and that
  // object must not be replaced.
  QStringList& pole = poles_->poles;
};

TEST_P(QtyPanelTest, KeypadSetsQuantityThenPriceAndOkWritesTheLine) {
  frame::setting::put(frame::setting::taxdefault, '0');  // triplicate: the total carries its tax
  frame::setting::put(frame::setting::poledisp, '1');
  goods(QStringLiteral("A"), U("雞腿飯"), QStringLiteral("100"));
  goods(QStringLiteral("B"), U("紅茶"), QStringLiteral("30"));
  OrderingScreen* s = open();
  ASSERT_TRUE(s);
  lines(s, {{"A", "100"}, {"B", "30"}});  // numbered 1 and 3
  // The panel opens on the current line, which is B because it was added last.
  press(s, U("數量單價"));
  QtySetPanel* p = panel(s);
  ASSERT_TRUE(p && p->isVisible());
  EXPECT_EQ(s->entryMode(), U(kModeQty));
  EXPECT_EQ(p->quantityBox()->text(), QStringLiteral("1"));
  EXPECT_EQ(p->priceBox()->text(), QStringLiteral("30"));
  EXPECT_EQ(named<QLineEdit>(p, QStringLiteral("qtyline"))->text(), U("紅茶  X 1"));
  sp::test::expectFitsSmallScreen(s, QStringLiteral("output3-qtyset"));

  keys(s, "2");
  EXPECT_EQ(p->keypadBox()->text(), QStringLiteral("2"));
  EXPECT_TRUE(s->inputText().isEmpty()) << "the keypad types into the panel";
  // 確認 is the screen's key and steps through the panel: from quantity to price, then back to
  // adding. 確定 is the panel's own button and writes the line.
  press(s, U("確認"));
  EXPECT_EQ(p->quantityBox()->text(), QStringLiteral("2"));
  EXPECT_EQ(s->entryMode(), U(kModePrice));
  keys(s, "35");
  press(s, U("確認"));
  EXPECT_EQ(p->priceBox()->text(), QStringLiteral("35"));
  EXPECT_EQ(p->totalBox()->text(), QStringLiteral("70"));
  EXPECT_EQ(s->entryMode(), U(kModeAdd));
  EXPECT_TRUE(p->keypadBox()->text().isEmpty());

  press(p, U("確定"));
  EXPECT_FALSE(p->isVisible());
  // Must come before the field() reads below, which move the current row.
  EXPECT_EQ(s->bill().currentRow(), 1);
  EXPECT_EQ(field(s, 1, "tradeqty"), Decimal(2));
  EXPECT_EQ(field(s, 1, "saleprice"), Decimal(35));
  EXPECT_EQ(field(s, 0, "line_no"), Decimal(1));
  // The lines were numbered 1 and 3; 確定 closed the gap.
  EXPECT_EQ(field(s, 1, "line_no"), Decimal(2));
  // 100 + 2 x 35 = 170. With tax, 178.5 rounds up to 179.
  EXPECT_EQ(s->boxText(QStringLiteral("Getkey6")), QStringLiteral("170"));
  EXPECT_EQ(s->boxText(QStringLiteral("Stextbox3")), QStringLiteral("179"));  // 三聯: 5% of 170 is 8.5
  EXPECT_EQ(s->boxText(QStringLiteral("Stextbox9")), QStringLiteral("3"));
  ASSERT_EQ(pole.size(), 2);
  // Compared as Big5 because the column is counted in bytes: 紅茶 takes 4, and 12 blanks fill the
  // name up to 16.
  EXPECT_EQ(text::toBig5(pole[0]), text::toBig5(U("紅茶")) + QByteArray(12, ' ') + "X    2      70");
  EXPECT_TRUE(pole[1].endsWith(QStringLiteral(" 179")));
}

TEST_P(QtyPanelTest, OkTakesTheTypedNumberOrKeepsTheBox) {
  OrderingScreen* s = open();
  ASSERT_TRUE(s);
  lines(s, {{"A", "100"}});
  struct Case {
    const char* typed;
    const char* box;
    const char* qty;
  };
  // "0" or nothing typed keeps a box that is not 0; a box of 0 takes what was typed.
  for (const Case& c : {Case{"0", "4", "4"}, Case{"", "4", "4"}, Case{"3", "4", "3"}, Case{"0", "0", "0"}}) {
    // Each case opens the panel again on the same line, so it starts from the quantity the case
    // before wrote. The box is then overwritten directly, without the keypad.
    press(s, U("數量單價"));
    QtySetPanel* p = panel(s);
    p->quantityBox()->setText(QString::fromLatin1(c.box));
    keys(s, c.typed);
    // No 確認 comes first: the number still waiting in the keypad box is taken by 確定 itself, so
    // typed 3 over a box of 4 writes 3.
    press(p, U("確定"));
    EXPECT_EQ(field(s, 0, "tradeqty"), dec(c.qty)) << c.typed << "/" << c.box;
    EXPECT_EQ(s->entryMode(), U(kModeAdd));
  }
}

// Numbers too big for the line: no total, and 確定 tells the user and keeps the panel and the line.
TEST_P(QtyPanelTest, AnAmountPastTheLineIsRefusedAndThePanelKept) {
  OrderingScreen* s = open();
  ASSERT_TRUE(s);
  lines(s, {{"A", "100"}});
  press(s, U("數量單價"));
  QtySetPanel* p = panel(s);
  ASSERT_TRUE(p && p->isVisible());
  keys(s, "99999999999999999999");
  press(s, U("確認"));
  keys(s, "99999999999999999999");
  press(s, U("確認"));
  // The boxes accept all twenty digits; the limit shows in the empty total and when 確定 is pressed.
  EXPECT_EQ(p->priceBox()->text(), QStringLiteral("99999999999999999999"));
  EXPECT_TRUE(p->totalBox()->text().isEmpty());  // the product does not fit: no total shown
  // Cleared so that the list compared below holds just what 確定 reports.
  shown.clear();
  press(p, U("確定"));
  EXPECT_EQ(shown, QStringList{msg("S 金額超過允許範圍,請重新輸入")});
  EXPECT_TRUE(p->isVisible());
  EXPECT_EQ(field(s, 0, "tradeqty"), Decimal(1));
  EXPECT_EQ(field(s, 0, "saleprice"), Decimal(100));
  // After the refusal the same open panel must still work: corrected numbers go through and close
  // it.
  p->quantityBox()->setText(QStringLiteral("2"));
  p->priceBox()->setText(QStringLiteral("35"));
  press(p, U("確定"));
  EXPECT_FALSE(p->isVisible());
  EXPECT_EQ(field(s, 0, "tradeqty"), Decimal(2));
  EXPECT_EQ(field(s, 0, "saleprice"), Decimal(35));
}

TEST_P(QtyPanelTest, CancelRenumbersWithoutWritingAndTheGridClosesIt) {
  OrderingScreen* s = open();
  ASSERT_TRUE(s);
  lines(s, {{"A", "100"}, {"B", "30"}}, 3);  // numbered 3 and 5
  // Adding left the second line current; the first one is chosen so the panel opens on A.
  s->bill().setCurrentRow(0);
  press(s, U("數量單價"));
  QtySetPanel* p = panel(s);
  p->quantityBox()->setText(QStringLiteral("9"));
  press(p, U("取消"));
  EXPECT_FALSE(p->isVisible());
  EXPECT_EQ(s->entryMode(), U(kModeAdd));
  EXPECT_EQ(field(s, 0, "tradeqty"), Decimal(1));
  // Cancelling drops the 9 but still renumbers, so 3 and 5 become 1 and 2.
  EXPECT_EQ(field(s, 0, "line_no"), Decimal(1));
  EXPECT_EQ(field(s, 1, "line_no"), Decimal(2));

  // The field() read above left the second line current, so this time the panel is on B. That is
  // why row 1 is checked for an unwritten 9 further down.
  press(s, U("數量單價"));
  ASSERT_TRUE(p->isVisible());
  p->quantityBox()->setText(QStringLiteral("9"));
  QFocusEvent in(QEvent::FocusIn, Qt::MouseFocusReason);
  // sendEvent delivers at once and does not take ownership, so the event can live on the stack.
  // The grid gaining focus closes the panel like a cancel, without a click on a particular row.
  QApplication::sendEvent(s->grid(), &in);
  EXPECT_FALSE(p->isVisible());
  EXPECT_EQ(s->entryMode(), U(kModeAdd));
  EXPECT_EQ(field(s, 1, "tradeqty"), Decimal(1));
  keys(s, "7");
  EXPECT_EQ(s->inputText(), QStringLiteral("7")) << "the keypad is back on the input box";

  // A line number no line has any more: nothing written, the first line current.
  EXPECT_FALSE(QtyPanel::apply(s->bill(), Decimal(9), Decimal(5), Decimal(5)));
  // Row 1 was current after the last field() read, so 0 here shows that apply() itself moved to
  // the first line.
  EXPECT_EQ(s->bill().currentRow(), 0);
  EXPECT_EQ(field(s, 0, "tradeqty"), Decimal(1));
  EXPECT_EQ(field(s, 1, "tradeqty"), Decimal(1));
}

TEST_P(QtyPanelTest, Rights) {
  frame::setting::put(frame::setting::loginmode, '1');
  frame::globals().xnqtymark = 0;
  frame::globals().xnpricemark = 0;
  {
    OrderingScreen* s = open();
    ASSERT_TRUE(s);
    lines(s, {{"A", "100"}});
    press(s, U("數量單價"));
    // The panel exists even when the right is missing; it just is not shown.
    EXPECT_FALSE(panel(s)->isVisible());
    EXPECT_TRUE(shown.contains(msg("W無修改權限,請洽系統管理員!")));
    // The allowance needs the price right as well.
    shown.clear();
    s->setEntryMode(U(kModeAllow));
    keys(s, "5");
    press(s, U("確認"));
    EXPECT_TRUE(shown.contains(msg("W無修改權限,請洽系統管理員!")));
    // The refused allowance leaves the price at 100 and also ends its mode, so the next digits do
    // not land in it.
    EXPECT_EQ(field(s, 0, "saleprice"), Decimal(100));
    EXPECT_EQ(s->entryMode(), U(kModeAdd));
    s->release();
  }
  // The price right alone: the quantity takes no typing and the keypad goes to the price.
  frame::globals().xnpricemark = 1;
  OrderingScreen* s = open();
  ASSERT_TRUE(s);
  lines(s, {{"A", "100"}});
  press(s, U("數量單價"));
  QtySetPanel* p = panel(s);
  ASSERT_TRUE(p->isVisible());
  EXPECT_TRUE(p->quantityBox()->isReadOnly());
  EXPECT_FALSE(p->priceBox()->isReadOnly());
  // With the quantity locked, the panel skips that step and starts at the price, so 80 and one 確認
  // are enough.
  EXPECT_EQ(s->entryMode(), U(kModePrice));
  keys(s, "80");
  press(s, U("確認"));
  press(p, U("確定"));
  EXPECT_EQ(field(s, 0, "saleprice"), Decimal(80));
  EXPECT_EQ(field(s, 0, "tradeqty"), Decimal(1));
}

TEST_P(QtyPanelTest, ModeKeysAndTheInputBox) {
  // The machine number is looked up in stock; without this row M2 would bring the message excluded
  // at the end.
  add("stock", {{"stno", QStringLiteral("M2")}});
  OrderingScreen* s = open();
  ASSERT_TRUE(s);
  for (const char* caption : {"修改統編", "機號調整", "數量單價"}) {
    auto* k = named<QPushButton>(s, U(caption));
    ASSERT_TRUE(k);
    // A key that took the focus on a click would pull it away from the input box, where the
    // keyboard and scanner type.
    EXPECT_EQ(k->focusPolicy(), Qt::NoFocus);
  }
  keys(s, "12345678");
  press(s, U("修改統編"));  // the typed text stays for the new mode
  EXPECT_EQ(s->entryMode(), U(kModeTaxId));
  press(s, U("確認"));
  EXPECT_EQ(s->bill().text(QStringLiteral("idno")).trimmed(), QStringLiteral("12345678"));
  EXPECT_EQ(s->entryMode(), U(kModeAdd));
  EXPECT_TRUE(s->inputText().isEmpty());

  press(s, U("機號調整"));
  press(s, U("確認"));  // nothing typed: the mode stays
  EXPECT_EQ(s->entryMode(), U(kModeMachine));
  // Enter in the box must finish the mode just as the 確認 key does.
  scan(s, QStringLiteral("M2"));  // the keyboard's Enter leaves the box
  EXPECT_EQ(s->bill().text(QStringLiteral("machno")).trimmed(), QStringLiteral("M2"));
  EXPECT_EQ(s->boxText(QStringLiteral("Getkey8")), QStringLiteral("M2"));
  EXPECT_EQ(s->entryMode(), U(kModeAdd));
  EXPECT_FALSE(shown.contains(msg("S 機號不存在,請先建立機號(庫別)基本資料")));
}

INSTANTIATE_TEST_SUITE_P(Backends, QtyPanelTest, ::testing::ValuesIn(sp::test::backends()), backendParamName);

}  // namespace sp::pos::test
