// The goods form's windows: the two code prompts and the windows that edit the form's
// buffered row, which is saved or reverted with the form.
#include <QLabel>
#include <QScrollArea>

#include "forms/framework/search/seekwindow.h"
#include "goods_fixture.h"
#include "masters/goods/goodscodeprompt.h"
#include "masters/goods/goodsrowwindow.h"
#include "masters/goods/goodssatellites.h"
#include "support/fitcheck.h"

namespace sp::masters::test {
namespace {

using forms::EditState;
using forms::RecordBar;

using GoodsWindows = GoodsScreenTest;

// Goes through decimal text, so amounts such as -1.5 are compared as exact decimals and not as
// rounded doubles.
db::Decimal dec(const char* s) { return db::Decimal::fromString(QString::fromLatin1(s)); }

// The two prompts keep opposite rules: CopySource refuses a code that is not stored, and NewCode
// refuses one that is. An accepted code is answered padded with spaces to twenty characters, "B01"
// plus seventeen blanks, so a caller comparing it with a trimmed code must trim it first.
TEST_P(GoodsWindows, CodePromptsRefuseByTheirRuleAndAnswerTwentyCharacters) {
  add("goods", {{"goodno", "B01"}, {"goodname", "珍奶"}});
  GoodsScreen* s = open();
  {
    GoodsCodePrompt ref(GoodsCodePrompt::Kind::CopySource, s);
    ASSERT_TRUE(ref.start());
    ref.show();
    EXPECT_EQ(ref.windowTitle(), "貨品基本拷貝資料輸入");
    sp::test::expectFitsSmallScreen(&ref, QStringLiteral("goodref"));
    // The refusal is already in the message list before ok() is called, so the check runs as the
    // typed box is finished and not just at the button.
    type("fgetkey1", "ZZ", &ref);
    EXPECT_EQ(shown, QStringList{"此資料不在檔內"});
    ref.ok();
    EXPECT_TRUE(ref.isVisible()) << "a refused code does not close the prompt";
    type("fgetkey1", "B01", &ref);
    ref.ok();
    EXPECT_EQ(ref.keyValue().toString(), QStringLiteral("B01").leftJustified(20));
  }
  // Each comparison below is against the whole message list, so a message left from the first
  // prompt would make it fail.
  shown.clear();
  {
    // This local hides the fixture's add() helper inside the block; rows the prompt needs must be
    // stored before it.
    GoodsCodePrompt add(GoodsCodePrompt::Kind::NewCode, s);
    ASSERT_TRUE(add.start());
    add.show();
    EXPECT_EQ(add.windowTitle(), "貨品基本資料新增輸入");
    EXPECT_EQ(add.hookName(), "Scr_stdforms");
    sp::test::expectFitsSmallScreen(&add, QStringLiteral("goodadd"));
    type("fgetkey1", "B01", &add);
    EXPECT_EQ(shown, QStringList{"此編號已存在檔內"});
    type("fgetkey1", "N01", &add);
    add.ok();
    EXPECT_EQ(add.keyValue().toString(), QStringLiteral("N01").leftJustified(20));
  }
  {
    // N02 is free and would be accepted, yet quitting answers an empty string. That is how a
    // caller tells a cancelled prompt from a padded code.
    GoodsCodePrompt add(GoodsCodePrompt::Kind::NewCode, s);
    ASSERT_TRUE(add.start());
    type("fgetkey1", "N02", &add);
    add.quit();
    EXPECT_EQ(add.keyValue().toString(), "");
  }
}

TEST_P(GoodsWindows, NewAsksForTheTypedCodeInItsPromptWhenTheSettingSaysSo) {
  setFlag(2, 122, "1");
  setFlag(1, 379, "0");
  open();
  // The handler must be set before New is pressed, because the press runs the prompt as a modal
  // window and returns once it has closed.
  onModal([this](QWidget* w) {
    EXPECT_EQ(w->objectName(), "goodadd");
    type("fgetkey1", "N07", w);
    press("okbtn", w);
  });
  press(RecordBar::New);
  // The prompt answers twenty characters, but the box shows the code without its trailing blanks.
  EXPECT_EQ(box("fgetkey1")->text(), "N07");
  press(RecordBar::Save);
  EXPECT_EQ(stored("N07")->count(), 1);
}

TEST_P(GoodsWindows, DealerPricesTypedInTheirWindowAreSavedOrRevertedWithTheRow) {
  // Level 7 starts at 10 so that the buffer, the stored row and the reverted row can be told apart
  // from the 77 typed later.
  add("goods", {{"goodno", "A1"}, {"listprice7", QVariant::fromValue(dec("10"))}});
  setFlag(1, 274, "1");
  GoodsScreen* s = open();
  press(RecordBar::Edit);
  onModal([this](QWidget* w) {
    EXPECT_EQ(w->windowTitle(), "盤商價輸入視窗");
    sp::test::expectFitsSmallScreen(w, QStringLiteral("moreprice"));
    EXPECT_EQ(control<forms::LabeledText>("getkey7", w)->caption(), "盤商七");
    type("getkey7", "77", w);
    type("getkey1", "5", w);
    press("closebtn", w);
  });
  press("cmdmore");
  // cursor() reads the form's row buffer and stored() reads the table. After the window closes
  // they must differ, 77 against 10, because closing it leaves the value in the buffer and the
  // form's Save does the writing.
  EXPECT_EQ(s->cursor("goods")->num("listprice7"), dec("77"));
  EXPECT_EQ(box("listprice1")->text().toDouble(), 5.0) << "level 1 is the form's dealer box too";
  EXPECT_EQ(stored("A1")->num("listprice7"), dec("10")) << "nothing written before the save";
  press(RecordBar::Undo);
  EXPECT_EQ(s->cursor("goods")->num("listprice7"), dec("10"));

  // The same path again with 88, this time ended by Save, to show that the undone 77 left nothing
  // behind.
  press(RecordBar::Edit);
  onModal([this](QWidget* w) {
    type("getkey7", "88", w);
    press("closebtn", w);
  });
  press("cmdmore");
  press(RecordBar::Save);
  EXPECT_EQ(stored("A1")->num("listprice7"), dec("88"));
}

TEST_P(GoodsWindows, CustomFieldsShowByTheirFlagsWithTheirCaptions) {
  add("goods", {{"goodno", "A1"}, {"udcname16", "半糖"}});
  setFlag(3, 263, "1");          // gudshow16
  setFlag(3, 343, "甜度", 8);    // gudcap16
  setFlag(3, 82, "1");           // gudshow7
  setFlag(3, 9, "        ", 8);  // gudcap7 blank
  // Field 7 has a caption of eight blanks and field 9 has none written. Both must fall back to the
  // built-in caption with the field's number, "自定(C7)" and "自定(C9)", while field 16 shows its own.
  setFlag(3, 84, "1");           // gudshow9, its caption never written (zeros)
  GoodsScreen* s = open();
  EXPECT_FALSE(control("cmdudc")->isHidden());
  forms::EditState states[] = {EditState::Browse, EditState::Edit};
  for (EditState st : states) {
    if (st == EditState::Edit) press(RecordBar::Edit);
    // A new window is built in each pass, so it starts in the state being tested: read-only boxes
    // while browsing, open ones while editing.
    GoodsRowWindow w(GoodsRowWindow::Kind::CustomFields, s);
    ASSERT_TRUE(w.start());
    EXPECT_EQ(w.hookName(), "Scr_goodsurs");
    // Counting across all thirty fields also catches one that shows without its flag; 7, 9 and 16
    // are switched on, hence 3.
    int visible = 0;
    for (int n = 1; n <= 30; ++n)
      if (!control(QStringLiteral("getkey%1").arg(n).toLatin1().constData(), &w)->isHidden()) ++visible;
    EXPECT_EQ(visible, 3);
    EXPECT_EQ(control<forms::LabeledText>("getkey9", &w)->caption(), "自定(C9)");
    EXPECT_EQ(control<forms::LabeledText>("getkey16", &w)->caption(), "甜度");
    EXPECT_EQ(control<forms::LabeledText>("getkey7", &w)->caption(), "自定(C7)");
    EXPECT_EQ(box("getkey16", &w)->text(), "半糖");
    EXPECT_EQ(box("getkey16", &w)->isReadOnly(), st == EditState::Browse);
  }
  // All thirty shown: the window still fits the screen, every field in view.
  for (int n = 1; n <= 30; ++n) setFlag(n <= 5 ? 2 : 3, n <= 5 ? 219 + n : n <= 15 ? 75 + n : 247 + n, "1");
  // The thirty flags lie in three runs: fields 1 to 5 at 220 to 224 of group 2, fields 6 to 15 at
  // 81 to 90 of group 3, and fields 16 to 30 at 263 to 277 of group 3. This agrees with the single
  // flags above, such as 82 for field 7 and 263 for field 16.
  GoodsRowWindow all(GoodsRowWindow::Kind::CustomFields, s);
  ASSERT_TRUE(all.start());
  sp::test::expectFitsSmallScreen(&all, QStringLiteral("goodsusr"));
  auto* fields = all.findChild<QScrollArea*>(QStringLiteral("fieldscroll"));
  ASSERT_TRUE(fields);
  EXPECT_GE(fields->viewport()->height(), fields->widget()->height()) << "no field scrolled out of view";
}

TEST_P(GoodsWindows, MoreDataFillsAnEmptyDateOnEntryAndTheMemoOnlyChangesWhileEditing) {
  add("goods", {{"goodno", "A1"}, {"desc12", "原本"}});
  GoodsScreen* s = open();
  // Empties the date in the form's buffer, not in the table, so the window opens with a blank
  // getkey9.
  s->cursor("goods")->setValue("datadate", QDate());
  press(RecordBar::Edit);
  {
    GoodsRowWindow w(GoodsRowWindow::Kind::More, s);
    ASSERT_TRUE(w.start());
    w.show();
    EXPECT_EQ(w.windowTitle(), "貨品基本資料");
    sp::test::expectFitsSmallScreen(&w, QStringLiteral("goodsn"));
    EXPECT_TRUE(box("getkey9", &w)->text().trimmed().isEmpty());
    // The date is filled when the box gets the focus. The window has to be shown before this,
    // since a hidden widget receives no focus event, and the events are processed before the
    // window closes.
    box("getkey9", &w)->setFocus();
    QApplication::processEvents();
    w.close();
    EXPECT_EQ(s->cursor("goods")->date("datadate"), QDate(2024, 5, 20));
  }
  // Drops the filled date and returns the form to browsing, which the read-only memo check needs.
  press(RecordBar::Undo);
  // In browsing the memo editor only shows, and the row keeps its memo.
  onModal([this](QWidget* w) {
    EXPECT_EQ(w->windowTitle(), "A1 貨品規格說明");
    sp::test::expectFitsSmallScreen(w, QStringLiteral("editdesc"));
    auto* memo = control<forms::RemarkBox>("edit1", w);
    EXPECT_TRUE(memo->isReadOnly());
    EXPECT_EQ(memo->toPlainText(), "原本");
    press("closebtn", w);
  });
  press("cmddesc");
  EXPECT_EQ(s->cursor("goods")->text("desc12"), "原本");
  press(RecordBar::Edit);
  onModal([this](QWidget* w) {
    auto* memo = control<forms::RemarkBox>("edit1", w);
    EXPECT_FALSE(memo->isReadOnly());
    memo->setPlainText("新的說明");
    press("closebtn", w);
  });
  press("cmddesc");
  press(RecordBar::Save);
  EXPECT_EQ(stored("A1")->text("desc12"), "新的說明");
}

TEST_P(GoodsWindows, ListsShowThePreparedRowsAndEveryButtonCloses) {
  add("goods", {{"goodno", "A1"}});
  add("dgoods", {{"stno", "W2"}, {"goodno", "A1"}, {"quantity", QVariant::fromValue(dec("3"))}});
  // W1 is stored after W2 but expected in the first row, so the list must come out in warehouse
  // order. Its negative quantity must not keep it out.
  add("dgoods", {{"stno", "W1"}, {"goodno", "A1"}, {"quantity", QVariant::fromValue(dec("-1.5"))}});
  open();
  // Starts at a count no grid can have, so a window that never opened fails the check for 2 rows.
  int rows = -1;
  onModal([&](QWidget* w) {
    EXPECT_EQ(w->windowTitle(), "分倉庫存查詢");
    sp::test::expectFitsSmallScreen(w, QStringLiteral("looksqty"));
    auto* grid = w->findChild<forms::PickGrid*>("showgrid1");
    ASSERT_TRUE(grid);
    rows = grid->model()->rowCount();
    EXPECT_EQ(grid->model()->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), "庫別代號");
    EXPECT_EQ(grid->model()->data(grid->model()->index(0, 0), Qt::DisplayRole).toString().trimmed(), "W1");
    // The press that opened the window returns after it closes, so this click, like the quit
    // button's in the second list, also proves that the button ends the window.
    grid->okButton()->click();
  });
  press("cmdsqty");
  EXPECT_EQ(rows, 2);
  onModal([&](QWidget* w) {
    EXPECT_EQ(w->windowTitle(), "廠商詢價價格");
    auto* grid = w->findChild<forms::PickGrid*>("showgrid1");
    ASSERT_TRUE(grid);
    rows = grid->model()->rowCount();
    EXPECT_EQ(grid->model()->columnCount(), 7);
    grid->quitButton()->click();
  });
  press("cmdsqprice");
  // No quotations were added: the window still opens with its seven columns. The count was 2
  // before, so 0 shows that the second handler ran.
  EXPECT_EQ(rows, 0);
}

GOODS_BACKENDS(GoodsWindows);

}  // namespace
}  // namespace sp::masters::test
