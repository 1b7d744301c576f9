// The catalogue pages, combo, combo list and package price screens opened by name, as a user
// works them: typing into the named boxes, pressing the buttons, reading the stored rows.
#include <QFile>
#include <QPointer>
#include <QRadioButton>

#include "forms/framework/search/pickers.h"
#include "frame/procedures/reportout.h"
#include "masters/adjustwindow.h"
#include "masters/browsewindow.h"
#include "masters/catalogue/posgsetscreen.h"
#include "masters/codedialog.h"
#include "masters/combos/bomscreen.h"
#include "masters/combos/pbomscreen.h"
#include "masters/goods/gppricescreen.h"
#include "masters/masterdialogs.h"
#include "platform/db/decimal.h"
#include "platform/text/big5.h"
#include "screens_fixture.h"
#include "support/fitcheck.h"

namespace sp::masters::test {
namespace {

using forms::EditState;
using forms::RecordBar;

// Decimal expectations are parsed from text, so a value such as 24.5 or 4.125 is compared exactly
// and never passes through a double.
db::Decimal dec(const char* s) { return db::Decimal::fromString(QString::fromLatin1(s)); }
// Counts the width in Big5 bytes, where a Chinese character takes two, so the 20 is a byte width
// and not a number of characters. The remark test needs this form for each code.
QString pad20(const char* s) { return text::big5Pad(QString::fromUtf8(s), 20); }

// Replaces the whole content of a box and leaves the focus in it. Nothing here moves the focus out
// again, so a caller that wants the leaving of the box to happen sends Tab or calls runLeaveCheck
// itself.
void typeInto(QLineEdit* box, const QString& text) {
  box->setFocus();
  box->selectAll();
  box->del();
  // The test's key events carry only Latin-1 characters; Chinese goes in as an input method would.
  bool latin = true;
  // One character at 0x80 or above sends the whole text through insert, so a mixed text is never
  // half typed and half inserted. An empty text counts as latin and only clears the box.
  for (QChar ch : text) latin = latin && ch.unicode() < 0x80;
  if (latin) QTest::keyClicks(box, text);
  else box->insert(text);
}

// Slots are addressed by row and place but stored in numbered columns, five to a row: column =
// (row - 1) * 5 + place. Slot 2-1 is goodno6, slot 6-5 is goodno30, slot 3-3 is goodno13 and slot
// 1-1 is goodno1. The stored row is checked against this mapping.
TEST_P(ScreensTest, PosgsetPageEditAndSave) {
  add("goods", {{"goodno", "G1"}, {"goodname", "紅茶"}});
  add("goods", {{"goodno", "G2"}, {"goodname", "綠茶"}});
  auto* s = open<PosgsetScreen>("posgset", 2, 3);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->windowTitle(), "商品目錄設定");
  EXPECT_EQ(s->slotField(2, 1)->label()->text(), "[2-1]商品");
  shot(s, "posgset");
  sp::test::expectFitsSmallScreen(s, QStringLiteral("posgset"));

  s->bar()->click(RecordBar::New);
  typeInto(s->codeField()->box(), "P01");
  QTest::keyClick(s->codeField()->box(), Qt::Key_Tab);
  typeInto(s->findChild<forms::LabeledText*>("getkey1")->box(), "午餐");
  typeInto(s->findChild<forms::LabeledText*>("getkey2")->box(), "2");
  typeInto(s->slotField(2, 1)->box(), "G1");
  QTest::keyClick(s->slotField(2, 1)->box(), Qt::Key_Tab);
  typeInto(s->slotField(6, 5)->box(), "G2");
  QTest::keyClick(s->slotField(6, 5)->box(), Qt::Key_Tab);
  typeInto(s->slotField(3, 3)->box(), "NOPE");
  // The check is called directly to get its verdict as a return value; a Tab would show only the
  // message. The box is then emptied, because a blank slot is accepted while an unknown code is
  // not.
  EXPECT_FALSE(s->slotField(3, 3)->box()->runLeaveCheck());
  EXPECT_EQ(shown, QStringList{"此資料不在檔內"});
  s->slotField(3, 3)->box()->clear();
  EXPECT_TRUE(s->slotField(3, 3)->box()->runLeaveCheck());

  // The answer is queued before the click, since the click runs the save to its end before it
  // returns. A message box raised on the way takes its reply from this queue.
  answers = {frame::kMsgNo};
  s->bar()->click(RecordBar::Save);
  EXPECT_EQ(s->condFlag(), EditState::Browse);
  auto c = rows("posgset");
  ASSERT_EQ(c->count(), 1);
  c->first();
  EXPECT_EQ(c->text("thno").trimmed(), "P01");
  EXPECT_EQ(c->text("thname").trimmed(), "午餐");
  EXPECT_EQ(c->text("tindex").trimmed(), "2");
  EXPECT_EQ(c->text("goodno6").trimmed(), "G1");
  EXPECT_EQ(c->text("goodno30").trimmed(), "G2");
  // Columns 5 and 29 lie directly before the two filled ones and would show a slot stored one
  // place off. Column 13 belongs to slot 3-3, whose refused code was cleared, and column 1 is
  // still untouched here.
  for (int n : {1, 5, 13, 29}) EXPECT_TRUE(c->text(QStringLiteral("goodno%1").arg(n)).trimmed().isEmpty()) << n;

