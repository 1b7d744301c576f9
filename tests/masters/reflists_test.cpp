// The ten reference lists: blank rows, hidden columns, rights, the warehouses' customer lookup,
// and the screens worked as a user works them.
#include <QHeaderView>

#include "forms/framework/search/pickers.h"
#include "frame/settings/settingscatalog.h"
#include "masters/reflists/projectlistscreen.h"
#include "masters/reflists/projects.h"
#include "masters/reflists/referencelistscreen.h"
#include "masters/reflists/reflists.h"
#include "reflists_fixture.h"

namespace sp::masters::test {
namespace {

using forms::ListSaveBar;

// One list with two rows to type into it: one that must survive the save and one that must not.
// The last two fields name the value by which the survivor is recognised when the table is read
// back.
struct BlankCase {
  const char* screen;
  std::vector<std::pair<const char*, const char*>> kept;     // survives: its blank-test field is filled
  std::vector<std::pair<const char*, const char*>> dropped;  // only the blank-test field is empty
  const char* keptField;
  const char* keptValue;
};

TEST_P(RefListsTest, EveryListDropsItsBlankRowsOnSave) {
  // The field that decides is not always the code. For ctmkind, tkind and sender it is the name,
  // so a row with only a number or code filled in counts as blank and is dropped.
  const BlankCase cases[] = {
      {"sales", {{"salesno", "S01"}}, {{"salesname", "無代號"}}, "salesno", "S01"},
      {"kind", {{"kindno", "飲料"}}, {{"line_no", "9"}}, "kindno", "飲料"},
      {"ctmkind", {{"ctmkname", "批發"}, {"line_no", "1"}}, {{"line_no", "2"}}, "ctmkname", "批發"},
      {"tkind", {{"tkindname", "退貨單"}}, {{"tkindno", "T9"}}, "tkindname", "退貨單"},
      {"desk", {{"deskno", "A1"}}, {{"deskname", "窗邊"}}, "deskno", "A1"},
      {"stock", {{"stno", "W1"}}, {{"stname", "總倉"}}, "stno", "W1"},
      {"curtype", {{"curtype", "USD"}}, {{"curname", "無代號"}}, "curtype", "USD"},
      {"sender", {{"sendername", "王大明"}}, {{"sender", "D01"}}, "sendername", "王大明"},
      {"dept", {{"deptno", "01"}}, {{"deptname", "無代號"}}, "deptno", "01"},
      {"case", {{"caseno", "P01"}}, {{"casename", "無代號"}}, "caseno", "P01"},
  };
  for (const BlankCase& bc : cases) {
    SCOPED_TRACE(bc.screen);
    const RefListDef* def = referenceList(QLatin1String(bc.screen));
    ASSERT_TRUE(def);
    // Projects need their own screen class, which adds the check for repeated codes; the other
    // lists share the general one. The pointer frees each screen before the next is made.
    std::unique_ptr<ReferenceListScreen> s(QLatin1String(bc.screen) == QLatin1String("case")
                                               ? new ProjectListScreen(*def)
                                               : new ReferenceListScreen(*def));
    ASSERT_TRUE(s->start(def->pad, def->entry));
    s->bar()->click(ListSaveBar::Edit);
    db::Cursor* c = s->cursor(def->view);
    // The row to keep goes in first. setValue writes to the current row, which is the one just
    // appended.
    for (const auto* rows : {&bc.kept, &bc.dropped}) {
      c->append();
      for (const auto& [f, v] : *rows) ASSERT_TRUE(c->setValue(QLatin1String(f), QString::fromUtf8(v))) << f;
    }
    // Projects count blank codes as repeated; every other list takes two blank rows too.
    if (def->screen != QLatin1String("case")) {
      // Rows with no field filled at all, next to the one that lacks only its deciding field. With
      // them four rows are appended, or two for projects, and one must be left.
      c->append();
      c->append();
    }
    shown.clear();
    s->bar()->click(ListSaveBar::Save);
    EXPECT_EQ(shown, QStringList{"存檔完畢!"});
    // A view is named after its table with _v added, so cutting two characters turns sales_v into
    // sales. The currency view is cur_v, which would give the wrong table, so it is mapped by
    // hand.
    const QString table = def->view == QLatin1String("cur_v") ? QStringLiteral("currency") : def->view.chopped(2);
    auto stored = rows(table.toLatin1().constData());
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->count(), 1);
    stored->first();
    EXPECT_EQ(stored->text(QLatin1String(bc.keptField)), QString::fromUtf8(bc.keptValue));
    // Saving ends in the browsing state for every list, including sender, which opens in the
    // editing state.
    EXPECT_EQ(s->condFlag(), forms::EditState::Browse);
  }
}

TEST_P(RefListsTest, UndoBringsBackTheListAsRead) {
  add("tkind", {{"tkindno", "01"}, {"tkindname", "銷貨單"}});
  add("tkind", {{"tkindno", "02"}, {"tkindname", "退貨單"}});
  ReferenceListScreen s(*referenceList("tkind"));
  ASSERT_TRUE(s.start(1, 7));
  s.bar()->click(ListSaveBar::Edit);
  db::Cursor* c = s.cursor("tkind_v");
  // One change of each kind, so that undo has to restore a field, bring back a removed row and
  // take away an appended one. The cursor must move on before remove(), or the changed row itself
  // would go.
  c->first();
  c->setValue("tkindname", "改名");
  c->next();
  c->remove();
  c->append();
  c->setValue("tkindname", "新單");
  s.bar()->click(ListSaveBar::Undo);
  // The count alone would also fit a list with one row lost and one added, so both names are
  // checked as well, in the order they were read.
  ASSERT_EQ(c->count(), 2);
  c->first();
  EXPECT_EQ(c->text("tkindname"), QStringLiteral("銷貨單"));
  c->next();
  EXPECT_EQ(c->text("tkindname"), QStringLiteral("退貨單"));
  // Undo throws the changes away without asking or reporting anything.
  EXPECT_TRUE(shown.isEmpty());
}

TEST_P(RefListsTest, EditRightDeniedOffersOnlyClose) {
  add("desk", {{"deskno", "A1"}, {"deskname", "窗邊"}});
  frame::setting::put(frame::setting::loginmode, '1');
  // The rights belong to pad 1, entry 10, the same pair the list is opened with below. The only 0
  // stands in the fourth position, and it is the one that takes away editing.
  frame::globals().setRights(1, 10, QStringLiteral("1110111111"));
  // The body has to be handed over before open() is called, because opening this modal list
  // returns only after it is closed. The body must therefore close the screen itself.
  whenOpen<ReferenceListScreen>("desk", [](ReferenceListScreen* s) {
    ListSaveBar* bar = s->bar();
    EXPECT_EQ(s->cursor("desk_v")->count(), 1) << "the rows are shown";
    for (auto b : {ListSaveBar::Edit, ListSaveBar::Print, ListSaveBar::Search, ListSaveBar::Adjust})
      EXPECT_FALSE(bar->button(b)->isVisible()) << b;
    EXPECT_FALSE(bar->button(ListSaveBar::Save)->isEnabled());
    EXPECT_FALSE(bar->button(ListSaveBar::Undo)->isEnabled());
    EXPECT_TRUE(bar->button(ListSaveBar::Close)->isVisible());
    EXPECT_TRUE(bar->button(ListSaveBar::Close)->isEnabled());
    // Calls the bar directly, past the hidden button, to show that the right is checked by the
    // action too and not only by hiding the button.
    bar->click(ListSaveBar::Edit);
    EXPECT_EQ(s->condFlag(), forms::EditState::Browse) << "修改 refused";
    QTest::mouseClick(bar->button(ListSaveBar::Close), Qt::LeftButton);
  });
  frame::ScreenRegistry::instance().open(QStringLiteral("desk"), frame::MenuPair{1, 10});
  EXPECT_FALSE(frame::ScreenRegistry::instance().isOpen(QStringLiteral("desk")));
}

TEST_P(RefListsTest, StopAndDecimalsColumnsHiddenAndKept) {
  add("sales", {{"salesno", "S01"}, {"salesname", "李四"}, {"stopmark", 1}});
  add("currency", {{"curtype", "USD"}, {"curname", "美金"}, {"curdec", 2}});
  {
    // The inner blocks destroy each screen before the next is opened, so each one starts from the
    // stored rows and the current settings.
    ReferenceListScreen s(*referenceList("sales"));
    ASSERT_TRUE(s.start(1, 3));
    // columnOf still finds a hidden column, so the test can ask about it by field name.
    EXPECT_TRUE(s.lineGrid()->grid()->isColumnHidden(s.columnOf("stopmark")));
    s.bar()->click(ListSaveBar::Edit);
    db::Cursor* c = s.cursor("sales_v");
    c->first();
    c->setValue("salesname", "李四改");
    s.bar()->click(ListSaveBar::Save);
  }
  // Only the name was edited. The save must write the row without clearing a field the user had no
  // column to see.
  EXPECT_EQ(countWhere("sales", "stopmark = 1"), 1) << "the hidden stop mark is kept";
  {
    ReferenceListScreen s(*referenceList("curtype"));
    ASSERT_TRUE(s.start(4, 5));
    EXPECT_TRUE(s.lineGrid()->grid()->isColumnHidden(s.columnOf("curdec")));
    s.bar()->click(ListSaveBar::Edit);
    s.cursor("cur_v")->first();
    s.cursor("cur_v")->setValue("curname", "美元");
    s.bar()->click(ListSaveBar::Save);
  }
  EXPECT_EQ(countWhere("currency", "curdec = 2"), 1);
  // The setting is changed before a new screen is made, since whether the column is hidden is
  // checked right after the start.
  frame::setting::put(frame::setting::amtdecmode, '2');
  ReferenceListScreen s(*referenceList("curtype"));
  ASSERT_TRUE(s.start(4, 5));
  EXPECT_FALSE(s.lineGrid()->grid()->isColumnHidden(s.columnOf("curdec"))) << "amtdecmode 2 shows it";
}

TEST_P(RefListsTest, StockTransferCustomerIsLookedUp) {
  add("ctm", {{"ctmno", "C001"}, {"ctmname", "大華商行"}});
  // The warehouse row stores only the customer's code. The name expected in the grid has to come
  // from the ctm row above.
  add("stock", {{"stno", "W1"}, {"stname", "總倉"}, {"ctmno2", "C001"}});
  // The customer picker answers a code.
  forms::registerPicker(QStringLiteral("seekctm"), [](const forms::PickRequest&) { return QVariant("C001"); });
  whenOpen<ReferenceListScreen>("stock", [this](ReferenceListScreen* s) {
    QTableView* view = s->lineGrid()->grid();
    // The name is addressed by its position, column 3, while the code column is found through its
    // field name. Moving the columns would break the first but not the second.
    const int name = 3, code = s->columnOf("ctmno2");
    EXPECT_EQ(view->model()->index(0, name).data().toString(), QStringLiteral("大華商行"));
    QTest::mouseClick(s->bar()->button(ListSaveBar::Edit), Qt::LeftButton);
    // A code no customer has: refused, the cell keeps it open.
    typeCell(view, 0, code, QStringLiteral("NOPE"));
    EXPECT_EQ(shown, QStringList{"此資料不在檔內"});
    // The refused text never reaches the row, so the old code is still there.
    EXPECT_EQ(s->cursor("stock_v")->text("ctmno2"), QStringLiteral("C001"));
    QApplication::processEvents();
    // Appending a second warehouse; F2 on its transfer cell picks the customer.
    QTest::keyClick(view, Qt::Key_Escape);
    // This row is added through the cursor and not by the grid, so refreshFromData must follow
    // before the view can give an index for row 1.
    s->cursor("stock_v")->append();
    s->cursor("stock_v")->setValue("stno", "W2");
    s->lineGrid()->refreshFromData();
    view->setCurrentIndex(view->model()->index(1, code));
    view->setFocus();
    QTest::keyClick(view, Qt::Key_F2);
    // The picked code brings its customer's name into the row just as a stored code does.
    EXPECT_EQ(view->model()->index(1, name).data().toString(), QStringLiteral("大華商行"));
    // The refusal of NOPE is still in shown and would spoil the comparison after the save.
    shown.clear();
    QTest::mouseClick(s->bar()->button(ListSaveBar::Save), Qt::LeftButton);
    EXPECT_EQ(shown, QStringList{"存檔完畢!"});
    shot(s, "stock");
    QTest::mouseClick(s->bar()->button(ListSaveBar::Close), Qt::LeftButton);
  });
  frame::ScreenRegistry::instance().open(QStringLiteral("stock"), frame::MenuPair{1, 11});
  // The picker is registered outside the test object, so it would go on answering C001 in later
  // tests if it stayed.
  forms::unregisterPicker(QStringLiteral("seekctm"));
  // Two rows prove both halves: W1 kept its code through the refused entry, and W2 got the picked
  // one.
  EXPECT_EQ(countWhere("stock", "ctmno2 = 'C001'"), 2);
}

// A user at the desk list: 修改, types a new table into the grid, ticks 暫停, 存檔.
TEST_P(RefListsTest, DeskListWorkedAsAUser) {
  add("desk", {{"deskno", "A1"}, {"deskname", "窗邊"}});
  whenOpen<ReferenceListScreen>("desk", [this](ReferenceListScreen* s) {
    EXPECT_EQ(s->windowTitle(), QStringLiteral("桌號資料建立管理系統"));
    ListSaveBar* bar = s->bar();
    EXPECT_FALSE(bar->button(ListSaveBar::Save)->isEnabled());
    QTableView* view = s->lineGrid()->grid();
    EXPECT_EQ(view->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("暫停"));
    // Column 2 is a tick box that a single click changes, so the click is tried first while
    // browsing, where it must do nothing.
    clickCell(view, 0, 2);
    EXPECT_EQ(s->cursor("desk_v")->integer("clsmark"), 0) << "no click while browsing";
    QTest::mouseClick(bar->button(ListSaveBar::Edit), Qt::LeftButton);
    // While this list is being edited, Close is disabled, so the user has to save or undo first.
    EXPECT_FALSE(bar->button(ListSaveBar::Close)->isEnabled());
    view->setCurrentIndex(view->model()->index(0, 0));
    QTest::keyClick(view, Qt::Key_Down);  // the last row: a new one
    // Asserted because the cells typed next are in row 1, which exists only if the down key added
    // it.
    ASSERT_EQ(view->model()->rowCount(), 2);
    typeCell(view, 1, 0, QStringLiteral("B2"));
    typeCell(view, 1, 1, QStringLiteral("包廂"));
    clickCell(view, 1, 2);
    typeCell(view, 1, 3, QStringLiteral("二樓"));
    shot(s, "desk");
    QTest::mouseClick(bar->button(ListSaveBar::Save), Qt::LeftButton);
    EXPECT_EQ(shown, QStringList{"存檔完畢!"});
    EXPECT_TRUE(bar->button(ListSaveBar::Close)->isEnabled());
    QTest::mouseClick(bar->button(ListSaveBar::Close), Qt::LeftButton);
  });
  frame::ScreenRegistry::instance().open(QStringLiteral("desk"), frame::MenuPair{1, 10});
  // Read from the table after the screen has closed, so the checks see what was stored and not
  // what the grid held.
  auto c = rows("desk");
  ASSERT_EQ(c->count(), 2);
  ASSERT_TRUE(c->locate([](const db::Cursor& r) { return r.text("deskno") == QLatin1String("B2"); }));
  EXPECT_EQ(c->text("deskname"), QStringLiteral("包廂"));
  // The click that did nothing while browsing sets the mark once the list is in the editing state.
  EXPECT_EQ(c->integer("clsmark"), 1);
  EXPECT_EQ(c->text("desknote1"), QStringLiteral("二樓"));
}

// The delivery staff open ready for typing, and savable at once; the department list opens
// beside the others.
TEST_P(RefListsTest, SenderStartsOpenAndDeptIsModeless) {
  whenOpen<ReferenceListScreen>("sender", [this](ReferenceListScreen* s) {
    // The delivery staff list uses the hook name Scr_sales and not one made from its own name, so
    // the hook name cannot be used to tell the lists apart.
    EXPECT_EQ(s->hookName(), QStringLiteral("Scr_sales"));
    EXPECT_EQ(s->condFlag(), forms::EditState::Edit);
    EXPECT_TRUE(s->bar()->button(ListSaveBar::Save)->isEnabled());
    // Unlike the desk list, this one leaves Close enabled while editing, so leaving with typed
    // rows is possible and needs a question.
    EXPECT_TRUE(s->bar()->button(ListSaveBar::Close)->isEnabled());
    QTableView* view = s->lineGrid()->grid();
    s->lineGrid()->enter();  // entering the empty grid gives a blank row
    typeCell(view, 0, 0, QStringLiteral("D01"));
    typeCell(view, 0, 1, QStringLiteral("陳送貨"));
    QTest::mouseClick(s->bar()->button(ListSaveBar::Save), Qt::LeftButton);
    EXPECT_EQ(shown, QStringList{"存檔完畢!"});
    QTest::mouseClick(s->bar()->button(ListSaveBar::Close), Qt::LeftButton);
  });
  frame::ScreenRegistry::instance().open(QStringLiteral("sender"), frame::MenuPair{4, 6});
  EXPECT_EQ(countWhere("sender", "sender = 'D01'"), 1);
  // No body is handed over here: the department list is not modal, so open() returns at once with
  // the screen, and the test releases it at the end.
  auto* dept = open<ReferenceListScreen>("dept", 4, 7);
  ASSERT_TRUE(dept);
  EXPECT_TRUE(frame::ScreenRegistry::instance().isOpen(QStringLiteral("dept"))) << "modeless: open() came back";
  EXPECT_EQ(dept->windowTitle(), QStringLiteral("部門資料建立"));
  dept->release();
}

// A row typed on the delivery staff and 離開 pressed: "是否存檔" saves, drops or stays.
TEST_P(RefListsTest, LeavingTheSenderListWithATypedRowAsks) {
  // closes says whether the answer lets the screen go, and stored how many D02 rows the table must
  // then hold. Cancel stores nothing, because its row is undone before the screen is finally
  // closed.
  struct Case {
    const char* name;
    int answer;
    bool closes;
    int stored;
  } cases[] = {
      {"Yes", frame::kMsgYes, true, 1},
      {"No", frame::kMsgNo, true, 0},
      {"Cancel", frame::kMsgCancel, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The runs share one table, and the first stores D02. Without clearing it the counts for No
    // and Cancel would be 1 and not 0.
    ASSERT_TRUE(db_->exec(
        QStringLiteral("DELETE FROM %1").arg(db_->qualified(QStringLiteral("ST"), QStringLiteral("sender")))));
    shown.clear();
    answers = {c.answer};
    // Capturing by reference works because open() comes back only after the body has run, while
    // shown and the loop variable still exist.
    whenOpen<ReferenceListScreen>("sender", [&](ReferenceListScreen* s) {
      QTableView* view = s->lineGrid()->grid();
      s->lineGrid()->enter();
      typeCell(view, 0, 0, QStringLiteral("D02"));
      typeCell(view, 0, 1, QStringLiteral("林送貨"));
      QTest::mouseClick(s->bar()->button(ListSaveBar::Close), Qt::LeftButton);
      // value(0) gives an empty string when nothing was shown, so a missing question fails the
      // check without reading past the end of the list.
      EXPECT_EQ(shown.value(0), QStringLiteral("是否存檔"));
      // The registry is asked first, so the screen's own state is not read once the registry no
      // longer lists it as open.
      const bool open = frame::ScreenRegistry::instance().isOpen(QStringLiteral("sender")) && s->isVisible();
      EXPECT_EQ(!open, c.closes);
      if (open) {
        EXPECT_EQ(s->cursor("sender_v")->text("sendername"), QStringLiteral("林送貨")) << "the typing stays";
        // After Cancel the screen is still up and open() is still waiting. Undo drops the typed
        // row, so the second Close goes through without a question and lets open() return.
        s->bar()->click(ListSaveBar::Undo);
        shown.clear();
        QTest::mouseClick(s->bar()->button(ListSaveBar::Close), Qt::LeftButton);
        EXPECT_TRUE(shown.isEmpty()) << "nothing typed: no question";
      }
    });
    frame::ScreenRegistry::instance().open(QStringLiteral("sender"), frame::MenuPair{4, 6});
    EXPECT_EQ(countWhere("sender", "sender = 'D02'"), c.stored);
  }
  // Opened and left without typing: no question.
  shown.clear();
  // The blank row that comes from entering the grid must not count as a change, or merely looking
  // at the list would bring up the question.
  whenOpen<ReferenceListScreen>("sender", [](ReferenceListScreen* s) {
    s->lineGrid()->enter();  // the grid's own blank row is no typing
    QTest::mouseClick(s->bar()->button(ListSaveBar::Close), Qt::LeftButton);
  });
  frame::ScreenRegistry::instance().open(QStringLiteral("sender"), frame::MenuPair{4, 6});
  EXPECT_TRUE(shown.isEmpty());
}

TEST_P(RefListsTest, CustomerCategoryItemNumberedByItsPlace) {
  add("ctmkind", {{"line_no", 1}, {"ctmkname", "零售"}});
  ReferenceListScreen s(*referenceList("ctmkind"));
  ASSERT_TRUE(s.start(1, 6));
  QTableView* view = s.lineGrid()->grid();
  db::Cursor* c = s.cursor("ctmkind_v");
  s.bar()->click(ListSaveBar::Edit);
  // Column 1 is chosen so that the number cell in column 0 is not entered yet. Entering that cell
  // is what gives a row its number.
  view->setCurrentIndex(view->model()->index(0, 1));
  QTest::keyClick(view, Qt::Key_Down);  // a new row numbered 0
  view->setCurrentIndex(view->model()->index(1, 1));
  // go() counts from 0, so this is the second row, the one just added. The seeded row before it
  // has number 1.
  c->go(1);
  EXPECT_EQ(c->num("line_no"), db::Decimal(0));
  view->setCurrentIndex(view->model()->index(1, 0));  // entering its 項次 cell
  c->go(1);
  // The number is the row's place counted from 1, so the second row gets 2 in place of 0.
  EXPECT_EQ(c->num("line_no"), db::Decimal(2));
  typeCell(view, 1, 1, QStringLiteral("批發"));
  s.lineGrid()->insertLine();  // insert after the current row: every row renumbered
  c->last();
  // The new line goes in after row 2, and renumbering gives 1, 2 and 3. It now has a number but no
  // name, and the name decides, so the save still drops it.
  EXPECT_EQ(c->num("line_no"), db::Decimal(3));
  s.bar()->click(ListSaveBar::Save);
  EXPECT_EQ(shown, QStringList{"存檔完畢!"});
  EXPECT_EQ(countRows("ctmkind"), 2) << "the inserted blank row is dropped";
}

TEST_P(RefListsTest, EveryMenuEntryOpensItsList) {
  auto& r = frame::ScreenRegistry::instance();
  // The names include addredit, which is not among the lists walked below, so its registration is
  // checked only here.
  for (const char* name :
       {"sales", "kind", "ctmkind", "tkind", "desk", "stock", "curtype", "sender", "dept", "case", "addredit"})
    EXPECT_TRUE(r.exists(QLatin1String(name))) << name;
  for (const RefListDef& d : referenceLists()) {
    std::unique_ptr<ReferenceListScreen> s(new ReferenceListScreen(d));
    ASSERT_TRUE(s->start(d.pad, d.entry)) << d.screen.toStdString();
    EXPECT_EQ(s->windowTitle(), d.caption);
    // The delivery staff list is the only one that opens in the editing state; all the others wait
    // for the Edit button.
    EXPECT_EQ(s->condFlag(), d.screen == QLatin1String("sender") ? forms::EditState::Edit : forms::EditState::Browse);
    // isHidden() reports a button that was hidden on purpose, even if the window itself is not on
    // screen. isVisible() would be false for every button then and prove nothing.
    for (auto b : {ListSaveBar::Print, ListSaveBar::Search, ListSaveBar::Adjust})
      EXPECT_TRUE(s->bar()->button(b)->isHidden()) << d.screen.toStdString();
    // The temporary byte array lives until the call ends, so the pointer stays valid for shot()
    // but must not be kept.
    shot(s.get(), ("list_" + d.screen).toLatin1().constData());
  }
}

// The fixture's parameter is the backend, so every list is tested on each one, with the backend's
// name in the test's name.
INSTANTIATE_TEST_SUITE_P(Backends, RefListsTest, ::testing::ValuesIn(sp::test::backends()),
                         [](const auto& info) { return std::string(sp::test::backendName(info.param)); });

}  // namespace
}  // namespace sp::masters::test
