// The catalogue tabs and tiles, the paging keys and the checkout keys of the ordering screen.
#include "pos_fixture.h"

#include <QLabel>
#include <QTableView>
#include <map>
#include <set>

#include "forms/framework/inputs/goodstile.h"
#include "forms/framework/screens/recordbar.h"
#include "masters/catalogue/posgsetscreen.h"
#include "platform/devices/ptypair.h"
#include "platform/text/big5.h"
#include "pos/rules/cataloguepager.h"
#include "pos/rules/checkout.h"

namespace sp::pos::test {

namespace {

using masters::CatalogPage;

// All pages share one sort key, so their order falls to the codes. The two-digit padding keeps
// text order equal to number order (P09 before P10), and the blanks around each name let a test
// see that the pager trims them.
QList<CatalogPage> pagesOf(int n) {
  QList<CatalogPage> out;
  for (int i = 1; i <= n; ++i) {
    CatalogPage p;
    p.thno = QStringLiteral("P%1").arg(i, 2, 10, QLatin1Char('0'));
    p.thname = QStringLiteral(" 頁%1 ").arg(i);
    p.tindex = QStringLiteral("0001");
    out << p;
  }
  return out;
}

// The page numbers on the tabs ("1,2,3" for P01..P03), blank tabs left out.
QString tabs(const CataloguePager& pager) {
  QStringList s;
  // Skipping blank slots means the result gives the filled tabs in order but not which tab each
  // one stands on.
  for (const auto& slot : pager.tabSlots())
    if (slot.filled) s << QString::number(slot.thno.mid(1).toInt());
  return s.join(QLatin1Char(','));
}

}  // namespace

TEST(CataloguePager, PagesFiveAtATimeByPosition) {
  const QString last = QString::fromUtf8(CataloguePager::kLastPage);
  const QString front = QString::fromUtf8(CataloguePager::kFirstPage);
  using K = CataloguePager::Outcome (CataloguePager::*)(const QList<CatalogPage>&);
  // Pointers to the pager's four key methods let a table row name the key it presses.
  const K F = &CataloguePager::first, P = &CataloguePager::previous, N = &CataloguePager::next,
          L = &CataloguePager::last;
  struct Step {
    K key;
    const char* tabs;
    bool shown;
    QString message;
  };
  // Blocks start at positions 1, 6 and 11, so the last-page key on 12 pages shows 11 and 12, not
  // the final five. At the end, next reports shown as false with a message; at the front, previous
  // reports true with one. With no pages, next stays silent while previous still gives its
  // message.
  struct Case {
    int pages;
    QList<Step> steps;
  } cases[] = {
      {12,
       {{F, "1,2,3,4,5", true, {}},
        {N, "6,7,8,9,10", true, {}},
        {N, "11,12", true, {}},
        {N, "11,12", false, last},
        {P, "6,7,8,9,10", true, {}},
        {P, "1,2,3,4,5", true, {}},
        {P, "1,2,3,4,5", true, front},
        {L, "11,12", true, {}}}},
      {10, {{F, "1,2,3,4,5", true, {}}, {L, "6,7,8,9,10", true, {}}, {N, "6,7,8,9,10", false, last}}},
      {3, {{F, "1,2,3", true, {}}, {N, "1,2,3", false, last}, {P, "1,2,3", true, front}, {L, "1,2,3", true, {}}}},
      {0, {{F, "", true, {}}, {L, "", true, {}}, {N, "", false, {}}, {P, "", true, front}}},
  };
  for (const Case& c : cases) {
    const QList<CatalogPage> pages = pagesOf(c.pages);
    // One pager serves all steps of a case, because each key acts from the block the step before
    // left on the tabs.
    CataloguePager pager;
    int i = 0;
    for (const Step& s : c.steps) {
      // The outer parentheses are needed: a call binds tighter than .*, while s.key is already
      // taken first.
      const auto o = (pager.*s.key)(pages);
      EXPECT_EQ(tabs(pager), QString::fromLatin1(s.tabs)) << c.pages << " pages, step " << i;
      EXPECT_EQ(o.shown, s.shown) << c.pages << " pages, step " << i;
      EXPECT_EQ(o.message, s.message) << c.pages << " pages, step " << i;
      ++i;
    }
  }
}

TEST(CataloguePager, KeepsEachSlotsSortKey) {
  // Sort keys are text: "10" comes before "9"; equal keys follow the codes.
  QList<CatalogPage> pages = pagesOf(12);
  pages[0].tindex = QStringLiteral("9");
  pages[1].tindex = QStringLiteral("10");
  // The pager is handed a list already in order. Here ten pages with key 0001 come first (P03 to
  // P12), then P02 with "10", then P01 with "9", which gives the blocks 3-7, 8-12 and 2,1.
  std::stable_sort(pages.begin(), pages.end(), masters::catalogPageBefore);
  CataloguePager pager;
  pager.first(pages);
  EXPECT_EQ(tabs(pager), QStringLiteral("3,4,5,6,7"));  // 0001 < 10 < 9
  // Slots count from 1, so this is the first tab, and the name has lost the blanks pagesOf put
  // around it.
  EXPECT_EQ(pager.slot(1).thname, QStringLiteral("頁3"));
  pager.next(pages);
  EXPECT_EQ(tabs(pager), QStringLiteral("8,9,10,11,12"));
  pager.next(pages);
  EXPECT_EQ(tabs(pager), QStringLiteral("2,1"));

  // Page 10 deleted elsewhere while 6-10 is shown: next goes on after where it stood.
  QList<CatalogPage> twelve = pagesOf(12);
  pager.first(twelve);
  pager.next(twelve);
  // Index 9 is P10. P11 moves up into its place, so a pager that merely went on at index 10 would
  // start with P12 and skip P11. Going by the sort key of the last slot shown finds P11.
  twelve.removeAt(9);
  pager.next(twelve);
  EXPECT_EQ(tabs(pager), QStringLiteral("11,12"));
  // Page 6 re-sorted to the end meanwhile: previous still shows the five before its old place.
  QList<CatalogPage> resorted = pagesOf(12);
  pager.first(resorted);
  pager.next(resorted);
  // Index 5 is P06, the first page on the tabs. Looked up anew it would stand last, and the five
  // before it would be 8 to 12. The key kept from when it was shown still leads back to 1 to 5.
  resorted[5].tindex = QStringLiteral("9999");
  std::stable_sort(resorted.begin(), resorted.end(), masters::catalogPageBefore);
  pager.previous(resorted);
  EXPECT_EQ(tabs(pager), QStringLiteral("1,2,3,4,5"));
}

using CatalogueScreenTest = PosFixture;

TEST_P(CatalogueScreenTest, TabsFillTheTilesAndThePagingKeysMoveThem) {
  const auto price = [](const char* p) { return QVariant::fromValue(db::Decimal::fromString(QString::fromLatin1(p))); };
  add("goods", {{"goodno", QStringLiteral("A001")}, {"goodname", QStringLiteral("紅茶")}, {"listprice", price("30")}});
  add("goods", {{"goodno", QStringLiteral("A002")}, {"goodname", QStringLiteral("綠茶")}, {"listprice", price("35")}});
  add("goods", {{"goodno", QStringLiteral("Z000")}, {"goodname", QStringLiteral("免費水")}});
  // Seven pages make one full block and a second one of two, which leaves tabs 3 to 5 blank there.
  // P1 sorts first by its key 01; the others share 02 and follow by code.
  for (int i = 1; i <= 7; ++i) {
    const QString no = QStringLiteral("P%1").arg(i);
    if (i == 1)
      add("posgset", {{"thno", no},
                      {"thname", QStringLiteral("  飲料 ")},
                      {"tindex", QStringLiteral("01")},
                      {"goodno1", QStringLiteral("A002")},
                      {"goodno2", QStringLiteral("Z000")},
                      {"goodno4", QStringLiteral("NOPE")}});
    else
      add("posgset", {{"thno", no},
                      {"thname", QStringLiteral("頁%1").arg(i)},
                      {"tindex", QStringLiteral("02")},
                      {"goodno1", QStringLiteral("A001")}});
  }
  // The setting is stored before the screen opens, so the first tiles are already drawn under it.
  frame::setting::put(frame::setting::btnprice, '1');
  OrderingScreen* s = openScreen();
  ASSERT_TRUE(s);

  // Opening: the first five pages on the tabs, tab 1 open.
  EXPECT_EQ(s->tab(1)->text(), QStringLiteral("飲料"));
  EXPECT_EQ(s->tab(5)->text(), QStringLiteral("頁5"));
  EXPECT_EQ(s->prop(QStringLiteral("pthno1")).toString().trimmed(), QStringLiteral("P1"));
  EXPECT_EQ(s->tile(1)->goodNo.trimmed(), QStringLiteral("A002"));
  EXPECT_EQ(s->tile(1)->goodName, QStringLiteral("綠茶"));
  EXPECT_TRUE(s->tile(1)->face().price);
  EXPECT_FALSE(s->tile(1)->face().picture);
  EXPECT_EQ(s->tile(2)->goodName, QStringLiteral("免費水"));
  EXPECT_FALSE(s->tile(2)->face().price);  // priced 0: no price
  EXPECT_TRUE(s->tile(3)->goodNo.trimmed().isEmpty());
  EXPECT_EQ(s->tile(4)->goodNo.trimmed(), QStringLiteral("NOPE"));  // not in goods: the code stays
  EXPECT_TRUE(s->tile(4)->goodName.isEmpty());

  press(s, QStringLiteral("下一頁"));
  EXPECT_EQ(s->tab(1)->text(), QStringLiteral("頁6"));
  EXPECT_EQ(s->tab(3)->text(), QString());
  EXPECT_EQ(s->tile(1)->goodName, QStringLiteral("紅茶"));
  // Tile 2 held Z000 on the first page. P6 fills only goodno1, so tiles left over from the page
  // before have to be blanked.
  EXPECT_TRUE(s->tile(2)->goodNo.trimmed().isEmpty());
  press(s, QStringLiteral("下一頁"));
  EXPECT_EQ(shown, QStringList{QStringLiteral("已為最後一頁")});
  // A blank tab changes nothing (it stands disabled, unnamed); a page deleted elsewhere neither.
  EXPECT_FALSE(s->tab(3)->isEnabled());
  EXPECT_TRUE(s->tab(3)->accessibleName().isEmpty());
  // The click is sent straight to the disabled tab, and the tiles must still show page P6.
  QTest::mouseClick(s->tab(3), Qt::LeftButton);
  EXPECT_EQ(s->tile(1)->goodName, QStringLiteral("紅茶"));
  press(s, QStringLiteral("第一頁"));
  EXPECT_EQ(s->tile(1)->goodName, QStringLiteral("綠茶"));
  {  // another workstation deletes page P2
    QString err;
    // The deletion runs on other() and not through the screen, whose second tab therefore goes on
    // showing 頁2 until the pages are read again.
    auto p2 = db::Cursor::openByKey(other(), QStringLiteral("posgset"), QStringLiteral("thno"), QStringLiteral("P2"),
                                    &err, db::Buffering::Table);
    ASSERT_TRUE(p2 && p2->first()) << err.toStdString();
    ASSERT_TRUE(p2->remove());
    ASSERT_TRUE(p2->save(false, &err)) << err.toStdString();
  }
  // Each tab is named by its page.
  for (int n = 1; n <= 5; ++n) EXPECT_EQ(s->tab(n)->accessibleName(), s->tab(n)->text().trimmed()) << n;
  // The tab is still named but its page is gone. The tiles stay on P1 with 綠茶; P2 would have put
  // 紅茶 on tile 1. Opening 頁3 next shows that the screen carries on working.
  press(s, QStringLiteral("頁2"));
  EXPECT_EQ(s->tile(1)->goodName, QStringLiteral("綠茶"));
  press(s, QStringLiteral("頁3"));
  EXPECT_EQ(s->tile(1)->goodName, QStringLiteral("紅茶"));
  EXPECT_EQ(s->bill().lineCount(), 0);  // opening a tab never changes the bill
}

namespace {

// Where the cashier sees a tile: its row and column among the tiles' distinct places, from 1.
std::pair<int, int> placeOf(OrderingScreen* s, int n) {
  // The sets sort the coordinates and drop repeats, so 30 aligned tiles come down to 6 heights and
  // 5 left edges. A tile one pixel off adds a value and fails the size checks below.
  std::set<int> ys, xs;
  for (int i = 1; i <= masters::kCatalogSlots; ++i) {
    ys.insert(s->tile(i)->y());
    xs.insert(s->tile(i)->x());
  }
  EXPECT_EQ(ys.size(), size_t(masters::kCatalogRows));
  EXPECT_EQ(xs.size(), size_t(masters::kCatalogColumns));
  // The place is the coordinate's rank in the sorted set, not a pixel figure, so the check holds
  // for tiles of different size or spacing.
  const auto index = [](const std::set<int>& v, int at) { return int(std::distance(v.begin(), v.find(at))) + 1; };
  return {index(ys, s->tile(n)->y()), index(xs, s->tile(n)->x())};
}

}  // namespace

// The store sets a page on the catalogue setup screen; the cashier finds its goods on the tile of
// the same row and column, touches it and reads the line back.
TEST_P(CatalogueScreenTest, ASlotSetUpIsTheTileAtTheSameRowAndColumn) {
  addGoods(QStringLiteral("G1"), QStringLiteral("招牌紅燒牛肉麵"), QStringLiteral("180"));
  auto* setup = qobject_cast<masters::PosgsetScreen*>(
      frame::ScreenRegistry::instance().open(QStringLiteral("posgset"), frame::MenuPair{2, 3}));
  ASSERT_TRUE(setup);
  setup->bar()->click(forms::RecordBar::New);
  // The first element spells out std::pair because the element type is deduced from it; the bare
  // braces of the second could not supply it. The Tab takes the focus out of each box, ending the
  // entry as a user would.
  for (auto [box, text] : {std::pair{setup->codeField()->box(), "P1"}, {setup->slotField(2, 1)->box(), "G1"}}) {
    box->setFocus();
    QTest::keyClicks(box, QString::fromLatin1(text));
    QTest::keyClick(box, Qt::Key_Tab);
  }
  // The answer is set before the click, so that it is in place for a question raised during the
  // save.
  answers = {frame::kMsgNo};
  setup->bar()->click(forms::RecordBar::Save);
  ASSERT_EQ(setup->condFlag(), forms::EditState::Browse);
  setup->release();

  OrderingScreen* s = openScreen();
  ASSERT_TRUE(s);
  // Pending layout and show events have to run before the tiles' coordinates are read.
  QApplication::processEvents();
  int at = 0;
  for (int n = 1; n <= masters::kCatalogSlots; ++n)
    if (s->tile(n)->goodNo.trimmed() == QStringLiteral("G1")) at = n;
  // Row 2, column 1 with five tiles to a row is (2 - 1) x 5 + 1 = 6. A value of 0 would mean that
  // no tile carries G1.
  ASSERT_EQ(at, 6);
  EXPECT_EQ(placeOf(s, at), std::pair(2, 1));
  EXPECT_EQ(placeOf(s, 5), std::pair(1, 5));
  EXPECT_EQ(placeOf(s, 30), std::pair(6, 5));
  EXPECT_FALSE(s->catalogueHint()->isVisible());

  // Touched: the line's boxes read "項次 1  招牌紅燒牛肉 X 1", one X and it stands before the quantity.
  forms::GoodsTile* tile = s->tile(at);
  // A simulated click goes to the widget it is given, without looking for what lies on top. So the
  // child at the tile's centre is clicked, where a finger would land, and the tile itself only if
  // no child is there.
  QWidget* touch = tile->childAt(tile->rect().center());
  QTest::mouseClick(touch ? touch : tile, Qt::LeftButton, {}, touch ? touch->rect().center() : tile->rect().center());
  ASSERT_EQ(s->bill().lineCount(), 1);
  EXPECT_EQ(s->boxText(QStringLiteral("Stextbox1")), QStringLiteral("招牌紅燒牛肉"));  // 12 bytes
  EXPECT_EQ(s->boxText(QStringLiteral("Stextbox2")), QStringLiteral("1"));
  EXPECT_EQ(s->boxText(QStringLiteral("Stextbox10")), QStringLiteral("1"));
  QLineEdit* name = s->box(QStringLiteral("Stextbox1"));
  QLineEdit* lineNo = s->box(QStringLiteral("Stextbox2"));
  QLineEdit* qty = s->box(QStringLiteral("Stextbox10"));
  // Keyed by the left edge, the map yields the widgets from left to right. Two at the same x would
  // overwrite each other, and the list at the end would come out short.
  std::map<int, QString> row;  // left to right, on the boxes' line
  for (QWidget* w : {static_cast<QWidget*>(name), static_cast<QWidget*>(lineNo), static_cast<QWidget*>(qty)})
    row[w->mapTo(s, QPoint(0, 0)).x()] = w->objectName();
  for (QLabel* l : s->findChildren<QLabel*>()) {
    const QPoint p = l->mapTo(s, QPoint(0, 0));
    // A label belongs to the line if its middle is less than 8 pixels above or below the middle of
    // the name box. Both are mapped to the screen first, since a label may have another parent.
    if (l->isVisible() && std::abs(p.y() + l->height() / 2 - name->mapTo(s, QPoint(0, 0)).y() - name->height() / 2) < 8)
      row[p.x()] = l->text();
  }
  QStringList order;
  for (const auto& [x, what] : row) order << what;
  EXPECT_EQ(order, (QStringList{"項次", "Stextbox2", "Stextbox1", "X", "Stextbox10"}));
}

// Without pages the tile area says where they are set up; a scanned code still sells, and the
// line goes with the tiles while the payment panel is up and once a page is there.
TEST_P(CatalogueScreenTest, AnEmptyCatalogueSaysWhatTheCashierCanDo) {
  addGoods(QStringLiteral("G1"), QStringLiteral("紅茶"), QStringLiteral("30"));
  OrderingScreen* s = openScreen();
  ASSERT_TRUE(s);
  QLabel* hint = s->catalogueHint();
  ASSERT_TRUE(hint);
  EXPECT_TRUE(hint->isVisible());
  EXPECT_TRUE(hint->text().contains(QStringLiteral("商品目錄設定系統"))) << hint->text().toStdString();
  EXPECT_TRUE(hint->text().contains(QStringLiteral("掃描")));
  const QRect area = s->catalogueArea();
  EXPECT_TRUE(area.contains(QRect(hint->mapTo(s, QPoint(0, 0)), hint->size())));
  // G1 is in goods but on no page, so the sale cannot depend on the catalogue.
  scan(s, QStringLiteral("G1"));
  EXPECT_EQ(s->bill().lineCount(), 1);
  shot(s, "output3-empty");

  ASSERT_TRUE(s->parts().payment->installed());
  s->parts().payment->open();
  EXPECT_FALSE(hint->isVisible());
  s->parts().payment->close();
  EXPECT_TRUE(hint->isVisible());

  // A page of no goods: the line says so; a page with goods: the tiles alone.
  add("posgset", {{"thno", QStringLiteral("P1")}, {"thname", QStringLiteral("空頁")}});
  // The page was added after the screen opened, so this key has to fetch the pages again for its
  // tab to appear.
  press(s, QStringLiteral("第一頁"));
  EXPECT_TRUE(hint->isVisible());
  EXPECT_TRUE(hint->text().contains(QStringLiteral("此目錄頁尚未放入商品")));
  // The statement needs no WHERE because P1 is the only page. It changes the table behind the
  // screen's back, so tile 3 can show 紅茶 only if opening the tab reads the page anew.
  ASSERT_TRUE(db().exec(QStringLiteral("UPDATE %1 SET \"goodno3\" = 'G1'")
                            .arg(db().qualified(QStringLiteral("ST"), QStringLiteral("posgset")))));
  press(s, QStringLiteral("空頁"));
  EXPECT_FALSE(hint->isVisible());
  EXPECT_EQ(s->tile(3)->goodName, QStringLiteral("紅茶"));
}

namespace {

// Stands in for the real checkout: it records what the screen hands over and takes no payment. The
// -1 in lines tells a checkout that was never called from one called with an empty bill.
class CheckoutDouble : public Checkout {
 public:
  void checkout(Kind kind, OrderingScreen& screen, const QString& taxKind, const QString& heldKey) override {
    calls << kind;
    // The parameters hide the fields of the same name, so this-> is required here.
    this->taxKind = taxKind;
    this->heldKey = heldKey;
    // Line count and total have to be taken before newBill(), which empties the bill.
    lines = screen.bill().lineCount();
    total = screen.bill().totals().total.toString();
    screen.newBill();
  }
  QList<Kind> calls;
  QString taxKind, heldKey, total;
  int lines = -1;
};

// The values go into the line just appended, which is the current one. Only then is the line
// reported as edited and the bill totalled, so both work on the finished figures. With quantity 1,
// the amount equals the price.
void addLine(OrderingScreen* s, const char* code, const char* price) {
  const int row = s->bill().appendLine();
  s->lines().setValue(QStringLiteral("goodno"), QString::fromLatin1(code));
  s->lines().setValue(QStringLiteral("tradeqty"), QVariant::fromValue(db::Decimal::fromString(QStringLiteral("1"))));
  s->lines().setValue(QStringLiteral("saleprice"),
                      QVariant::fromValue(db::Decimal::fromString(QString::fromLatin1(price))));
  s->bill().lineEdited(row);
  s->billtotals();
}

}  // namespace

TEST_P(CatalogueScreenTest, CheckoutKeysHandTheBillToTheCheckout) {
  sp::test::PtyPair pty;
  ASSERT_TRUE(pty.ok());
  // The pseudo-terminal takes the place of serial port 4: this entry gives the port's path, and
  // pdispport below selects the port. Whatever the screen sends to the display can then be read
  // back from pty.
  frame::globals().extras.insert(QStringLiteral("_xcomport4"), frame::StoredValue::ofText(pty.path()));
  frame::setting::put(frame::setting::poledisp, '1');
  OrderingScreen* s = openScreen();
  ASSERT_TRUE(s);
  s->setProp(QStringLiteral("pdispport"), 4);
  s->setCheckout(nullptr);  // the keys wait for a checkout
  for (const char* k : {"結帳", "現金結帳", "快速結帳"}) {
    auto* b = named<QAbstractButton>(s, QString::fromUtf8(k));
    ASSERT_TRUE(b);
    EXPECT_FALSE(b->isEnabled()) << k;
  }
  // The test keeps its own shared pointer, so it can read the recorded calls after the screen has
  // taken the checkout.
  auto checkout = std::make_shared<CheckoutDouble>();
  s->setCheckout(checkout);

  // TOTAL 0: both cash keys refuse, nothing reaches the checkout.
  press(s, QStringLiteral("現金結帳"));
  press(s, QStringLiteral("快速結帳"));
  // The list constructor repeats the text twice, one message for each of the two keys.
  EXPECT_EQ(shown, QStringList(2, QStringLiteral("結帳金額為0,故不可做現金結帳")));
  EXPECT_TRUE(checkout->calls.isEmpty());

  using Kind = Checkout::Kind;
  const struct {
    const char* key;
    Kind kind;
    bool pole;
  } keys[] = {{"現金結帳", Kind::ExactCash, true}, {"快速結帳", Kind::QuickCash, true}, {"結帳", Kind::Pay, false}};
  for (const auto& k : keys) {
    // Every key needs a new line, because the double starts an empty bill at each checkout.
    addLine(s, "A001", "100");
    s->setBoxText(QStringLiteral("Getkey11"), QStringLiteral("三聯"));
    // addLine totalled the bill under the earlier tax kind. Totalled again under 三聯, 100 gains 5%
    // and becomes the 105 expected below.
    s->billtotals();
    s->setProp(QStringLiteral("pttemp"), QStringLiteral("H0001"));
    press(s, QString::fromUtf8(k.key));
    ASSERT_EQ(checkout->calls.size(), 1) << k.key;
    // Taking the call out leaves the list empty, so the size check is 1 for the next key too. The
    // assertion before it matters, as takeFirst() needs an entry.
    EXPECT_EQ(checkout->calls.takeFirst(), k.kind);
    EXPECT_EQ(checkout->lines, 1);
    EXPECT_EQ(checkout->taxKind, QStringLiteral("三聯"));
    EXPECT_EQ(checkout->heldKey, QStringLiteral("H0001"));
    EXPECT_EQ(checkout->total, QStringLiteral("105"));
    // The checkout started the next bill.
    EXPECT_EQ(s->bill().lineCount(), 0);
    EXPECT_TRUE(s->prop(QStringLiteral("pttemp")).toString().isEmpty());
    if (k.pole) {
      // The caption is 9 bytes in Big5, four characters of two bytes and a colon. With 18 blanks
      // and the three digits it fills 30. Two leading control bytes and a blank second line of 30
      // make up the 62 bytes read.
      const QByteArray line1 = text::toBig5(QStringLiteral("應收總計:")) + QByteArray(18, ' ') + "105";
      EXPECT_EQ(pty.read(62), QByteArray("\x1b\x40") + line1 + QByteArray(30, ' ')) << k.key;
    }
  }
  // 結帳 comes last in the table, so bytes waiting here would be its own or more than 62 from a cash
  // key.
  EXPECT_TRUE(pty.read(1, 200).isEmpty());  // 結帳 itself leaves the display to the checkout
}

// Every TEST_P above runs once for each entry of backends().
INSTANTIATE_TEST_SUITE_P(Backends, CatalogueScreenTest, ::testing::ValuesIn(sp::test::backends()), backendParamName);

}  // namespace sp::pos::test