  // A second page with an existing code is refused at the code box.
  shown.clear();
  s->bar()->click(RecordBar::New);
  typeInto(s->codeField()->box(), "P01");
  EXPECT_FALSE(s->codeField()->box()->runLeaveCheck());
  EXPECT_EQ(shown, QStringList{"此編號已存在檔內"});
  // Undo drops the refused new page, so the Edit that follows works on the stored page again.
  s->bar()->click(RecordBar::Undo);

  // Edit: the code stays closed, a slot changes and is stored.
  s->bar()->click(RecordBar::Edit);
  EXPECT_TRUE(s->codeField()->box()->isReadOnly());
  typeInto(s->slotField(1, 1)->box(), "G2");
  QTest::keyClick(s->slotField(1, 1)->box(), Qt::Key_Tab);
  answers = {frame::kMsgNo};
  s->bar()->click(RecordBar::Save);
  c = rows("posgset");
  c->first();
  EXPECT_EQ(c->text("goodno1").trimmed(), "G2");
  // Slot 2-1 was not touched in this edit, so its code must come through the second save
  // unchanged.
  EXPECT_EQ(c->text("goodno6").trimmed(), "G1");
}

// Runs `body` on the modal window that opens next (a dialog of the screen under test).
template <class Window>
void onModal(std::function<void(Window*)> body) {
  // The caller must arm this before the click that opens the window, because that click does not
  // return until the window closes. The zero timer fires inside the window's own event loop. The
  // timer keeps its own copy of body, but locals the body captures by reference must still exist
  // when it fires.
  QTimer::singleShot(0, [body] {
    // Takes whatever window is modal at that moment and checks its type, which suits dialogs
    // reached through a screen's button. The fixture's whenOpen looks a screen up by its registry
    // name instead.
    auto* w = qobject_cast<Window*>(QApplication::activeModalWidget());
    EXPECT_TRUE(w) << "no modal window of the expected kind";
    if (!w) return;
    body(w);
    // A body that clicked OK or Quit has normally closed the window already. Otherwise release
    // ends it here, so that the click waiting in the test can return.
    if (w->isVisible()) w->release();
  });
}

// Shows that a save compares against what the screen read and does not simply overwrite. The order
// matters: the screen opens and starts its edit first, and only then is the row changed underneath
// it.
TEST_P(ScreensTest, PosgsetSaveOfAPageChangedElsewhereFails) {
  add("posgset", {{"thno", "P1"}, {"thname", "飲料"}});
  auto* s = open<PosgsetScreen>("posgset", 2, 3);
  ASSERT_TRUE(s);
  s->bar()->click(RecordBar::Edit);
  typeInto(s->findChild<forms::LabeledText*>("getkey1")->box(), "我的");
  // Goes straight to the database, so the screen still holds the old name. The statement has no
  // WHERE clause because the table holds a single row.
  ASSERT_TRUE(db_->exec(QStringLiteral("UPDATE %1 SET thname = 'other'").arg(db_->qualified("ST", "posgset"))));
  s->bar()->click(RecordBar::Save);
  EXPECT_EQ(shown, QStringList{"存檔不成功!請檢查及重新輸入!(01111111111)"});
  auto c = rows("posgset");
  c->first();
  EXPECT_EQ(c->text("thname").trimmed(), "other") << "the other workstation's change stays";
}

// The three pages have names whose order differs from the order of their codes: by name they run
// P2, P1, P3. A sort or search that used the wrong column would therefore end on another page.
TEST_P(ScreensTest, PosgsetBrowseAndSearchShowThePageChosen) {
  add("posgset", {{"thno", "P1"}, {"thname", "飲料"}, {"tindex", "2"}});
  add("posgset", {{"thno", "P2"}, {"thname", "主餐"}, {"tindex", "10"}});
  add("posgset", {{"thno", "P3"}, {"thname", "點心"}, {"tindex", "3"}});
  auto* s = open<PosgsetScreen>("posgset", 2, 3);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->codeField()->box()->text().trimmed(), "P1") << "the first stored page";

  // Browse sorted by name; a quick find goes to the first name at or after the text.
  onModal<BrowseWindow>([&](BrowseWindow* w) {
    EXPECT_EQ(w->windowTitle(), "商品目錄設定資料瀏覽");
    shot(w, "lookposgsetbrs");
    sp::test::expectFitsSmallScreen(w, QStringLiteral("lookposgsetbrs"));
    w->sortBy(1);
    w->snapshot()->first();
    EXPECT_EQ(w->snapshot()->text("thname").trimmed(), "主餐") << "Big5 order of the names";
    w->findText("飲");
    EXPECT_EQ(w->snapshot()->text("thno").trimmed(), "P1");
    w->pickGrid()->okButton()->click();
  });
  s->navigator()->browseButton()->click();
  EXPECT_EQ(s->codeField()->box()->text().trimmed(), "P1");
  onModal<BrowseWindow>([&](BrowseWindow* w) {
    // This window is newly opened and not sorted by name, so the text is looked up among the
    // codes. Looked up among the names, P3 would sort before all the Chinese ones and land on the
    // first of them, page P2.
    w->findText("P3");
    w->pickGrid()->okButton()->click();
  });
  s->navigator()->browseButton()->click();
  EXPECT_EQ(s->codeField()->box()->text().trimmed(), "P3");

