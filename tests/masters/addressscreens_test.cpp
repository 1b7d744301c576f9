// The address pad, its level picker and the address table editor, worked as a user works them.
#include <QPushButton>

#include "forms/framework/search/pickers.h"
#include "masters/addresses/addresseditscreen.h"
#include "masters/addresses/addresspad.h"
#include "masters/addresses/addressscreens.h"
#include "masters/addresses/citypicker.h"
#include "reflists_fixture.h"
#include "support/fitcheck.h"

namespace sp::masters::test {
namespace {

// Works the address pad, the level picker and the tree editor with clicks and keys, then checks
// the text they answer and the rows left in addr. A modal window holds up the click that opens it,
// so its handler is queued with onModal or pickRow before that click. SetUp seeds a small tree,
// and the expected codes and lists in the tests follow from those rows.
class AddressScreensTest : public RefListsTest {
 protected:
  void SetUp() override {
    RefListsTest::SetUp();
    // The highest seeded code is 00005, so the first new node gets 00006. Only 高雄市 has a postal
    // number among the counties, and it starts with no children; the pad and empty-level checks
    // rely on both.
    node("00001", "", "台北市", "", "縣市");
    node("00002", "00001", "中正區", "100", "區");
    node("00003", "00001", "大同區", "103", "區");
    node("00004", "", "高雄市", "800", "縣市");
    node("00005", "00002", "重慶南路", "", "路");
  }
  void node(const char* serno, const char* father, const char* name, const char* area, const char* type) {
    add("addr", {{"serno", serno},
                 {"fatherno", father},
                 {"name", QString::fromUtf8(name)},
                 {"areano", area},
                 {"type", QString::fromUtf8(type)}});
  }
  // Picks row `row` of the level picker once it is up (quit when row < 0); checks what it lists.
  static void pickRow(int row, QStringList expectNames = {}) {
    // Captured by value because the handler runs after pickRow has returned.
    onModal([row, expectNames](QWidget* w) {
      auto* p = qobject_cast<CityPicker*>(w);
      ASSERT_TRUE(p) << "not the level picker";
      EXPECT_EQ(p->windowTitle(), QStringLiteral("縣市資料瀏覽"));
      QAbstractItemModel* m = p->pickGrid()->grid()->model();
      // An empty list means the caller only wants a row chosen, so the names go unchecked.
      if (!expectNames.isEmpty()) {
        QStringList names;
        for (int i = 0; i < m->rowCount(); ++i) names << m->index(i, 0).data().toString();
        EXPECT_EQ(names, expectNames);
      }
      shot(p, "seekcity1");
      sp::test::expectFitsSmallScreen(p, QStringLiteral("seekcity1_fit"));
      if (row < 0) {
        QTest::mouseClick(p->pickGrid()->quitButton(), Qt::LeftButton);
        return;
      }
      // OK answers with the current row, so the row must be made current first.
      p->pickGrid()->grid()->setCurrentIndex(m->index(row, 0));
      QTest::mouseClick(p->pickGrid()->okButton(), Qt::LeftButton);
    });
  }
  // Reads in code order, so the result compares directly with a fixed list. The type column is
  // left out: these tests do not check the level code of a saved node.
  QStringList tree() {
    QString err;
    auto c = db::Cursor::openTable(*db_, "addr", db::Buffering::Row, &err, {}, {}, {"serno"});
    QStringList out;
    for (bool ok = c && c->first(); ok; ok = c->next())
      out << c->text("serno") + "|" + c->text("fatherno") + "|" + c->text("name") + "|" + c->text("areano");
    return out;
  }
};

// A county with a postal number, then a township without one, keys, OK: the county's number leads.
TEST_P(AddressScreensTest, PadComposesAnAddress) {
  node("00006", "00004", "路竹區", "", "區");
  QString answer;
  // The whole pad session runs inside this handler, while openPicker below waits for the pad to
  // close.
  onModal([&](QWidget* w) {
    auto* pad = qobject_cast<AddressPad*>(w);
    ASSERT_TRUE(pad);
    EXPECT_EQ(pad->windowTitle(), QStringLiteral("地址輸入法"));
    EXPECT_EQ(pad->findChildren<QPushButton*>(QRegularExpression(QStringLiteral("^Key"))).size(), 41);
    auto button = [pad](const char* caption) {
      for (auto* b : pad->findChildren<QPushButton*>())
        if (b->accessibleName() == QString::fromUtf8(caption)) return b;
      // The cast gives both returns the same type, which the lambda's deduced return type
      // requires.
      return static_cast<QPushButton*>(nullptr);
    };
    // No county yet: 鄉鎮市區 lists the counties; quitting changes nothing.
    pickRow(-1, {"台北市", "高雄市"});
    QTest::mouseClick(button("鄉鎮市區"), Qt::LeftButton);
    EXPECT_EQ(pad->textBox()->text(), QString());
    // Row 1 in code order is 高雄市. Its code 00004 becomes the parent of the next list, which
    // therefore holds 路竹區 alone.
    pickRow(1);
    QTest::mouseClick(button("縣   市"), Qt::LeftButton);
    pickRow(0, {"路竹區"});
    QTest::mouseClick(button("鄉鎮市區"), Qt::LeftButton);
    pad->textBox()->setText(pad->textBox()->text() + QStringLiteral("  "));  // blanks typed at the end go
    for (const char* k : {"1", "2", "號", "之", "3"}) QTest::mouseClick(button(k), Qt::LeftButton);
    // The cursor has to follow the appended text, or the next typed character would land inside
    // the address.
    EXPECT_EQ(pad->textBox()->cursorPosition(), pad->textBox()->text().size());
    shot(pad, "getaddr");
    sp::test::expectFitsSmallScreen(pad, QStringLiteral("getaddr_fit"));
    QTest::mouseClick(pad->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
  });
  forms::PickRequest r;
  answer = forms::openPicker(QStringLiteral("getaddr"), r).value_or(QVariant()).toString();
  // 800 is the postal number of 高雄市; 路竹區 has none and adds only its name. The two blanks set at
  // the end are gone before 12號之3 is appended.
  EXPECT_EQ(answer, QStringLiteral("800高雄市路竹區12號之3"));
  // The trailing blanks go first, leaving 台北市 at 6 bytes in Big5. The limit of 10 leaves 4 bytes,
  // room for two of the three characters.
  EXPECT_EQ(appendToAddress(QStringLiteral("台北市  "), QStringLiteral("一二三"), 10), QStringLiteral("台北市一二"))
      << "cut at 10 bytes, never half a character";
}

TEST_P(AddressScreensTest, PadQuitAnswersNothing) {
  onModal([](QWidget* w) {
    auto* pad = qobject_cast<AddressPad*>(w);
    ASSERT_TRUE(pad);
    // Puts text in the box first, so that quitting has something to discard.
    pad->pressKey(QStringLiteral("路"));
    QTest::mouseClick(pad->findChild<QPushButton*>(QStringLiteral("Command2")), Qt::LeftButton);
  });
  // The fallback "x" tells two results apart: quitting must answer with a value that is empty, and
  // no answer at all would fail here.
  EXPECT_EQ(forms::openPicker(QStringLiteral("getaddr"), {}).value_or(QVariant("x")).toString(), QString());
}

// The editor: pick 台北市, load its districts, rename one, clear another, add two, tick, save.
TEST_P(AddressScreensTest, EditorWorkedAsAUser) {
  auto* s = open<AddressEditScreen>("addredit", 7, 10);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->windowTitle(), QStringLiteral("全省地址維護處理"));
  auto* save = s->findChild<QPushButton*>(QStringLiteral("savebtn"));
  auto* load = s->findChild<QPushButton*>(QStringLiteral("loadbtn"));
  EXPECT_FALSE(save->isEnabled());
  QLineEdit* county = s->findChild<forms::LabeledText*>(QStringLiteral("getcity"))->box();
  pickRow(0, {"台北市", "高雄市"});
  QTest::mouseDClick(county, Qt::LeftButton);
  EXPECT_EQ(county->text(), QStringLiteral("台北市"));
  // The box shows the name, but the code is what selects the level to load.
  EXPECT_EQ(s->countyCode(), QStringLiteral("00001"));
  QTest::mouseClick(load, Qt::LeftButton);
  EXPECT_TRUE(save->isEnabled());
  QTableView* view = s->lineGrid()->grid();
  ASSERT_EQ(view->model()->rowCount(), 2);
  // Column 0 shows the node's code. The cells typed below are 2 for the name, 3 for the postal
  // number and 4 for the tick.
  EXPECT_FALSE(s->lineGrid()->columnEditable(0));
  EXPECT_FALSE(s->lineGrid()->columnEditable(1));
  // An empty name on a ticked row deletes the node when saved. Its child 00005 stays in the table.
  typeCell(view, 0, 2, QString());  // 中正區 cleared
  clickCell(view, 0, 4);
  typeCell(view, 1, 2, QStringLiteral("大同區改"));  // renamed but not ticked: not written
  view->setCurrentIndex(view->model()->index(1, 2));
  // Down on the last row appends an empty one, so the last row is made current before the key.
  QTest::keyClick(view, Qt::Key_Down);
  typeCell(view, 2, 2, QStringLiteral("萬華區"));
  typeCell(view, 2, 3, QStringLiteral("108"));
  clickCell(view, 2, 4);
  view->setCurrentIndex(view->model()->index(2, 2));
  QTest::keyClick(view, Qt::Key_Down);
  typeCell(view, 3, 2, QStringLiteral("信義區"));
  clickCell(view, 3, 4);
  sp::test::expectFitsSmallScreen(s, QStringLiteral("addredit"));
  // Queued before the save, which asks whether to go on once the rows are written.
  answers = {frame::kMsgYes};
  QTest::mouseClick(save, Qt::LeftButton);
  EXPECT_EQ(shown, QStringList{"存檔完成,是否繼續"});
  EXPECT_EQ(view->model()->rowCount(), 0) << "Yes empties the grid";
  EXPECT_FALSE(save->isEnabled());
  // 00002 is gone and 00003 keeps its old name because it was not ticked. The new rows continue
  // from 00005, the highest code in the whole table, not from the highest child of 台北市.
  EXPECT_EQ(tree(), (QStringList{"00001||台北市|", "00003|00001|大同區|103", "00004||高雄市|800",
                                 "00005|00002|重慶南路|", "00006|00001|萬華區|108", "00007|00001|信義區|"}));
  // An empty level: the message, the save button as it was.
  shown.clear();
  pickRow(1);
  QTest::mouseDClick(county, Qt::LeftButton);
  QTest::mouseClick(load, Qt::LeftButton);
  EXPECT_EQ(shown, QStringList{"無此期間資料"});
  EXPECT_FALSE(save->isEnabled());
  QTest::mouseClick(s->findChild<QPushButton*>(QStringLiteral("closebtn")), Qt::LeftButton);
  // Deferred deletes wait for the event loop, so they are delivered here before the registry is
  // asked.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(frame::ScreenRegistry::instance().isOpen(QStringLiteral("addredit")));
}

TEST_P(AddressScreensTest, EditorKeepsTheGridWhenTheSaveFails) {
  node("99999", "00004", "末碼", "9", "9");  // no code left for a new node; level code 9
  auto* s = open<AddressEditScreen>("addredit", 7, 10);
  ASSERT_TRUE(s);
  ASSERT_EQ(s->lineGrid()->grid()->model()->rowCount(), 1) << "at the start: the nodes of level code 9";
  EXPECT_EQ(s->lineGrid()->grid()->model()->index(0, 0).data().toString(), QStringLiteral("99999"));
  auto* save = s->findChild<QPushButton*>(QStringLiteral("savebtn"));
  // With no county chosen, the load lists the top level: 台北市 and 高雄市.
  QTest::mouseClick(s->findChild<QPushButton*>(QStringLiteral("loadbtn")), Qt::LeftButton);  // the counties
  QTableView* view = s->lineGrid()->grid();
  ASSERT_EQ(view->model()->rowCount(), 2);
  view->setCurrentIndex(view->model()->index(1, 2));
  QTest::keyClick(view, Qt::Key_Down);
  typeCell(view, 2, 2, QStringLiteral("新竹市"));
  clickCell(view, 2, 4);
  QTest::mouseClick(save, Qt::LeftButton);
  // 99999 is the highest code five digits can hold, so the new county cannot get one and the save
  // fails.
  EXPECT_EQ(shown, QStringList{"存檔不成功,請重存!"});
  EXPECT_EQ(view->model()->rowCount(), 3) << "rows and ticks kept";
  EXPECT_EQ(view->model()->index(2, 4).data(Qt::EditRole).toString(), QStringLiteral("1"));
  EXPECT_EQ(s->cursor("addrgrid")->position(), 0) << "the first row current";
  EXPECT_TRUE(save->isEnabled());
  // Five seeded nodes and 99999: the failed save added no row.
  EXPECT_EQ(countRows("addr"), 6);
  s->release();
}

INSTANTIATE_TEST_SUITE_P(Backends, AddressScreensTest, ::testing::ValuesIn(sp::test::backends()),
                         [](const auto& info) { return std::string(sp::test::backendName(info.param)); });

}  // namespace
}  // namespace sp::masters::test
