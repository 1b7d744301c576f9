// Key fields, the input family's edit-state rule, the edit menus and the goods tile.
#include <QCalendarWidget>
#include <QMenu>

#include "forms/framework/controls/support.h"
#include "forms/framework/search/pickers.h"
#include "formstest.h"
#include "support/fitcheck.h"

namespace sp::forms::test {
namespace {

using KeyFieldTest = FormsTest;

// A pick window for the key fields that answers what the test says.
struct FakePicker {
  explicit FakePicker(QVariant answer) {
    registerPicker(QStringLiteral("seekfx"), [this, answer](const PickRequest& r) {
      opened.append(r.value.toString());
      return answer;
    });
  }
  ~FakePicker() { unregisterPicker(QStringLiteral("seekfx")); }
  QStringList opened;
};

TEST_F(KeyFieldTest, LeavingCheckMessagesAndFocus) {
  addHeaders();
  auto s = openScreen();
  KeyBox* key = s->key->box();
  KeyBox* group = s->group->box();
  s->bar()->click(RecordBar::New);
  ASSERT_TRUE(key->hasFocus());

  struct Case {
    KeyBox* box;
    const char* value;
    bool exitCond;
    const char* message;  // empty: accepted
  };
  const Case cases[] = {
      {key, "A", false, "訊息視窗|此編號已存在檔內"},  // a main key being added must be new
      {key, "N", false, ""},                           // a new main key passes without the exit condition
      {key, "", false, ""},                            // blank passes
      {group, "Q", false, "訊息視窗|此資料不在檔內"},
      {group, "Q", true, ""},  // pexitcond .T.
      {group, "B", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    shown.clear();
    c.box->lookup.exitCond = c.exitCond;
    c.box->setFocus();
    c.box->setText(QString::fromUtf8(c.value));
    QTest::keyClick(c.box, Qt::Key_Tab);
    if (*c.message) {
      EXPECT_EQ(shown, QStringList{QString::fromUtf8(c.message)});
      EXPECT_TRUE(c.box->hasFocus()) << "a refusal keeps the focus";
      EXPECT_EQ(c.box->text(), QString::fromUtf8(c.value));
    } else {
      EXPECT_TRUE(shown.isEmpty()) << shown.join(';').toStdString();
      EXPECT_FALSE(c.box->hasFocus());
    }
  }
  // A refused main key is not written, and the save checks it again.
  key->setText(QStringLiteral("A"));
  shown.clear();
  s->bar()->click(RecordBar::Save);
  EXPECT_EQ(shown, QStringList{"訊息視窗|此編號已存在檔內"});
  EXPECT_EQ(s->condFlag(), EditState::Add);
  EXPECT_EQ(count("fxhead"), 3);
  // Undo: the cancelled state lets any value pass.
  s->setCondFlag(EditState::Cancel);
  EXPECT_TRUE(key->runLeaveCheck());
}

TEST_F(KeyFieldTest, APickedValueSkipsTheCheckOnlyWhileItStands) {
  addHeaders();
  auto s = openScreen();
  KeyBox* group = s->group->box();
  s->bar()->click(RecordBar::New);
  {  // quitting the picker leaves the typed value, and its check still runs
    FakePicker quit(QString::fromLatin1(kNoShow));
    group->setFocus();
    group->setText(QStringLiteral("Q"));
    QTest::keyClick(group, Qt::Key_F2);
    EXPECT_EQ(quit.opened, QStringList{"Q"});
    EXPECT_FALSE(s->showMark);
    EXPECT_EQ(s->future2.toString(), "WINDOWS");
    QTest::keyClick(group, Qt::Key_Tab);
    EXPECT_EQ(shown, QStringList{"訊息視窗|此資料不在檔內"});
    EXPECT_TRUE(group->hasFocus());
    EXPECT_TRUE(s->future2.toString().isEmpty()) << "the mark lasts one check";
  }
  shown.clear();
  {  // a picked code stands without a lookup ...
    FakePicker pick(QStringLiteral("B         "));
    QTest::mouseDClick(group, Qt::LeftButton);
    EXPECT_TRUE(s->showMark);
    EXPECT_EQ(group->text(), "B         ");
    QTest::keyClick(group, Qt::Key_Tab);
    EXPECT_TRUE(shown.isEmpty());
    // ... but once changed it is checked again.
    group->setFocus();
    group->setText(QStringLiteral("BX"));
    QTest::keyClick(group, Qt::Key_Tab);
    EXPECT_EQ(shown, QStringList{"訊息視窗|此資料不在檔內"});
  }
  shown.clear();
  {  // a main key picked while adding must still be new
    FakePicker pick(QStringLiteral("A"));
    s->key->box()->setFocus();
    QTest::keyClick(s->key->box(), Qt::Key_F2);
    QTest::keyClick(s->key->box(), Qt::Key_Tab);
    EXPECT_EQ(shown, QStringList{"訊息視窗|此編號已存在檔內"});
  }
}

TEST_F(KeyFieldTest, IndexSearchNeverMovesARowBeingEdited) {
  addHeaders();
  auto s = openScreen();
  db::Cursor* t = s->openCursor(QStringLiteral("fxhead"));
  KeyLookup lk;
  lk.showSelect = QStringLiteral("fxhead");
  lk.showKey = QStringLiteral("code");
  t->first();
  EXPECT_TRUE(lookupKey(s->ws(), lk, QStringLiteral("C"), KeyMatch::Exact, true));
  EXPECT_EQ(t->text("code"), "C") << "the search leaves the table on the row found";
  t->first();
  t->setValue("name", "改");
  EXPECT_TRUE(lookupKey(s->ws(), lk, QStringLiteral("C"), KeyMatch::Exact, true));
  EXPECT_EQ(t->text("code"), "A") << "the typed values must keep going into their own row";
  EXPECT_FALSE(lookupKey(s->ws(), lk, QStringLiteral("X"), KeyMatch::Exact, true));
  // The queries: a shorter value names only its own key, or every key beginning with it.
  add("fxhead", {{"code", "DD"}});
  EXPECT_TRUE(lookupKey(s->ws(), lk, QStringLiteral("DD  "), KeyMatch::Exact, false));
  EXPECT_FALSE(lookupKey(s->ws(), lk, QStringLiteral("D"), KeyMatch::Exact, false));
  EXPECT_TRUE(lookupKey(s->ws(), lk, QStringLiteral("D"), KeyMatch::Prefix, false));
}

TEST_F(KeyFieldTest, FieldsRefuseTypingOutsideTheInputStates) {
  addHeaders();
  auto s = openScreen();
  FakePicker pick(QStringLiteral("B"));
  QTest::mouseDClick(s->group->box(), Qt::LeftButton);
  EXPECT_TRUE(pick.opened.isEmpty()) << "no pick while browsing";
  QTest::keyClicks(s->name->box(), "xyz");
  EXPECT_EQ(s->name->box()->text(), "甲");
  EXPECT_EQ(s->name->box()->focusPolicy(), Qt::NoFocus);
  for (EditState st : {EditState::Delete, EditState::Cancel, EditState::Browse}) {
    s->setCondFlag(st);
    EXPECT_TRUE(s->name->box()->isReadOnly());
    EXPECT_TRUE(s->lines1->grid()->editTriggers() == QAbstractItemView::NoEditTriggers);
    EXPECT_FALSE(s->lines1->insertButton()->isEnabled());
  }
  setMark(80, "1");  // keyupper
  s->bar()->click(RecordBar::New);
  QTest::keyClicks(s->key->box(), "ab");
  EXPECT_EQ(s->key->box()->text(), "AB");
}

TEST_F(KeyFieldTest, EditMenusCarryTheirCaptions) {
  auto s = openScreen();
  EXPECT_EQ(editMenuCaptions(), (QStringList{"剪  下", "複  製", "貼 上", "全 選"}));
  auto captions = [&] {
    std::unique_ptr<QMenu> m(s->buildContextMenu());
    QStringList out;
    for (QAction* a : m->actions()) out << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return out;
  };
  s->setProp("pshortcut2", QStringLiteral("不會顯示@x"));
  EXPECT_EQ(captions(), (QStringList{"剪  下", "複  製", "貼 上", "全 選"})) << "a blank first item ends the list";
  bool ran = false;
  s->registerCommand(QStringLiteral("calc"), [&] { ran = true; });
  s->setProp("pshortcut1", QStringLiteral("計算機 @ calc "));
  s->setProp("pshortcut2", QString());
  EXPECT_EQ(captions(), (QStringList{"剪  下", "複  製", "貼 上", "全 選", "-", "計算機 "}));
  std::unique_ptr<QMenu> m(s->buildContextMenu());
  m->actions().last()->trigger();
  EXPECT_TRUE(ran);
}

TEST_F(KeyFieldTest, EveryControlCarriesItsCaption) {
  auto s = openScreen();
  EXPECT_EQ(s->key->box()->accessibleName(), "代號");
  EXPECT_EQ(s->name->box()->accessibleName(), "名稱");
  EXPECT_EQ(s->bar()->button(RecordBar::New)->accessibleName(), "新增");
  EXPECT_EQ(s->bar()->button(RecordBar::New)->text(), "新增&A");
  EXPECT_EQ(s->navigator()->browseButton()->accessibleName(), "瀏覽");
  EXPECT_EQ(s->lines1->insertButton()->accessibleName(), "插入一行");
  CalendarWindow calendar(s.get());
  EXPECT_EQ(calendar.windowTitle(), "萬年曆");
  EXPECT_GE(calendar.calendar()->width(), 300);
  EXPECT_GE(calendar.calendar()->height(), 192);
  calendar.show();
  sp::test::expectFitsSmallScreen(&calendar, QStringLiteral("calendar"));
  s->forEachWidget([](QWidget* w) {
    if (qobject_cast<CommandButton*>(w) || qobject_cast<TextBox*>(w)) {
      EXPECT_FALSE(w->accessibleName().isEmpty()) << w->objectName().toStdString();
    }
  });
}

// A box shows its text from the first character, however the text came (set, stored value,
// read from the record) and when it is entered with its text selected, not scrolled to the end of
// a text padded with blanks; what is typed then replaces the text.
TEST_F(KeyFieldTest, BoxesShowTheirTextFromTheFirstCharacter) {
  addHeaders();
  auto s = openScreen();
  s->show();
  TextBox* box = s->name->box();
  const QString padded = QStringLiteral("BAK\\").leftJustified(64, QLatin1Char(' '));
  const std::function<void()> ways[] = {
      [&] { box->setText(padded); },
      [&] { box->setValue(QStringLiteral("乙").leftJustified(20, QLatin1Char(' '))); },
      [&] { s->refresh(); },
  };
  for (const auto& way : ways) {
    box->setCursorPosition(3);
    way();
    EXPECT_EQ(box->cursorPosition(), 0) << box->text().toStdString();
  }
  s->bar()->click(RecordBar::Edit);
  QApplication::setActiveWindow(s.get());
  s->group->box()->setFocus();
  box->setText(padded);
  box->setFocus(Qt::TabFocusReason);  // as a window gives its first box the focus when it opens
  ASSERT_TRUE(box->hasFocus());
  EXPECT_EQ(box->selectedText(), padded);
  EXPECT_EQ(box->cursorPosition(), 0);
  QTest::keyClicks(box, QStringLiteral("x"));
  EXPECT_EQ(box->text(), QStringLiteral("x"));
  EXPECT_EQ(box->cursorPosition(), 1);
}

TEST(GoodsTileFace, WhatEachTileShows) {
  struct Case {
    bool blank, pic, pri;
    int price;
    bool file;
    TileFace face;  // picture, caption, priceFrame, price, nameBox
  };
  const Case cases[] = {
      {false, true, true, 35, true, {true, false, true, true, true}},
      {false, true, true, 35, false, {false, false, true, true, true}},  // picture file missing
      {false, true, false, 35, true, {true, false, false, false, true}},
      {false, false, true, 35, true, {false, true, true, true, false}},
      {false, false, true, 0, true, {false, true, true, false, false}},  // a price of 0: frame only
      {false, false, false, 35, true, {false, true, false, false, false}},
      {true, true, true, 35, true, {}},  // an empty slot shows nothing
  };
  for (const Case& c : cases) {
    EXPECT_EQ(tileFace(c.blank, c.pic, c.pri, db::Decimal(c.price), c.file), c.face);
  }
}

TEST_F(KeyFieldTest, GoodsTileFollowsTheScreenSwitchesAndIgnoresTouchesWhenEmpty) {
  auto s = openScreen();
  s->declareProperty(QStringLiteral("pshowpic"), false);
  s->declareProperty(QStringLiteral("pshowpri"), true);
  auto* tile = new GoodsTile(s.get());
  tile->resize(120, 90);
  tile->show();
  QStringList touched;
  QObject::connect(tile, &GoodsTile::touched, [&](const QString& g) { touched << g; });
  tile->goodNo = QStringLiteral("G1");
  tile->goodName = QStringLiteral("紅茶");
  tile->price = db::Decimal(25);
  s->refresh();
  EXPECT_TRUE(tile->caption()->isVisible());
  EXPECT_EQ(tile->caption()->text(), "紅茶");
  EXPECT_TRUE(tile->priceBox()->isVisible());
  QTest::mouseClick(tile->findChild<QWidget*>("Shape3"), Qt::LeftButton);
  tile->goodNo.clear();
  s->refresh();
  EXPECT_FALSE(tile->caption()->isVisible());
  QTest::mouseClick(tile->findChild<QWidget*>("Shape3"), Qt::LeftButton);
  EXPECT_EQ(touched, QStringList{"G1"});
}

}  // namespace
}  // namespace sp::forms::test