  // Search: a code that is no page is refused in the box; quitting shows the first page.
  onModal<CodeDialog>([&](CodeDialog* d) {
    EXPECT_EQ(d->windowTitle(), "商品目錄設定查詢視窗");
    sp::test::expectFitsSmallScreen(d, QStringLiteral("posgsetsearch"));
    typeInto(d->codeField()->box(), "P9");
    d->okButton()->click();
    // value(0) gives an empty string when nothing was shown, so a missing message fails the
    // comparison instead of reading past the end of the list.
    EXPECT_EQ(shown.value(0), "此資料不在檔內");
    EXPECT_TRUE(d->isVisible());
    // The dialog is still open after the refusal, so the same body can correct the code and press
    // OK again.
    typeInto(d->codeField()->box(), "P2");
    d->okButton()->click();
  });
  s->bar()->click(RecordBar::Search);
  EXPECT_EQ(s->codeField()->box()->text().trimmed(), "P2");
  onModal<CodeDialog>([&](CodeDialog* d) { d->quitButton()->click(); });
  s->bar()->click(RecordBar::Search);
  EXPECT_EQ(s->codeField()->box()->text().trimmed(), "P1");
}

// Adds the goods the combo tests share. A001 has cost 10 and scost 7, B002 has cost 4.125 and
// scost 3, so each cost rule leads to a different total. Only B002 names a material, M01, which
// itself exists as a goods row.
class BomScreenTest : public ScreensTest {
 protected:
  void SetUp() override {
    // The base must run first: it starts the program and creates the goods table that the rows
    // below go into.
    ScreensTest::SetUp();
    add("goods", {{"goodno", "SET1"}, {"goodname", "雞腿套餐"}, {"unit", "份"}});
    add("goods", {{"goodno", "A001"},
                  {"goodname", "雞腿"},
                  {"spec", "大"},
                  {"unit", "支"},
                  {"cost", QVariant::fromValue(dec("10"))},
                  {"scost", QVariant::fromValue(dec("7"))}});
    add("goods", {{"goodno", "B002"},
                  {"goodname", "可樂"},
                  {"unit", "杯"},
                  {"mgoodno", "M01"},
                  {"cost", QVariant::fromValue(dec("4.125"))},
                  {"scost", QVariant::fromValue(dec("3"))}});
    add("goods", {{"goodno", "M01"}, {"goodname", "糖漿"}});
    setMark(251, 1, "2");                                               // price decimals
    frame::setnmark(QStringLiteral("2"), 129, 1, QStringLiteral("2"));  // combo quantities with two decimals
  }
};

