// The line and function keys: their rules on a bill without a window, then the keys on the
// ordering screen.
#include <QTableView>

#include "forms/framework/search/pickers.h"
#include "frame/data/workspace.h"
#include "partspies.h"
#include "platform/text/big5.h"
#include "pos/rules/linekeys.h"
#include "pos/widgets/orderlinesmodel.h"
#include "pos_fixture.h"
#include "support/fitcheck.h"

namespace sp::pos::test {

namespace {

// One line for addLines. Prices are text that num() parses, and an empty okind is an ordinary
// line.
struct Line {
  const char* goodno;
  const char* price;
  const char* okind = "";
};

Decimal num(const char* s) { return Decimal::fromString(QString::fromUtf8(s)); }

}  // namespace

// The keys work on the current row of items_, the line cursor behind bill_. A test therefore
// places the cursor first, calls the key, then reads cursor, totals and pole text.
class LineKeysTest : public BillFixture {
 protected:
  void SetUp() override {
    BillFixture::SetUp();
    if (HasFatalFailure()) return;
    // No decimals, so the expected amounts are whole numbers.
    bill_->setDecimals(Decimals{0, 0, 0});
    // Starts on the kind that is not the default of an emptied bill, which makes the switch to
    // kDuplicate visible when the last line goes.
    bill_->setTaxKind(QString::fromUtf8(kTriplicate));
    LineKeys::Hooks h;
    // Reads the member at the time of the key, so a test can take the right away after keys_ has
    // been built.
    h.priceRight = [this] { return priceRight; };
    // Joins the two display lines with a bar, so that one call is one entry and a test can split
    // it again.
    h.pole = [this](const QString& a, const QString& b) { poles << a + QStringLiteral("|") + b; };
    // Makes a name from the code, so these tests need no goods rows.
    h.goodsName = [](const QString& code) { return QStringLiteral("品") + code.trimmed(); };
    keys_ = std::make_unique<LineKeys>(*bill_, h);
  }
  void TearDown() override {
    // The keys were built on *bill_, so they go before the base fixture takes down the bill.
    keys_.reset();
    BillFixture::TearDown();
  }

  // Lines as the cashier adds them (quantity 1, numbered 1, 2, 3 ..).
  void addLines(std::initializer_list<Line> lines) {
    for (const Line& l : lines) {
      // appendLine gives the 0-based row, hence line_no is row + 1.
      const int row = bill_->appendLine();
      items_->setValue(QStringLiteral("goodno"), QString::fromUtf8(l.goodno));
      items_->setValue(QStringLiteral("tradeqty"), Decimal(1));
      items_->setValue(QStringLiteral("saleprice"), num(l.price));
      // Keeps the price at which the line was added. Gift and treat set saleprice to 0 and must
      // leave this one.
      items_->setValue(QStringLiteral("saleprice2"), num(l.price));
      items_->setValue(QStringLiteral("okind"), QString::fromUtf8(l.okind));
      items_->setValue(QStringLiteral("line_no"), Decimal(row + 1));
      // The bill is told after the fields are filled in, and the totals are worked out once after
      // the last line.
      bill_->lineEdited(row);
    }
    bill_->billtotals();
  }
  // goodno:line_no of every line, in order.
  QString linesText() {
    QStringList out;
    // Walking the lines moves the cursor, and the current line is part of what the tests check, so
    // its place is put back. A negative position is restored as past the end, which stands for no
    // current line.
    const int keep = items_->position();
    for (bool ok = items_->first(); ok; ok = items_->next())
      out << items_->text(QStringLiteral("goodno")).trimmed() + QStringLiteral(":") +
                 items_->num(QStringLiteral("line_no")).toString();
    items_->go(keep < 0 ? items_->count() : keep);
    return out.join(QStringLiteral(","));
  }
  // Gives an empty string when there is no current line, the same as for an empty field.
  QString current(const char* field) {
    return items_->eof() ? QString() : items_->text(QLatin1String(field)).trimmed();
  }

