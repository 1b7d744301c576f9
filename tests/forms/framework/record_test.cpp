// The record bar, the navigator and the record save and delete over the fixture screen.
#include "formstest.h"

#include <functional>

#include "support/diskfaults.h"

namespace sp::forms::test {
namespace {

// Which of the nine bar buttons are enabled, in bar order, as "1"/"0".
QString barState(RecordBar* bar) {
  // Character i belongs to Button(i), so "000001100" means that just the sixth and seventh
  // buttons, save and undo, are on.
  QString s;
  for (int i = 0; i < RecordBar::kButtons; ++i) s += bar->button(RecordBar::Button(i))->isEnabled() ? u'1' : u'0';
  return s;
}
// The order is top, back, next, end, browse: "00111" is the state at the first record and "11001"
// at the last.
QString navState(Navigator* n) {
  QString s;
  for (CommandButton* b : {n->topButton(), n->backButton(), n->nextButton(), n->endButton(), n->browseButton()})
    s += b->isEnabled() ? u'1' : u'0';
  return s;
}

using RecordBarTest = FormsTest;

TEST_F(RecordBarTest, ButtonSetsAndInputsFollowTheEditState) {
  addHeaders();
  auto s = openScreen();
  //                      new sea edi del clo sav und prn adj
  EXPECT_EQ(barState(s->bar()), "111110011");
  EXPECT_EQ(s->condFlag(), EditState::Browse);
  EXPECT_EQ(s->palette().color(QPalette::Window), QColor(236, 233, 216)) << "the shared back colour";
  EXPECT_TRUE(s->key->box()->isReadOnly());
  EXPECT_TRUE(s->name->box()->isReadOnly());

  s->bar()->button(RecordBar::New)->click();
  EXPECT_EQ(s->condFlag(), EditState::Add);
  EXPECT_EQ(barState(s->bar()), "000001100");
  EXPECT_EQ(navState(s->navigator()), "00000");
  EXPECT_TRUE(s->newFlag);
  EXPECT_FALSE(s->key->box()->isReadOnly());
  // The cursor has to be in the key box after New, so that the code can be typed at once.
  EXPECT_TRUE(s->key->box()->hasFocus());
  EXPECT_EQ(s->cursor("fxline_v")->count(), 0);  // the lines of the blank header

  s->bar()->button(RecordBar::Undo)->click();
  EXPECT_EQ(s->condFlag(), EditState::Browse);
  EXPECT_EQ(barState(s->bar()), "111110011");
  EXPECT_EQ(navState(s->navigator()), "11111");

  s->bar()->button(RecordBar::Edit)->click();
  EXPECT_EQ(s->condFlag(), EditState::Edit);
  EXPECT_TRUE(s->key->box()->isReadOnly()) << "a main key stays closed while editing";
  EXPECT_FALSE(s->name->box()->isReadOnly());

  // One code switches print and adjust off together.
  s->bar()->onoffcmd({"P0"});
  EXPECT_FALSE(s->bar()->button(RecordBar::Print)->isEnabled());
  EXPECT_FALSE(s->bar()->button(RecordBar::Adjust)->isEnabled());
}

TEST_F(RecordBarTest, RightsHideButtonsAndRefuseTheirActions) {
  addHeaders();
  // The fifth character is the right to delete. The row belongs to menu entry 3,1, so other
  // entries are not touched by it.
  frame::globals().setRights(3, 1, QStringLiteral("1111011111"));  // no delete

  {  // login off: nothing is hidden, the string is ten blanks
    auto s = openScreen(3, 1);
    EXPECT_EQ(s->userRight(), "          ");
    EXPECT_EQ(s->menuCol(), "03");
    EXPECT_EQ(s->menuRow(), "01");
    EXPECT_TRUE(s->bar()->button(RecordBar::Delete)->isVisible());
  }
  // The same rights row is on file in the block above and had no effect there; this mark turns the
  // check on.
  setMark(40, "1");
  {  // login on: the delete button is hidden for good and the action refused
    auto s = openScreen(3, 1);
    EXPECT_EQ(s->userRight(), "1111011111");
    EXPECT_FALSE(s->bar()->button(RecordBar::Delete)->isVisible());
    // "ALL" switches the bar on as a whole, and the denied button has to stay off even then.
    s->bar()->onoffcmd({"ALL"});
    EXPECT_FALSE(s->bar()->button(RecordBar::Delete)->isEnabled());
    // Calls the action without the button, as other code could. The refusal is silent and comes
    // before the question, so no message is shown and the three headers remain.
    s->bar()->doDelete();
    EXPECT_EQ(count("fxhead"), 3);
    EXPECT_TRUE(shown.isEmpty()) << shown.join(';').toStdString();
  }
  {  // no rights row for this entry, or no coordinates: every right
    // Entry 3,2 has no row of its own. A missing row grants everything, unlike a row that holds
    // zeros.
    auto s = openScreen(3, 2);
    EXPECT_EQ(s->userRight(), "1111111111");
    auto t = openScreen();
    EXPECT_EQ(t->userRight(), "1111111111");
    EXPECT_TRUE(t->bar()->button(RecordBar::Delete)->isVisible());
  }
  // Login is still on, but this screen has every right, so the hidden button can come only from
  // this mark.
  setMark(111, "1");
  auto s = openScreen();
  EXPECT_FALSE(s->bar()->button(RecordBar::Adjust)->isVisible()) << "adjusthide";
}

TEST_F(RecordBarTest, NavigatorStepsAndItsMessagesAtTheEnds) {
  addHeaders();
  auto s = openScreen();
  Navigator* n = s->navigator();
  db::Cursor* head = s->cursor("fxhead_v");
  n->first();
  EXPECT_EQ(head->text("code"), "A");
  EXPECT_EQ(navState(n), "00111");
  EXPECT_EQ(s->cursor("fxline_v")->count(), 2);
  n->next();
  EXPECT_EQ(s->cursor("fxline_v")->count(), 1) << "the lines follow the header";
  n->next();
  EXPECT_EQ(head->text("code"), "C");
  // Stepping onto the last record does not switch the arrows yet. It takes the further step below,
  // which finds nothing more, to show the message and turn next and end off.
  EXPECT_EQ(navState(n), "11111");
  EXPECT_EQ(s->key->box()->text(), "C");
  EXPECT_TRUE(shown.isEmpty());
  n->next();
  EXPECT_EQ(head->text("code"), "C");
  EXPECT_EQ(navState(n), "11001");
  EXPECT_EQ(shown, QStringList{"訊息視窗|已最後一筆"});
  // The list collects messages until it is cleared; without this the check below would also find
  // the one from the other end.
  shown.clear();
  n->first();
  n->previous();
  EXPECT_EQ(head->text("code"), "A");
  EXPECT_EQ(navState(n), "00111");
  EXPECT_EQ(shown, QStringList{"訊息視窗|已最上一筆"});
}

// A browse button the screen gives no browse window stays off whatever the bar's codes switch on;
// with a window it follows them and opens it.
TEST_F(RecordBarTest, BrowseButtonWithoutAWindowStaysOff) {
  addHeaders();
  auto s = openScreen();
  Navigator* n = s->navigator();
  n->browseButton()->click();
  EXPECT_EQ(s->browsed, 1);
  // Taking the window away is enough: the button is off from then on, though setAllEnabled asks
  // for all five.
  n->browseAction = nullptr;
  n->setAllEnabled(true);
  EXPECT_EQ(navState(n), "11110");
  s->bar()->button(RecordBar::New)->click();
  s->bar()->button(RecordBar::Undo)->click();
  EXPECT_EQ(navState(n), "11110") << "the undo switches every arrow on, the browse button not";
}

TEST_F(RecordBarTest, NavigatorOnAnEmptyTable) {
  auto s = openScreen();
  Navigator* n = s->navigator();
  // Brings the arrows to a known state first, so that the check can tell that first() and last()
  // on an empty table leave them alone.
  n->onoffbtn(3);
  n->first();
  n->last();
  EXPECT_EQ(navState(n), "11111") << "the arrows stay as they were";
  n->next();
  n->previous();
  // One message for each of the four moves, in the order they were called; the third, from next(),
  // has its own wording.
  EXPECT_EQ(shown, (QStringList{"訊息視窗|檔內無任何資料", "訊息視窗|檔內無任何資料", "訊息視窗|無任何資料",
                                "訊息視窗|檔內無任何資料"}));
}

TEST_F(RecordBarTest, SaveAsksToGoOnAndStoresHeaderAndLines) {
  addHeaders();
  auto s = openScreen();
  s->bar()->click(RecordBar::New);
  s->key->box()->setText(QStringLiteral("D"));
  QTest::keyClick(s->key->box(), Qt::Key_Tab);
  s->name->box()->setValue(QStringLiteral("丁"));
  s->lines1->enter();  // one blank line
  db::Cursor* lines = s->cursor("fxline_v");
  ASSERT_EQ(lines->count(), 1);
  // Just the goods number is set. The line's code is left blank on purpose, as the save has to
  // copy D from the header.
  lines->setValue("goodno", "G9");
  // Answers the question whether to go on. No returns the screen to browsing, whereas Yes below
  // starts another record.
  answers = {frame::kMsgNo};
  s->bar()->click(RecordBar::Save);
  EXPECT_EQ(shown.value(0), "選擇視窗|存檔完畢!是否繼續");
  EXPECT_EQ(s->condFlag(), EditState::Browse);
  // One character per save slot, eleven in all; "1" marks a slot that went through.
  EXPECT_EQ(s->bar()->lastCode(), "11111111111");
  EXPECT_EQ(count("fxhead", "code = 'D'"), 1);
  EXPECT_EQ(count("fxline", "code = 'D' AND goodno = 'G9'"), 1) << "the line took the header's key";

  // Yes after adding: a further new record is ready.
  s->bar()->click(RecordBar::New);
  // No Tab follows this time, so the code is still in the box when the save starts, and the save
  // has to fetch it from there.
  s->key->box()->setText(QStringLiteral("E"));
  answers = {frame::kMsgYes};
  s->bar()->click(RecordBar::Save);
  EXPECT_EQ(count("fxhead", "code = 'E'"), 1);
  EXPECT_EQ(s->condFlag(), EditState::Add);
  EXPECT_TRUE(s->cursor("fxhead_v")->text("code").isEmpty());
}

TEST_F(RecordBarTest, OneFailingLineSlotRollsEverythingBack) {
  addHeaders();
  auto s = openScreen();
  s->bar()->click(RecordBar::New);
  s->key->box()->setText(QStringLiteral("D"));
  db::Cursor* l1 = s->cursor("fxline_v");
  l1->append();
  l1->setValue("goodno", "G1");
  db::Cursor* l2 = s->cursor("fxline2_v");
  for (int i = 0; i < 2; ++i) {  // the same goods twice: the second line table refuses
    l2->append();
    l2->setValue("goodno", "G1");
  }
  s->bar()->click(RecordBar::Save);
  // The third slot is 0: the second line table refused the repeated goods number. The other slots
  // report 1, yet the header and the first lines are rolled back with it, as the counts below
  // show.
  EXPECT_EQ(shown, QStringList{"訊息視窗|存檔不成功!請檢查及重新輸入!(11011111111)"});
  EXPECT_EQ(count("fxhead", "code = 'D'"), 0);
  EXPECT_EQ(count("fxline", "code = 'D'"), 0);
  EXPECT_EQ(s->condFlag(), EditState::Browse);
  EXPECT_EQ(s->cursor("fxhead_v")->text("code"), "C") << "the last record";
  EXPECT_FALSE(s->cursor("fxhead_v")->hasChanges());
  EXPECT_EQ(barState(s->bar()), "111110011");
}

// A save the disk refuses says why beside its slots, keeps nothing, and goes through once the
// fault is gone.
TEST_F(RecordBarTest, AFullDiskOrAnUnwritableFolderIsToldBesideTheSlots) {
  addHeaders();
  // Declared ahead of the cases because their lambdas refer to it: `make` creates the guard and
  // `undo` releases it, and the folder stays unwritable in between.
  std::unique_ptr<sp::test::UnwritableFolder> folder;
  struct Case {
    const char* key;
    const char* reason;
    std::function<void()> make, undo;
  };
  const Case cases[] = {
      {"D", "磁碟空間不足",
       [&] {
         // The filler rows carry the code Z, so they never enter the counts for D and E.
         sp::test::fillUntilFull(*db_, "fxline", [](db::Cursor& c) {
           c.setValue("code", "Z");
           c.setValue("goodno", "G1");
         });
       },
       [&] { sp::test::unlimitGrowth(*db_); }},
      {"E", "資料夾無法寫入", [&] { folder = std::make_unique<sp::test::UnwritableFolder>(db_->settings().dataDir); },
       [&] { folder.reset(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    auto s = openScreen();
    // Enters a new header with one line. It is called twice per case, because a failed save drops
    // what was typed.
    auto type = [&] {
      s->bar()->click(RecordBar::New);
      s->key->box()->setText(QLatin1String(c.key));
      db::Cursor* l = s->cursor("fxline_v");
      l->append();
      l->setValue("goodno", "G1");
    };
    // The record is typed before the fault is made, so that the save is the step that meets it.
    type();
    c.make();
    shown.clear();
    s->bar()->click(RecordBar::Save);
    // The fault is lifted right after the save: the ASSERT below leaves the test when it fails,
    // and the counts should read a working database.
    c.undo();
    ASSERT_EQ(shown.size(), 1);
    // The failing slots are not fixed here, so the text is built from the bar's last code and not
    // from a literal.
    EXPECT_TRUE(shown[0].startsWith("訊息視窗|存檔不成功!請檢查及重新輸入!(" + s->bar()->lastCode() + ")"))
        << shown[0].toStdString();
    EXPECT_TRUE(shown[0].contains(QString::fromUtf8(c.reason))) << shown[0].toStdString();
    EXPECT_EQ(count("fxhead", QStringLiteral("code = '%1'").arg(c.key)), 0);
    EXPECT_EQ(count("fxline", QStringLiteral("code = '%1'").arg(c.key)), 0);

    type();
    shown.clear();
    s->bar()->click(RecordBar::Save);
    EXPECT_EQ(shown, QStringList{"選擇視窗|存檔完畢!是否繼續"});
    EXPECT_EQ(count("fxhead", QStringLiteral("code = '%1'").arg(c.key)), 1);
  }
}

TEST_F(RecordBarTest, UndoOfANewAndOfAnEditedRecord) {
  addHeaders();
  auto s = openScreen();
  db::Cursor* head = s->cursor("fxhead_v");
  // Starts from A so that the result tells the two apart: after the undo the screen stands on C,
  // the last record, and not on the one shown before New.
  head->first();
  s->bar()->click(RecordBar::New);
  s->key->box()->setText(QStringLiteral("Z"));
  s->bar()->click(RecordBar::Undo);
  EXPECT_EQ(head->count(), 3);
  EXPECT_EQ(head->text("code"), "C") << "the last record after undoing a new one";
  EXPECT_EQ(s->key->box()->text(), "C");

  s->navigator()->first();
  s->bar()->click(RecordBar::Edit);
  s->name->box()->setText(QStringLiteral("改"));
  // Pushes the typing into the cursor, so the undo has to restore the stored name there as well as
  // the text in the box.
  s->name->box()->flushToData();
  s->bar()->click(RecordBar::Undo);
  EXPECT_EQ(head->text("code"), "A") << "the edited record stays";
  EXPECT_EQ(head->text("name"), "甲");
  EXPECT_EQ(s->name->box()->text(), "甲");
  EXPECT_FALSE(s->updMode);
}

// Leaving a record being added or edited with typing not saved asks "是否存檔"; browsing, or
// an added record left blank, leaves at once.
TEST_F(RecordBarTest, LeavingWithUnsavedTypingAsks) {
  // `answers` are given to the questions in turn, `closed` tells whether the screen is gone
  // afterwards, and `stored` is the number of D headers then on file.
  struct Case {
    const char* name;
    std::deque<int> answers;
    bool closed;
    int stored;
  } cases[] = {
      {"Yes", {frame::kMsgYes, frame::kMsgNo}, true, 1},  // then No to "是否繼續"
      {"YesAndGoOn", {frame::kMsgYes, frame::kMsgYes}, false, 1},
      {"No", {frame::kMsgNo}, true, 0},
      {"Cancel", {frame::kMsgCancel}, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Some cases store D, and addHeaders writes its own records again each time, so both tables
    // are emptied before every case.
    for (const char* t : {"fxhead", "fxline"})
      ASSERT_TRUE(
          db_->exec(QStringLiteral("DELETE FROM %1").arg(db_->qualified(QStringLiteral("ST"), QLatin1String(t)))));
    addHeaders();
    auto s = openScreen();
    s->bar()->click(RecordBar::New);
    s->key->box()->setText(QStringLiteral("D"));
    shown.clear();
    answers = c.answers;
    s->bar()->click(RecordBar::Close);  // off while adding: a hook's or an access tool's click
    // Only the first message is compared, since a Yes is followed by the question whether to go
    // on. Its answer decides the closing: with No the screen closes, with Yes the record is stored
    // but the screen stays.
    EXPECT_EQ(shown.value(0), "選擇視窗|是否存檔");
    EXPECT_EQ(!s->isVisible(), c.closed);
    EXPECT_EQ(count("fxhead", "code = 'D'"), c.stored);
    // Looks at the case's own list, because `answers` is a working copy for the dialogs.
    if (c.answers.front() == frame::kMsgCancel) {
      EXPECT_EQ(s->key->box()->text(), "D") << "the typing stays";
    }
  }
  // First browsing, then a new record with nothing typed. No answer is queued for either, as no
  // question may come.
  for (bool adding : {false, true}) {
    auto s = openScreen();
    if (adding) s->bar()->click(RecordBar::New);
    shown.clear();
    s->bar()->click(RecordBar::Close);
    EXPECT_TRUE(shown.isEmpty()) << adding;
    EXPECT_FALSE(s->isVisible());
  }
}

TEST_F(RecordBarTest, DeleteAsksAndShowsTheFollowingRecord) {
  addHeaders();
  auto s = openScreen();
  db::Cursor* head = s->cursor("fxhead_v");
  // Starts at A so that a record follows the deleted one: the screen moves on to B, and the one
  // line counted below is B's.
  head->first();
  answers = {frame::kMsgNo};
  s->bar()->click(RecordBar::Delete);
  EXPECT_EQ(shown, QStringList{"選擇視窗|是否確定刪除?"});
  EXPECT_EQ(count("fxhead"), 3);
  EXPECT_EQ(s->condFlag(), EditState::Browse);

  answers = {frame::kMsgYes};
  s->bar()->click(RecordBar::Delete);
  EXPECT_EQ(count("fxhead"), 2);
  EXPECT_EQ(count("fxline", "code = 'A'"), 0) << "its lines go with it";
  EXPECT_EQ(head->text("code"), "B");
  EXPECT_EQ(s->cursor("fxline_v")->count(), 1);
  EXPECT_EQ(navState(s->navigator()), "11111");

  // Now C is deleted with nothing after it, so the screen falls back to B. The arrows also take
  // their end state here, while after the first deletion all five were on.
  head->last();
  answers = {frame::kMsgYes};
  s->bar()->click(RecordBar::Delete);
  EXPECT_EQ(head->text("code"), "B") << "the new last record";
  EXPECT_EQ(navState(s->navigator()), "11001");
}

}  // namespace
}  // namespace sp::forms::test