// Follows the total through each step: 2 x 10 = 20 for the first line, plus 1.5 x 3 = 4.5 gives
// 24.5, and after the second quantity becomes 2 it is 20 + 6 = 26. The cost rule is changed while
// the screen is open, so it has to be read when a line is entered, not when the screen opens.
TEST_P(BomScreenTest, NewComboWithTwoLinesCostFillRemarkSaveAndReopen) {
  auto* s = open<BomScreen>("bom", 2, 4);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->windowTitle(), "貨品組立管理系統");
  sp::test::expectFitsSmallScreen(s, QStringLiteral("bom"));
  s->bar()->click(RecordBar::New);
  EXPECT_TRUE(s->copyButton()->isEnabled());
  typeInto(s->codeField()->box(), "SET1");
  QTest::keyClick(s->codeField()->box(), Qt::Key_Tab);
  EXPECT_EQ(s->findChild<forms::LabeledText*>("getkey1")->box()->text(), "雞腿套餐");
  typeInto(s->findChild<forms::LabeledText*>("getkey3")->box(), "1");
  // This text does not survive the save: with the separator setting used here the remark is built
  // from the line codes instead.
  s->findChild<forms::RemarkBox*>("textget1")->setPlainText("typed");

  setMark(328, 1, "1");  // costrule 1: the goods' cost
  forms::LineGrid* g = s->lineGrid();
  g->enter();
  // The first line typed through the grid's own cell editor.
  // Guarded: a new editor may be allocated where a closed one was.
  QList<QPointer<QLineEdit>> used;
  // Drives a cell as a user would, through the view's editor and the Return key, where enterCell
  // further down calls the screen directly. It has to return void, because ASSERT_TRUE leaves only
  // this lambda and not the test.
  auto typeCell = [&](int row, int column, const char* text) {
    const QModelIndex idx = g->model()->index(row, column);
    g->grid()->setCurrentIndex(idx);
    g->grid()->edit(idx);
    QLineEdit* editor = nullptr;  // the editor just opened, not one already typed into
    // An item view creates its cell editors as children of its viewport, so they are looked for
    // there. An editor closed earlier may still be among them, hence the two conditions.
    for (QLineEdit* e : g->grid()->viewport()->findChildren<QLineEdit*>())
      if (e->isVisible() && !used.contains(e)) editor = e;
    used << editor;
    ASSERT_TRUE(editor) << "no cell editor at " << row << "," << column;
    editor->selectAll();
    QTest::keyClicks(editor, QLatin1String(text));
    QTest::keyClick(editor, Qt::Key_Return);
    for (int i = 0; i < 3; ++i) QApplication::processEvents();  // the editor's close, then the refusal
  };
  typeCell(0, BomScreen::GoodsCode, "NOPE");
  EXPECT_EQ(shown.value(0), "此資料不在檔內");
  EXPECT_TRUE(s->cursor("bitem_v")->text("goodno").trimmed().isEmpty()) << "the refused code is not taken";
  EXPECT_EQ(g->grid()->currentIndex().column(), int(BomScreen::GoodsCode)) << "the refused cell stays current";
  shown.clear();
  typeCell(0, BomScreen::GoodsCode, "A001");
  typeCell(0, BomScreen::Quantity, "2");
  // The description is the goods name followed by its spec: 雞腿 and 大.
  EXPECT_EQ(g->model()->data(g->model()->index(0, BomScreen::Description), Qt::DisplayRole).toString(), "雞腿大");
  db::Cursor* lines = s->cursor("bitem_v");
  lines->go(0);
  EXPECT_EQ(lines->num("unitcost"), dec("10"));
  EXPECT_EQ(s->cursor("bom_v")->num("tcost"), dec("20"));

  setMark(328, 1, "2");  // costrule 2: the standard cost
  g->appendLine();
  // enterCell returns whether the value was accepted, so refusals can be tested without opening an
  // editor.
  EXPECT_TRUE(s->enterCell(1, BomScreen::GoodsCode, "B002"));
  EXPECT_FALSE(s->enterCell(1, BomScreen::Material, "NOPE"));
  EXPECT_EQ(shown.last(), "此資料不在檔內");
  EXPECT_TRUE(s->enterCell(1, BomScreen::Quantity, "1.5"));
  lines->go(1);
  EXPECT_EQ(lines->num("unitcost"), dec("3"));
  EXPECT_EQ(lines->text("mgoodno").trimmed(), "M01") << "a blank material takes the goods'";
  // The first line keeps the unit cost of 10 it got under rule 1. Had the change of rule repriced
  // it to 7, the total would be 14 + 4.5 = 18.5.
  EXPECT_EQ(s->cursor("bom_v")->num("tcost"), dec("24.5"));
  EXPECT_EQ(s->findChild<forms::LabeledText*>("getkey4")->box()->value().value<db::Decimal>(), dec("24.5"));

  // A unit cost that is not 0 stays when the quantity changes.
  setMark(328, 1, "1");
  // Rule 1 is active again, and B002's cost is 4.125. If the quantity change fetched the cost
  // anew, the line would come to 8.25 and the total to 28.25 instead of 26.
  EXPECT_TRUE(s->enterCell(1, BomScreen::Quantity, "2"));
  lines->go(1);
  EXPECT_EQ(lines->num("unitcost"), dec("3"));
  EXPECT_EQ(s->cursor("bom_v")->num("tcost"), dec("26"));
  // Deleting a line leaves the total as it was.
  g->appendLine();
  // The appended line has no goods, quantity or cost, so it adds nothing to the total.
  EXPECT_EQ(s->cursor("bom_v")->num("tcost"), dec("26"));

  shot(s, "bom");
  answers = {frame::kMsgNo};
  s->bar()->click(RecordBar::Save);
  EXPECT_EQ(s->condFlag(), EditState::Browse) << shown.join('|').toStdString();
  auto h = rows("bom");
  ASSERT_EQ(h->count(), 1);
  h->first();
  EXPECT_EQ(h->text("prodno").trimmed(), "SET1");
  EXPECT_EQ(h->num("tcost"), dec("26"));
  // bomremsep at its fresh "0": each code padded to 20, joined by the separator.
  EXPECT_EQ(h->text("rem"), pad20("A001") + "0" + pad20("B002"));
  auto l = rows("bitem");
  ASSERT_EQ(l->count(), 2) << "the blank line is dropped";
  QStringList got;
  // first returns false on an empty table, so the loop body runs only on a real row. Each row is
  // flattened to one string, which lets a single comparison check the order, the key and the
  // numbers together.
  for (bool more = l->first(); more; more = l->next())
    got << l->text("prodno").trimmed() + ":" + l->text("goodno").trimmed() + ":" + l->num("bomqty").toString() + ":" +
               l->num("unitcost").toString();
  EXPECT_EQ(got, (QStringList{"SET1:A001:2:10", "SET1:B002:2:3"}));

  // Reopen: the combo and its lines come back from the stored rows.
  s->bar()->click(RecordBar::Close);
  // Lets the events queued by the close run before the registry is asked for the same screen name
  // again.
  QApplication::processEvents();
  auto* again = open<BomScreen>("bom", 2, 4);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->codeField()->box()->text().trimmed(), "SET1");
  EXPECT_EQ(again->findChild<forms::LabeledText*>("getkey1")->box()->text(), "雞腿套餐");
  EXPECT_EQ(again->cursor("bitem_v")->count(), 2);

  // A second combo of the same code is refused at the code box.
  shown.clear();
  again->bar()->click(RecordBar::New);
  typeInto(again->codeField()->box(), "SET1");
  EXPECT_FALSE(again->codeField()->box()->runLeaveCheck());
  EXPECT_EQ(shown, QStringList{"此編號已存在檔內"});
  again->bar()->click(RecordBar::Undo);
}