  bool priceRight = true;
  QStringList poles;
  std::unique_ptr<LineKeys> keys_;
};

TEST_P(LineKeysTest, DeleteRenumbersAndMakesThePreviousLineCurrent) {
  frame::setting::put(frame::setting::poledisp, '1');
  // After a delete the line before becomes current; for row 0 there is none, so the new first line
  // does. Deleting row 2 of A to E leaves A, B, D, E numbered 1 to 4, with B current.
  struct Case {
    int row;  // 0-based row deleted
    const char* left;
    const char* currentGoods;
  } cases[] = {
      {2, "A:1,B:2,D:3,E:4", "B"},  // line 3 of 5: line 2 current
      {0, "B:1,C:2,D:3,E:4", "B"},  // the first: the new first line current
      {4, "A:1,B:2,C:3,D:4", "D"},
  };
  for (const Case& c : cases) {
    // Drops the lines of the previous case, then tells the bill that its lines were changed
    // underneath it.
    items_->revertAll();
    bill_->linesReplaced();
    poles.clear();
    addLines({{"A", "10"}, {"B", "20"}, {"C", "30"}, {"D", "40"}, {"E", "50"}});
    bill_->setCurrentRow(c.row);
    EXPECT_EQ(keys_->deleteLine(), LineKeys::Deleted::Line);
    EXPECT_EQ(linesText(), QString::fromLatin1(c.left)) << c.row;
    EXPECT_EQ(current("goodno"), QString::fromLatin1(c.currentGoods)) << c.row;
    EXPECT_EQ(bill_->totals().lines, 4);
    // The pole shows the current line and the bill total.
    ASSERT_EQ(poles.size(), 1);
    const QString total = bill_->totals().total.toString(0);
    // The name is padded by Big5 width, in which a Chinese character takes two columns: 品B is 3
    // wide and gets 13 spaces to reach 16. The quantity 1 follows.
    EXPECT_TRUE(poles[0].startsWith(text::big5Pad(QStringLiteral("品") + QString::fromLatin1(c.currentGoods), 16) +
                                    QStringLiteral("X    1 ")))
        << poles[0].toStdString();
    EXPECT_TRUE(poles[0].endsWith(QStringLiteral(" ") + total)) << poles[0].toStdString();
    // The second display line is measured by the same width and must fill 30 columns.
    EXPECT_EQ(text::big5Width(poles[0].section(QLatin1Char('|'), 1)), 30);
  }
  // The last case took E: 150 - 50.
  EXPECT_EQ(bill_->totals().amount.toString(0), QStringLiteral("100"));
}

TEST_P(LineKeysTest, DeletingAComboLineKeepsItsSideLines) {
  // A combo with two side lines of kind 附 at price 0. Deleting the combo is no cascade: both side
  // lines stay, move up to 1 and 2, and the first of them becomes current.
  addLines({{"C1", "100"}, {"S1", "0", "附"}, {"S2", "0", "附"}});
  bill_->setCurrentRow(0);
  EXPECT_EQ(keys_->deleteLine(), LineKeys::Deleted::Line);
  EXPECT_EQ(linesText(), QStringLiteral("S1:1,S2:2"));
  EXPECT_EQ(current("okind"), QStringLiteral("附"));
  EXPECT_TRUE(poles.isEmpty());  // no pole display configured
}

TEST_P(LineKeysTest, DeletingTheLastLineStartsOverAsDuplicate) {
  frame::setting::put(frame::setting::poledisp, '1');
  // A new bill has had no line: refused.
  EXPECT_EQ(keys_->deleteLine(), LineKeys::Deleted::Refused);
  // One line, so the next delete empties the bill. That gives Emptied instead of Line and resets
  // tax kind, totals and pole.
  addLines({{"A", "100"}});
  EXPECT_EQ(bill_->totals().amount.toString(0), QStringLiteral("100"));
  EXPECT_EQ(keys_->deleteLine(), LineKeys::Deleted::Emptied);
  EXPECT_EQ(bill_->lineCount(), 0);
  EXPECT_EQ(bill_->taxKind(), QString::fromUtf8(kDuplicate));
  EXPECT_EQ(bill_->totals().lines, 0);
  EXPECT_EQ(bill_->totals().total.toString(0), QStringLiteral("0"));
  const QString blank(30, QLatin1Char(' '));
  // Exactly one entry: the refused delete before wrote nothing to the pole, and emptying the bill
  // blanks both lines of it.
  EXPECT_EQ(poles, QStringList{blank + QStringLiteral("|") + blank});
  // Once the bill had lines, deleting on an empty bill repeats the empty state, no message.
  EXPECT_EQ(keys_->deleteLine(), LineKeys::Deleted::Emptied);
  // The rules report a refusal by their return value and show no message themselves.
  EXPECT_TRUE(shown.isEmpty()) << shown.join(u'|').toStdString();
  // The refusal is the screen's message: its key on a new bill.
  OrderingScreen* s = openScreen();
  ASSERT_TRUE(s);
  press(s, QStringLiteral("刪除明細"));
  EXPECT_EQ(shown, QStringList{QStringLiteral("未輸入明細")});
}

TEST_P(LineKeysTest, ARecalledBillsLinesCanBeDeleted) {
  // A recall fills the lines without adding them one by one.
  for (int i = 1; i <= 2; ++i) {
    // Goes straight to the cursor and not through appendLine, so the bill learns of these lines
    // from linesReplaced alone.
    items_->append();
    items_->setValue(QStringLiteral("goodno"), QStringLiteral("R%1").arg(i));
    items_->setValue(QStringLiteral("tradeqty"), Decimal(1));
    items_->setValue(QStringLiteral("saleprice"), Decimal(10));
    items_->setValue(QStringLiteral("line_no"), Decimal(i));
  }
  // With lines present, this also marks the bill as having had some. Without that the delete after
  // the last one would count as a new bill's. The same call on an empty bill, further down, clears
  // the mark.
  bill_->linesReplaced();
  bill_->setCurrentRow(1);
  EXPECT_EQ(keys_->deleteLine(), LineKeys::Deleted::Line);
  // The first delete made row 0 current, so the second needs no new position.
  EXPECT_EQ(keys_->deleteLine(), LineKeys::Deleted::Emptied);
  EXPECT_TRUE(shown.isEmpty());
  // A new bill again has had none.
  bill_->linesReplaced();
  EXPECT_EQ(keys_->deleteLine(), LineKeys::Deleted::Refused);
}

TEST_P(LineKeysTest, GiftAndTreatGiveTheCurrentLineAway) {
  struct Case {
    Line line;
    bool gift;
  } cases[] = {
      {{"A", "100"}, true},
      {{"B", "45", "折5"}, true},  // the allowance text goes
      {{"C", "0", "附"}, false},
      {{"D", "80", "贈品"}, false},  // a later kind replaces an earlier one
  };
  for (const Case& c : cases) {
    items_->revertAll();
    bill_->linesReplaced();
    // X stays at 10 beside the line under test, so a total of 10 shows that the given line no
    // longer counts. addLines leaves the last line current, which is the one the key acts on.
    addLines({{"X", "10"}, c.line});
    items_->setValue(QStringLiteral("rem"), QStringLiteral("少冰"));
    // A rate below 100 shows that giving the line away doesn't reset it.
    items_->setValue(QStringLiteral("discrate"), Decimal(90));
    ASSERT_TRUE(c.gift ? keys_->gift() : keys_->treat()) << c.line.goodno;
    EXPECT_EQ(current("goodno"), QString::fromUtf8(c.line.goodno));
    EXPECT_EQ(current("okind"), QString::fromUtf8(c.gift ? "贈品" : "招待"));
    EXPECT_EQ(items_->num(QStringLiteral("saleprice")).toString(0), QStringLiteral("0"));
    // Quantity, flavour, the price when added and the rate stay.
    EXPECT_EQ(items_->num(QStringLiteral("saleprice2")), num(c.line.price));
    EXPECT_EQ(current("rem"), QStringLiteral("少冰"));
    EXPECT_EQ(items_->num(QStringLiteral("discrate")).toString(0), QStringLiteral("90"));
    EXPECT_EQ(bill_->totals().amount.toString(0), QStringLiteral("10"));
  }
  EXPECT_TRUE(poles.isEmpty());
}

TEST_P(LineKeysTest, KeysThatRepriceAreRefusedWithoutThePriceRight) {
  addLines({{"A", "100"}, {"B", "50"}});
  // No current line: the first becomes current, nothing else changes.
  items_->go(items_->count());
  EXPECT_FALSE(keys_->gift());
  // The refused key still moved the cursor to the first line, and a second press would act on that
  // line.
  EXPECT_EQ(bill_->currentRow(), 0);
  EXPECT_EQ(current("okind"), QString());

  priceRight = false;
  EXPECT_FALSE(keys_->treat());
  // The refusal comes before any change: the price of the current line A is still 100.
  EXPECT_EQ(items_->num(QStringLiteral("saleprice")).toString(0), QStringLiteral("100"));
  // Three modes change prices and need the right; changing the customer doesn't.
  struct Case {
    const char* mode;
    bool reprices;
  } modes[] = {{"輸入折扣%", true}, {"單品折扣%", true}, {"折讓", true}, {"客戶修改", false}};
  for (const Case& m : modes) {
    const QString mode = QString::fromUtf8(m.mode);
    // Whether a mode reprices is fixed by the mode alone. modeKey adds the right, so without it
    // the answer is the exact opposite of repricingMode, and with it 折讓 passes.
    EXPECT_EQ(LineKeys::repricingMode(mode), m.reprices) << m.mode;
    EXPECT_EQ(keys_->modeKey(mode), !m.reprices) << m.mode;
  }
  priceRight = true;
  EXPECT_TRUE(keys_->modeKey(QString::fromUtf8("折讓")));
  // Discounts and allowances leave gift and treat lines at 0.
  for (const char* k : {"贈品", "招待"}) EXPECT_FALSE(LineKeys::repriceable(QString::fromUtf8(k))) << k;
  for (const char* k : {"", "附", "折5"}) EXPECT_TRUE(LineKeys::repriceable(QString::fromUtf8(k))) << k;
}

TEST_P(LineKeysTest, FlavourPadAnswerGoesIntoTheLine) {
  addLines({{"A", "100"}, {"B", "50"}});
  bill_->setCurrentRow(0);
  QString handedRem;
  Decimal handedPrice;
  // Thirty characters of two Big5 bytes are longer than the line takes. The text is expected back
  // as its first 20 characters, which is 40 bytes.
  const QString longText = QString(30, QChar(0x8FA3));  // 60 bytes of 辣
  std::optional<LineKeys::Flavour> answer = LineKeys::Flavour{longText, QStringLiteral("加蛋"), Decimal(120)};
  // Captures by reference, so resetting answer later turns the same pad into one that was
  // cancelled.
  auto pad = [&](const QString& rem, const Decimal& price) {
    handedRem = rem;
    handedPrice = price;
    return answer;
  };
  items_->setValue(QStringLiteral("rem"), QStringLiteral("去冰"));
  ASSERT_TRUE(keys_->flavour(pad));
  // The pad is handed what the line holds at that moment, its flavour and price, before the answer
  // replaces them.
  EXPECT_EQ(handedRem.trimmed(), QStringLiteral("去冰"));
  EXPECT_EQ(handedPrice.toString(0), QStringLiteral("100"));
  EXPECT_EQ(current("rem"), QString(20, QChar(0x8FA3)));
  EXPECT_EQ(items_->num(QStringLiteral("saleprice")).toString(0), QStringLiteral("120"));
  // The line's new price 120 and the untouched 50 of line B make 170, so the totals were worked
  // out again.
  EXPECT_EQ(bill_->totals().amount.toString(0), QStringLiteral("170"));
  // Cancelled: nothing changes; no current line: the pad does not open.
  answer.reset();
  EXPECT_FALSE(keys_->flavour(pad));
  EXPECT_EQ(bill_->totals().amount.toString(0), QStringLiteral("170"));
  items_->go(items_->count());
  // Emptied because the earlier calls filled it; it must still be empty when the pad isn't opened.
  handedRem.clear();
  EXPECT_FALSE(keys_->flavour(pad));
  EXPECT_TRUE(handedRem.isEmpty());
}

// The keys on the screen.
using LineKeysScreenTest = PosFixture;

TEST_P(LineKeysScreenTest, EveryKeyIsThereByItsCaption) {
  QVariant handed;
  // Stands in for the real window and notes the value it is given. It writes to a local by
  // reference, so it is unregistered at the end of the test.
  forms::registerPicker(QStringLiteral("recpseqset"), [&](const forms::PickRequest& r) {
    handed = r.value;
    return QVariant();
  });
  OrderingScreen* s = openScreen();
  ASSERT_TRUE(s);
  for (const char* c : {"刪除明細", "整單取消", "客戶修改", "用餐方式", "用餐編號", "點數精靈", "錢櫃", "贈品", "折讓",
                        "招待", "單品折扣%", "包裝價目", "客戶資料", "口味", "輸入折扣%", "發票購買序號", "客戶查詢"}) {
    auto* b = named<QPushButton>(s, QString::fromUtf8(c));
    ASSERT_TRUE(b) << c;
    // A key that took the focus would pull it away from the input box or the grid at each press.
    EXPECT_EQ(b->focusPolicy(), Qt::NoFocus) << c;
  }
  // The meal-number and points windows are registered with the screen.
  EXPECT_TRUE(named<QPushButton>(s, QStringLiteral("用餐編號"))->isEnabled());
  EXPECT_TRUE(named<QPushButton>(s, QStringLiteral("點數精靈"))->isEnabled());
  // The invoice-purchase window gets the bill's machine number.
  s->bill().setField(QStringLiteral("machno"), QStringLiteral("M02"));
  press(s, QStringLiteral("發票購買序號"));
  EXPECT_EQ(handed.toString().trimmed(), QStringLiteral("M02"));
  // The drawer key opens once a part provides the drawer.
  const SpyDevices& devices = spyOn<SpyDevices>(s->parts().devices);
  // A key's enabled state is worked out for a new bill, so the spy drawer has to be in place
  // before this call.
  s->newBill();
  press(s, QStringLiteral("錢櫃"));
  EXPECT_EQ(devices.drawers, 1);
  // Delete on a bill that never had a line.
  press(s, QStringLiteral("刪除明細"));
  // The single message also shows that none of the keys pressed before it complained.
  EXPECT_EQ(shown, QStringList{QStringLiteral("未輸入明細")});
  forms::unregisterPicker(QStringLiteral("recpseqset"));
}

// The real invoice-purchase window from its key: titled, whole inside the small screen.
TEST_P(LineKeysScreenTest, TheInvoicePurchaseWindowHasItsTitle) {
  OrderingScreen* s = openScreen();
  ASSERT_TRUE(s);
  QString title;
  bool titled = false;
  // Registered before the press, because the window is modal and its checks have to run while it
  // is open. The last step uses its own quit button to close it.
  onModals({{QStringLiteral("recpseqset"), [&](QWidget* m) {
               title = m->windowTitle();
               // The title bar needs both: the hint set and no frameless flag.
               titled = m->windowFlags().testFlag(Qt::WindowTitleHint) &&
                        !m->windowFlags().testFlag(Qt::FramelessWindowHint);
               sp::test::expectFitsSmallScreen(m, QStringLiteral("recpseqset"));
               later(m->findChild<QAbstractButton*>(QStringLiteral("cmdquit")));
             }}});
  press(s, QStringLiteral("發票購買序號"));
  // Lets the event loop run until the steps are used up, for about 3 seconds at most (300 x 10
  // ms). The title is read inside the steps, so it is checked after this.
  for (int i = 0; i < 300 && stepsLeft() > 0; ++i) QTest::qWait(10);
  EXPECT_EQ(title, QStringLiteral("發票購買序號參數設定"));
  EXPECT_TRUE(titled);
}

TEST_P(LineKeysScreenTest, ModeKeysKeepTheTypedTextAndNeedThePriceRight) {
  OrderingScreen* s = openScreen();
  ASSERT_TRUE(s);
  // Text typed before the mode key is the value for that mode, so switching must not clear it.
  s->setInputText(QStringLiteral("90"));
  press(s, QStringLiteral("輸入折扣%"));
  EXPECT_EQ(s->entryMode(), QStringLiteral("輸入折扣%"));
  EXPECT_EQ(s->inputText(), QStringLiteral("90"));
  // Back to the adding mode, so that a refused key below which changed the mode would show.
  s->setEntryMode(QString::fromUtf8(kModeAdd));

  // With login switched on and the price mark at 0 the user lacks the price right.
  frame::setting::put(frame::setting::loginmode, '1');
  frame::globals().xnpricemark = 0;
  // Covers the three mode keys and the two that give a line away. Each press must show one
  // message, five in all, and leave the mode alone.
  for (const char* c : {"折讓", "單品折扣%", "輸入折扣%", "贈品", "招待"}) press(s, QString::fromUtf8(c));
  EXPECT_EQ(shown.size(), 5);
  EXPECT_EQ(shown.value(0), QStringLiteral("無修改權限,請洽系統管理員!"));
  EXPECT_EQ(s->entryMode(), QStringLiteral("新增項目"));
  // The customer change needs no price right.
  press(s, QStringLiteral("客戶修改"));
  EXPECT_EQ(s->entryMode(), QStringLiteral("客戶修改"));
  // Still five: the allowed key added no message.
  EXPECT_EQ(shown.size(), 5);
}

TEST_P(LineKeysScreenTest, ClearOrderDropsTheBillAndForgetsTheHeldOrder) {
  // A held order on desk A1. The screen is tied to it below through pttemp, which holds the same
  // number.
  add("toutp", {{"tradeno", QStringLiteral("H000000001")}, {"deskno", QStringLiteral("A1")}});
  OrderingScreen* s = openScreen();
  ASSERT_TRUE(s);
  OrderBill& b = s->bill();
  const int row = b.appendLine();
  s->lines().setValue(QStringLiteral("goodno"), QStringLiteral("A"));
  s->lines().setValue(QStringLiteral("tradeqty"), Decimal(2));
  s->lines().setValue(QStringLiteral("saleprice"), Decimal(30));
  b.lineEdited(row);
  b.billtotals();
  s->setProp(QStringLiteral("pttemp"), QStringLiteral("H000000001"));
  // Leaves the adding mode on purpose, so the clear key has a mode to reset.
  s->setEntryMode(QStringLiteral("折讓"));
  press(s, QStringLiteral("整單取消"));
  EXPECT_EQ(b.lineCount(), 0);
  EXPECT_EQ(s->grid()->model()->rowCount(), 0);
  // The screen forgets the number of the held order, while the row in toutp is checked to be still
  // there.
  EXPECT_TRUE(s->prop(QStringLiteral("pttemp")).toString().trimmed().isEmpty());
  EXPECT_EQ(s->entryMode(), QStringLiteral("新增項目"));
  EXPECT_EQ(s->boxText(QStringLiteral("Stextbox8")), QStringLiteral("0"));
  EXPECT_TRUE(shown.isEmpty());  // no question asked
  // The held order stays on its desk.
  auto held = rows("toutp");
  EXPECT_EQ(held->count(), 1);
  // The cleared line was never saved, so no opitem row may appear.
  EXPECT_EQ(rows("opitem")->count(), 0);
}

TEST_P(LineKeysScreenTest, DeleteAndPackageKeysShowTheCurrentLine) {
  add("goods", {{"goodno", QStringLiteral("B")}, {"goodname", QStringLiteral("綠茶")}});
  add("goods", {{"goodno", QStringLiteral("P")}, {"goodname", QStringLiteral("大杯綠茶")}});
  OrderingScreen* s = openScreen();
  ASSERT_TRUE(s);
  // The pad puts other goods on the line; the boxes show them.
  spyOn<SpyPads>(s->parts().pads).package = [&] {
    // Changes goods and price but not the quantity, as a change of package does. Returning true
    // tells the key that a choice was made.
    s->lines().setValue(QStringLiteral("goodno"), QStringLiteral("P"));
    s->lines().setValue(QStringLiteral("saleprice"), Decimal(45));
    return true;
  };
  s->newBill();  // the key is enabled once its part is there
  OrderBill& b = s->bill();
  const int row = b.appendLine();
  s->lines().setValue(QStringLiteral("goodno"), QStringLiteral("B"));
  s->lines().setValue(QStringLiteral("tradeqty"), Decimal(2));
  s->lines().setValue(QStringLiteral("saleprice"), Decimal(35));
  s->lines().setValue(QStringLiteral("line_no"), Decimal(1));
  b.lineEdited(row);
  b.billtotals();
  // The quantity panel reloads the changed line.
  const SpyQuantityPanel& panel = spyOn<SpyQuantityPanel>(s->parts().quantityPanel);
  // The spies for the pad and the panel are both in place by now, so this press runs the whole
  // path: pad, line, boxes, grid and panel.
  press(s, QStringLiteral("包裝價目"));
  EXPECT_EQ(panel.reloaded, 1);
  EXPECT_EQ(s->boxText(QStringLiteral("Stextbox1")), QStringLiteral("大杯綠茶"));
  // The new price with the old quantity: 2 x 45 = 90, where the line stood at 2 x 35 = 70 before.
  EXPECT_EQ(s->boxText(QStringLiteral("Getkey6")), QStringLiteral("90"));
  EXPECT_TRUE(s->grid()->model()->index(0, 1).data().toString().contains(QStringLiteral("大杯綠茶")));
  // The bill's one line goes, so this is the emptied case: name blank, figures 0 and the tax kind
  // back to 二聯, with no message.
  press(s, QStringLiteral("刪除明細"));
  EXPECT_EQ(s->boxText(QStringLiteral("Stextbox2")), QStringLiteral("0"));
  EXPECT_EQ(s->boxText(QStringLiteral("Stextbox1")), QString());
  EXPECT_EQ(b.taxKind(), QStringLiteral("二聯"));
  EXPECT_EQ(s->boxText(QStringLiteral("Stextbox3")), QStringLiteral("0"));
  EXPECT_TRUE(shown.isEmpty());
  // The customer master opens with its own rights pair.
  press(s, QStringLiteral("客戶資料"));
  EXPECT_TRUE(frame::ScreenRegistry::instance().isOpen(QStringLiteral("ctm")));
}

// Runs the tests once per database backend. Both suites need their own line, as an uninstantiated
// TEST_P suite doesn't run.
INSTANTIATE_TEST_SUITE_P(Backends, LineKeysTest, ::testing::ValuesIn(sp::test::backends()), backendParamName);
INSTANTIATE_TEST_SUITE_P(Backends, LineKeysScreenTest, ::testing::ValuesIn(sp::test::backends()), backendParamName);

}  // namespace sp::pos::test