TEST_P(BomScreenTest, HeaderAndLinesShowAndKeepTheDecimalsOfTheSettings) {
  // Each row sets the two decimals settings, then gives the four texts shown and the value kept.
  // With no decimals a typed 1.5 becomes 2; with two or six it stays 1.5. The last row tells the
  // settings apart: the line quantity shows as 2.000000 while the header and the unit cost show
  // none.
  struct Case {
    const char* decimals;  // qtydec and pricedec
    // Governs only the line quantity, both as shown and as rounded on entry.
    const char* bomdec;
    const char* stdqty;  // the stored 1, 20, 2 and 10 as shown
    const char* tcost;
    const char* bomqty;
    const char* unitcost;
    const char* kept;  // a typed 1.5 of 標準用量 as stored
  } cases[] = {
      {" ", "0", "1", "20", "2", "10", "2"},  // a fresh install: blank, and "0" in the second string
      {"0", "0", "1", "20", "2", "10", "2"},
      {"2", "2", "1.00", "20.00", "2.00", "10.00", "1.5"},
      {"0", "6", "1", "20", "2.000000", "10", "1.5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("'") + c.decimals + "' " + c.bomdec);
    // The pass before has saved its own quantity, so both tables are emptied and the same combo is
    // stored anew. It is then the only one, and the screen shows it on opening.
    for (const char* t : {"bom", "bitem"})
      ASSERT_TRUE(db_->exec(QStringLiteral("DELETE FROM %1").arg(db_->qualified("ST", QLatin1String(t)))));
    add("bom",
        {{"prodno", "SET1"}, {"stdqty", QVariant::fromValue(dec("1"))}, {"tcost", QVariant::fromValue(dec("20"))}});
    add("bitem", {{"prodno", "SET1"},
                  {"goodno", "A001"},
                  {"bomqty", QVariant::fromValue(dec("2"))},
                  {"unitcost", QVariant::fromValue(dec("10"))},
                  {"line_no", QVariant::fromValue(dec("1"))}});
    // Written before the screen opens, because the texts are checked as they stand right after
    // opening.
    setMark(250, 1, c.decimals);
    setMark(251, 1, c.decimals);
    frame::setnmark(QStringLiteral("2"), 129, 1, QLatin1String(c.bomdec));
    auto* s = open<BomScreen>("bom", 2, 4);
    ASSERT_TRUE(s);
    forms::CursorModel* m = s->lineGrid()->model();
    // Compares the text of the box and not its value, since 1 and 1.00 are the same number and
    // only the text shows the decimals.
    EXPECT_EQ(s->findChild<forms::LabeledText*>("getkey3")->box()->text(), c.stdqty);
    EXPECT_EQ(s->findChild<forms::LabeledText*>("getkey4")->box()->text(), c.tcost);
    EXPECT_EQ(m->text(0, BomScreen::Quantity), c.bomqty);
    EXPECT_EQ(m->text(0, BomScreen::UnitCost), c.unitcost);
    s->bar()->click(RecordBar::Edit);
    EXPECT_TRUE(s->enterCell(0, BomScreen::Quantity, "1.5"));
    // Checked in the cursor before the save and in the table after it: the rounding happens when
    // the cell is entered, not only when the row is stored.
    EXPECT_EQ(s->cursor("bitem_v")->num("bomqty"), dec(c.kept));
    answers = {frame::kMsgNo};
    s->bar()->click(RecordBar::Save);
    auto l = rows("bitem");
    ASSERT_TRUE(l->first());
    EXPECT_EQ(l->num("bomqty"), dec(c.kept));
    s->bar()->click(RecordBar::Close);
    QApplication::processEvents();
  }
}

TEST_P(BomScreenTest, CopyNeedsACodeAndRemarkKeptWithBlankSeparator) {
  auto* s = open<BomScreen>("bom", 2, 4);
  ASSERT_TRUE(s);
  s->bar()->click(RecordBar::New);
  // Called with the code box still empty, so it ends with the message and opens no dialog; that is
  // why no onModal is armed here.
  s->copyFrom();
  EXPECT_EQ(shown, QStringList{"請先輸入成品代號"});
  shown.clear();

  // A code that is no goods code keeps the focus, without a message; the save does not go on.
  typeInto(s->codeField()->box(), "ZZZ");
  QTest::keyClick(s->codeField()->box(), Qt::Key_Tab);
  EXPECT_TRUE(s->codeField()->box()->hasFocus());
  EXPECT_TRUE(shown.isEmpty()) << shown.join('|').toStdString();
  // The unknown code holds the save back: the screen stays in its adding state and no row is
  // written.
  s->bar()->click(RecordBar::Save);
  EXPECT_EQ(s->condFlag(), EditState::Add);
  EXPECT_EQ(rows("bom")->count(), 0);

  // Entering an empty date gives today's.
  s->findChild<forms::LabeledText*>("getkey2")->box()->setFocus();
  // Today is the date given to startProgram in the fixture, not the date of the machine running
  // the test.
  EXPECT_EQ(s->cursor("bom_v")->date("datadate"), QDate(2026, 12, 27));

  frame::setnmark(QStringLiteral("2"), 170, 1, QStringLiteral(" "));  // bomremsep blank: the remark stays
  typeInto(s->codeField()->box(), "SET1");
  QTest::keyClick(s->codeField()->box(), Qt::Key_Tab);
  s->findChild<forms::RemarkBox*>("textget1")->setPlainText("自己的備註");
  s->lineGrid()->enter();
  EXPECT_TRUE(s->enterCell(0, BomScreen::GoodsCode, "A001"));
  answers = {frame::kMsgNo};
  s->bar()->click(RecordBar::Save);
  auto h = rows("bom");
  ASSERT_EQ(h->count(), 1);
  h->first();
  // With the separator at "0" the same save would have replaced this text with the padded code
  // A001.
  EXPECT_EQ(h->text("rem"), "自己的備註");
}

// The combo copied from has a total of 99 although its one line comes to 1 x 5 = 5. The mismatch
// is deliberate test data: a total recomputed during the copy or the bulk add would show as
// something other than 99.
TEST_P(BomScreenTest, CopyBulkAddAndPrint) {
  add("bom", {{"prodno", "A001"},
              {"stdqty", QVariant::fromValue(dec("2"))},
              {"tcost", QVariant::fromValue(dec("99"))},
              {"rem", "舊的"}});
  add("bitem", {{"prodno", "A001"},
                {"goodno", "B002"},
                {"bomqty", QVariant::fromValue(dec("1"))},
                {"unitcost", QVariant::fromValue(dec("5"))},
                {"line_no", 1}});
  setMark(266, 2, "01");
  auto* s = open<BomScreen>("bom", 2, 4);
  ASSERT_TRUE(s);
  s->bar()->click(RecordBar::New);
  typeInto(s->codeField()->box(), "SET1");
  QTest::keyClick(s->codeField()->box(), Qt::Key_Tab);
  onModal<CodeDialog>([&](CodeDialog* d) {
    EXPECT_EQ(d->windowTitle(), "成品組立複製視窗");
    typeInto(d->codeField()->box(), "A001");
    d->okButton()->click();
  });
  s->copyButton()->click();
  db::Cursor* h = s->cursor("bom_v");
  EXPECT_EQ(h->num("tcost"), dec("99")) << "the stored total, even when the lines do not add up to it";
  EXPECT_EQ(h->num("stdqty"), dec("2"));
  EXPECT_EQ(h->date("datadate"), QDate(2026, 12, 27));
  db::Cursor* lines = s->cursor("bitem_v");
  ASSERT_EQ(lines->count(), 1);
  lines->first();
  EXPECT_EQ(lines->num("unitcost"), dec("5"));

  // The bulk goods selection answers the ticked codes: each becomes a line, then the blank lines.
  forms::registerPicker("ogoodadd", [](const forms::PickRequest&) { return QVariant(QStringList{"A001", "M01"}); });
  s->bulkButton()->click();
  // One line copied, two picked codes and twenty blank lines, 23 in all. Row 1 is thus the first
  // picked code.
  EXPECT_EQ(lines->count(), 1 + 2 + 20);
  lines->go(1);
  EXPECT_EQ(lines->text("goodno").trimmed(), "A001");
  EXPECT_TRUE(lines->num("line_no").isZero());
  EXPECT_EQ(h->num("tcost"), dec("99")) << "the bulk add leaves the total";
  // Registering the name again puts this answer in place of the former one; an empty list brings
  // only the message.
  forms::registerPicker("ogoodadd", [](const forms::PickRequest&) { return QVariant(QStringList{}); });
  shown.clear();
  s->bulkButton()->click();
  EXPECT_EQ(shown, QStringList{"無資料代入"});
  forms::unregisterPicker("ogoodadd");

  answers = {frame::kMsgNo};
  s->bar()->click(RecordBar::Save);
  // The table also holds the line of the combo copied from: that one plus the three of SET1.
  EXPECT_EQ(rows("bitem")->count(), 1 + 3) << "blank lines disappear at save";

  // Print opens the combo list for the shown code.
  bool printed = false;
  // Armed before the Print click, which returns only when the list screen has closed. The flag
  // proves the body ran, since its checks would otherwise be skipped without a failure.
  whenOpen<PbomScreen>("pbom", [&](PbomScreen* p) {
    printed = true;
    EXPECT_EQ(p->codeField()->box()->text().trimmed(), "SET1");
  });
  s->bar()->click(RecordBar::Print);
  EXPECT_TRUE(printed);
}

TEST_P(BomScreenTest, AdjustWindowsEditTheHookOrSayItIsMissing) {
  auto* s = open<BomScreen>("bom", 2, 4);
  ASSERT_TRUE(s);
  const QString hook = QDir(folder()).filePath("prg/Scr_bom");
  onModal<AdjustWindow>([&](AdjustWindow* w) {
    EXPECT_EQ(w->windowTitle(), "調整視窗");
    shot(w, "scr_bom");
    // The first OK finds no file and leaves the window open, so the same body can create the file
    // and press OK again. An empty file is enough.
    w->okButton()->click();
    EXPECT_EQ(shown, QStringList{"欄位名稱調整檔(" + QDir::toNativeSeparators(hook) + "),不存在"});
    EXPECT_FALSE(QFile::exists(hook)) << "nothing is created";
    QDir(folder()).mkpath("prg");
    QFile f(hook);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    shown.clear();
    // A second timer is needed because the next OK blocks while the editor is open. By the time it
    // fires, the active modal window is the editor and no longer the adjust window.
    QTimer::singleShot(0, [] {  // the program editor opens on the file; close it
      if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) d->accept();
    });
    w->okButton()->click();
    EXPECT_EQ(shown, QStringList{"請按確定鈕開始編譯程式!"});
    w->quitButton()->click();
  });
  s->bar()->click(RecordBar::Adjust);
}

// P takes 2 of A and 1 of B, and A takes 3 of X and 1 of Y. Exploded, X is 2 x 3 = 6 and Y is 2 x
// 1 = 2. The standard quantity 5 of P does not scale these figures.
TEST_P(ScreensTest, PbomExplodesTheStoredCombo) {
  for (auto [code, name] : {std::pair{"P", "套餐"}, {"A", "甲組"}, {"B", "乙品"}, {"X", "丙料"}, {"Y", "丁料"}})
    add("goods", {{"goodno", code}, {"goodname", QString::fromUtf8(name)}, {"unit", "個"}});
  add("bom", {{"prodno", "P"}, {"stdqty", QVariant::fromValue(dec("5"))}, {"datadate", QDate(2026, 1, 2)}});
  add("bom", {{"prodno", "A"}, {"stdqty", QVariant::fromValue(dec("1"))}});
  add("bitem", {{"prodno", "P"}, {"goodno", "A"}, {"bomqty", QVariant::fromValue(dec("2"))}, {"line_no", 1}});
  add("bitem", {{"prodno", "P"}, {"goodno", "B"}, {"bomqty", QVariant::fromValue(dec("1"))}, {"line_no", 2}});
  add("bitem", {{"prodno", "A"}, {"goodno", "X"}, {"bomqty", QVariant::fromValue(dec("3"))}, {"line_no", 1}});
  add("bitem", {{"prodno", "A"}, {"goodno", "Y"}, {"bomqty", QVariant::fromValue(dec("1"))}, {"line_no", 2}});
  setMark(266, 2, "02");
  frame::globals().xsyspath = QStringLiteral(STOREPOS_SOURCE_DIR "/rpt");
  frame::registerReportFunctions();  // as the start-up does

  // "level parent code qty final" of every detail line of the text output.
  auto detail = [](const QString& file) {
    // EXPECT is used because ASSERT cannot leave a function that returns a value. A file that did
    // not open reads as empty and gives an empty list.
    QFile f(file);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
    QStringList out;
    for (const QString& line : QString::fromUtf8(f.readAll()).split('\n')) {
      const QStringList w = line.simplified().split(' ');
      // Keeps only lines that start with a level and a one-letter parent code, which drops
      // headings and totals. Goods used as parents in this test must therefore have one-letter
      // codes.
      if (w.size() >= 5 && (w[0] == "1" || w[0] == "2") && w[1].size() == 1)
        out << QStringList{w[0], w[1], w[2], w[3], w[4]}.join(' ') + (line.contains('*') ? " *" : "");
    }
    return out;
  };

  bool ran = false;
  whenOpen<PbomScreen>("pbom", [&](PbomScreen* s) {
    ran = true;
    EXPECT_EQ(s->windowTitle(), "貨品組立資料列印");
    EXPECT_EQ(s->codeField()->box()->text().trimmed(), "P");
    sp::test::expectFitsSmallScreen(s, QStringLiteral("pbom_fit"));
    shot(s, "pbom");
    s->typeChoice()->button(2)->click();
    const QString multi = folder() + "/multi.txt";
    if (!qgetenv("STOREPOS_SHOTS").isEmpty())
      s->renderTo(QString::fromLocal8Bit(qgetenv("STOREPOS_SHOTS")) + "/pbom_m.pdf", report::OutputMode::Pdf);
    auto r = s->renderTo(multi, report::OutputMode::TextFile);
    EXPECT_TRUE(r.ok) << r.message.toStdString();
    // All first-level lines come before the second level. A has lines of its own and so carries no
    // star; the other three are final.
    EXPECT_EQ(detail(multi), (QStringList{"1 P A 甲組 2.000000", "1 P B 乙品 1.000000 *", "2 A X 丙料 6.000000 *",
                                          "2 A Y 丁料 2.000000 *"}));
    s->typeChoice()->button(3)->click();
    const QString last = folder() + "/final.txt";
    r = s->renderTo(last, report::OutputMode::TextFile);
    EXPECT_TRUE(r.ok) << r.message.toStdString();
    // Only the starred lines remain, and A is left out because its parts stand for it.
    EXPECT_EQ(detail(last), (QStringList{"1 P B 乙品 1.000000 *", "2 A X 丙料 6.000000 *", "2 A Y 丁料 2.000000 *"}));

    // The export button without ex_pbom: the raw rows as a spreadsheet file.
    answers = {frame::kMsgYes};
    // The final-only choice made above is still in force, which is why the file holds three rows
    // and not four.
    s->printPanel()->button(forms::PrintPanel::Export)->click();
    ASSERT_EQ(s->lastResult().files.size(), 1) << shown.join('|').toStdString();
    QFile csv(s->lastResult().files.first());
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const QString raw = QString::fromUtf8(csv.readAll());
    EXPECT_TRUE(raw.contains("goodname")) << raw.toStdString();
    EXPECT_EQ(raw.count('\n'), 4) << "the header line and the three last-level rows";

    // A code that is no combo prints nothing.
    shown.clear();
    // B exists as a goods code but has no combo row, so it is the report and not the goods check
    // that refuses it.
    s->codeField()->box()->setText("B");
    r = s->renderTo(folder() + "/none.txt", report::OutputMode::TextFile);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(shown, QStringList{"組立表中無此成品代號資料"});
    s->printPanel()->button(forms::PrintPanel::Exit)->click();
  });
  openComboList("P");
  EXPECT_TRUE(ran);
  EXPECT_FALSE(frame::ScreenRegistry::instance().isOpen("pbom"));
}

// The screen opens in its adding state because no list exists for G1 yet. A list stored by someone
// else in the meantime must block the save, or the goods would end up with two rows.
TEST_P(ScreensTest, GppriceFailingOnARowSavedElsewhereKeepsTheTyping) {
  add("goods", {{"goodno", "G1"}, {"goodname", "紅茶"}});
  bool ran = false;
  whenOpen<GppriceScreen>("gpprice", [&](GppriceScreen* s) {
    ran = true;
    EXPECT_EQ(s->windowTitle(), "貨品包裝價目基本資料");
    EXPECT_EQ(s->condFlag(), EditState::Add);
    EXPECT_EQ(s->findChild<forms::LabeledText*>("getkey1")->box()->text().trimmed(), "G1");
    EXPECT_EQ(s->findChild<forms::LabeledText*>("getkey2")->box()->text(), "紅茶");
    sp::test::expectFitsSmallScreen(s, QStringLiteral("gpprice"));
    typeInto(s->nameBox(1), "大杯");
    typeInto(s->priceBox(1), "10");
    // Meanwhile another workstation stores a list for the same goods.
    add("gpprice", {{"goodno", "G1"}, {"gpname1", "別人的"}});
    s->saveButton()->click();
    EXPECT_EQ(shown, QStringList{"存檔不成功!請檢查及重新輸入!(01111111111)"});
    EXPECT_TRUE(s->isVisible()) << "存檔 closes only after a save that stored the row";
    EXPECT_EQ(s->nameBox(1)->text(), "大杯");
    // Compared as a number, so the decimals the price box shows do not matter.
    EXPECT_EQ(s->priceBox(1)->text().trimmed().toDouble(), 10.0);
    EXPECT_EQ(s->condFlag(), EditState::Add);
    s->giveUpButton()->click();
    EXPECT_FALSE(s->isVisible());
  });
  openPackagePrices("G1");
  EXPECT_TRUE(ran);
  auto c = rows("gpprice");
  ASSERT_EQ(c->count(), 1) << "no second row for the goods";
  c->first();
  EXPECT_EQ(c->text("gpname1").trimmed(), "別人的");
}

// The screen is opened twice on the same row: the first save succeeds, the second meets a row
// changed after it was read. The columns numbered 11 are filled beforehand to prove that a save
// does not blank them.
TEST_P(ScreensTest, GppriceEditsTheFirstStoredRowAndLeavesSlotsElevenToTwentyAlone) {
  add("goods", {{"goodno", "G1"}, {"goodname", "紅茶"}});
  add("goods", {{"goodno", "G2"}, {"goodname", "綠茶"}});
  add("gpprice",
      {{"goodno", "G1"}, {"gpname1", "小杯"}, {"gpname11", "保留"}, {"gprice11", QVariant::fromValue(dec("9"))}});
  whenOpen<GppriceScreen>("gpprice", [&](GppriceScreen* s) {
    EXPECT_EQ(s->condFlag(), EditState::Edit);
    EXPECT_EQ(s->nameBox(1)->text().trimmed(), "小杯");
    typeInto(s->nameBox(1), "中杯");
    typeInto(s->goodsBox(4), "NOPE");
    EXPECT_FALSE(s->goodsBox(4)->runLeaveCheck());
    EXPECT_EQ(shown, QStringList{"此資料不在檔內"});
    typeInto(s->goodsBox(4), "G2");
    s->saveButton()->click();
    EXPECT_FALSE(s->isVisible()) << shown.join('|').toStdString();
  });
  openPackagePrices("G1");
  // Edited elsewhere after it was read: the save fails and the typing stays.
  whenOpen<GppriceScreen>("gpprice", [&](GppriceScreen* s) {
    // The list still holds the refusal from the first round, and the comparison below expects
    // exactly one message.
    shown.clear();
    typeInto(s->nameBox(2), "特大");
    // Changes the very column being typed into, so the final check shows which of the two values
    // was kept.
    ASSERT_TRUE(db_->exec(QStringLiteral("UPDATE %1 SET gpname2 = 'x'").arg(db_->qualified("ST", "gpprice"))));
    s->saveButton()->click();
    EXPECT_EQ(shown, QStringList{"存檔不成功!請檢查及重新輸入!(01111111111)"});
    EXPECT_TRUE(s->isVisible());
    EXPECT_EQ(s->nameBox(2)->text(), "特大");
    EXPECT_EQ(s->nameBox(1)->text().trimmed(), "中杯");
    s->giveUpButton()->click();
  });
  openPackagePrices("G1");
  auto c = rows("gpprice");
  ASSERT_EQ(c->count(), 1);
  c->first();
  // This name comes from the first, successful save; the failed second one neither undid it nor
  // stored 特大.
  EXPECT_EQ(c->text("gpname1").trimmed(), "中杯");
  EXPECT_EQ(c->text("gpname2").trimmed(), "x") << "the other workstation's change stays";
  EXPECT_EQ(c->text("goodno4").trimmed(), "G2");
  EXPECT_EQ(c->text("gpname11").trimmed(), "保留");
  EXPECT_EQ(c->num("gprice11"), dec("9"));
}

// Runs each test once per backend and ends its name with the backend instead of an index, so a
// failure says which database it came from.
INSTANTIATE_TEST_SUITE_P(Backends, ScreensTest, ::testing::ValuesIn(sp::test::backends()),
                         [](const auto& info) { return std::string(sp::test::backendName(info.param)); });
// The derived fixture is a suite of its own and is not covered by the line for its base, so it has
// to be instantiated separately.
INSTANTIATE_TEST_SUITE_P(Backends, BomScreenTest, ::testing::ValuesIn(sp::test::backends()),
                         [](const auto& info) { return std::string(sp::test::backendName(info.param)); });

}  // namespace
}  // namespace sp::masters::test
