// The customer search ctmsfmt, its lists lookctm and lookcsales and the picker seekctm, on
// both backends: every criterion as a literal, case-sensitive text, the custom filters, the
// tax ID that must equal eight characters, the caller's customer cursor left as it was,
// and no temporary table left behind.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QInputMethodEvent>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <map>

#include "forms/framework/controls/keyfield.h"
#include "forms/framework/controls/rangepicker.h"
#include "forms/framework/search/hitlist.h"
#include "forms/framework/search/listsearch.h"
#include "forms/framework/search/searchdialogs.h"
#include "forms/framework/search/seekwindow.h"
#include "frame/data/tableaccess.h"
#include "frame/data/workspace.h"
#include "frame/messages/msgbox.h"
#include "frame/settings/globals.h"
#include "frame/settings/settings.h"
#include "platform/text/big5.h"
#include "schema/st_builder.h"
#include "support/fitcheck.h"
#include "support/programfixture.h"

namespace sp::forms::test {
namespace {

using Kind = SearchDialog::Kind;
// Both are negative, so every value from 0 up is free to name a grid row. pressOk treats the two
// alike and quits a list that opens; whether one was expected is told by the list name in the case
// table.
constexpr int kNoList = -2, kQuitList = -1;
const QString kBlank10(10, QLatin1Char(' '));

// Runs `act` on the modal window of type W as soon as it is the active one.
template <class W>
void whenOpen(std::function<void(W*)> act) {
  // A modal window blocks the code that opens it, so the act has to be queued beforehand and runs
  // inside the window's own event loop. As long as the active modal window is absent, of another
  // type or not yet exposed, the function queues itself again 10 ms later. It sets no limit to the
  // number of tries.
  QTimer::singleShot(10, [act] {
    auto* w = qobject_cast<W*>(QApplication::activeModalWidget());
    if (w && QTest::qWaitForWindowExposed(w)) act(w);
    else whenOpen<W>(act);
  });
}

// Keyboard typing: Latin keys as key presses, Chinese as the input method commits it.
void keyIn(QWidget* w, const QString& text) {
  for (const QChar ch : text) {
    if (ch.unicode() < 0x80) {
      QTest::keyClicks(w, QString(ch));
    } else {
      // Each such character gets a commit event of its own, so 電子 reaches the box as two edits,
      // not one.
      QInputMethodEvent e;
      e.setCommitString(QString(ch));
      QApplication::sendEvent(w, &e);
    }
  }
}

// Runs the search dialog against one backend. SetUp makes the tables ctm and sales and starts
// caller_, the form set that stands for the calling screen; the hits of a search open in its
// workspace. A test stores rows with customers(), fills the boxes with type() and presses OK
// through pressOk(), which also serves the modal list that may open. search() does the whole round
// in one call.
class CustomerSearchTest : public sp::test::ProgramFixture {
 protected:
  void SetUp() override {
    unqueued = frame::kMsgOk;                                                 // every question answered OK
    startProgram(QDate(), Record::All, sp::test::MessageForm::TitleAndText);  // no working day: the search takes none
    // A failed ASSERT inside a helper returns from that helper only, so the failure is asked for
    // here; otherwise the next step would run without what the helper had to set up. The same
    // holds after createTables.
    if (HasFatalFailure()) return;
    for (int n = 1; n <= 5; ++n) frame::set2mark(295 + n, 1, QStringLiteral("1"));  // C1 .. C5 shown
    createTables({"ctm", "sales"});
    if (HasFatalFailure()) return;
    caller_ = std::make_unique<FormSet>(QStringLiteral("caller"), QStringLiteral("呼叫畫面"));
    ASSERT_TRUE(caller_->start());
  }
  void TearDown() override {
    // The form set was made after startProgram, so it goes before stopProgram, in the reverse
    // order.
    caller_.reset();
    stopProgram();
  }

  // The six rows are chosen so that a wrong match shows. 電子 is in the names of K01, K02 and K05
  // but not in K06, where a % stands before 子. K03 and K04 hold abc and ABC. K02 and K05 share the
  // tax ID 22222222, while K03 and K04 have tax IDs of nine and ten characters, whose first eight
  // must not be enough. K03, K05 and K06 have no salesperson.
  void customers() {
    add("sales", {{"salesno", "E1"}});
    add("sales", {{"salesno", "E2"}});
    add("ctm", {{"ctmno", "K01"},
                {"ctmname", "台北電子行"},
                {"shortname", "北電"},
                {"tel1", "02-1234"},
                {"idno", "12345678"},
                {"addressc", "台北市中山路"},
                {"salesno", "E1"},
                {"udcname1", "A"}});
    add("ctm", {{"ctmno", "K02"},
                {"ctmname", "台中電子"},
                {"shortname", "中電"},
                {"tel1", "04-555"},
                {"idno", "22222222"},
                {"addressc", "台中市"},
                {"salesno", "E1"},
                {"udcname1", "B"}});
    add("ctm", {{"ctmno", "K03"},
                {"ctmname", "abc公司"},
                {"shortname", "abc"},
                {"tel1", "02-777"},
                {"idno", "876543219"},
                {"udcname1", "A"}});
    add("ctm", {{"ctmno", "K04"},
                {"ctmname", "ABC行"},
                {"shortname", "ABC"},
                {"tel1", "07-02"},
                {"idno", "5555555555"},
                {"salesno", "E2"},
                {"udcname1", "ABCDEFGHIJKLMNOPQRST"}});
    add("ctm", {{"ctmno", "K05"}, {"ctmname", "%電子"}, {"tel1", "0%1"}, {"idno", "22222222"}});
    add("ctm", {{"ctmno", "K06"}, {"ctmname", "台%子"}, {"tel1", "06-1"}});
  }

  // A criterion is either a key field or a captioned text, and either way the edit box inside is
  // wanted. Null when the dialog has neither under that name.
  static QLineEdit* box(SearchDialog& d, const QString& name) {
    if (auto* k = d.findChild<KeyField*>(name)) return k->box();
    if (auto* t = d.findChild<LabeledText*>(name)) return t->box();
    return nullptr;
  }
  static void type(SearchDialog& d, const QString& name, const QString& text) {
    QLineEdit* b = box(d, name);
    ASSERT_TRUE(b) << name.toStdString();
    b->setText(text);
    // QLineEdit raises textEdited only for a user's edits and not for setText, so the signal is
    // sent by hand. Without it the dialog would take the text as put in by the program, which
    // OneCriterionAtATime tests apart.
    emit b->textEdited(text);
  }

  struct ListSeen {
    QString name;  // the list that opened; empty: none
    QStringList codes;
  };
  // Presses OK and tells which list opened, with its codes in row order. The click does not return
  // while a modal list is open, so the work on the list is queued first. A pick from 0 up selects
  // that row and presses the list's OK, a negative one presses its quit button; without either the
  // list would stay open and the test would hang.
  ListSeen pressOk(SearchDialog& d, int pick) {
    // Shared with the queued lambda, which keeps its own hold on the record and so never writes to
    // a dead local.
    auto seen = std::make_shared<ListSeen>();
    QTimer::singleShot(0, [seen, pick] {
      auto* list = qobject_cast<HitList*>(QApplication::activeModalWidget());
      if (!list) return;
      seen->name = list->objectName();
      CursorModel* m = list->showGrid()->model();
      // Column 0 holds the code, padded with blanks to ten characters; trimmed, it can be compared
      // with the short codes of the case table.
      for (int r = 0; r < m->rowCount(); ++r) seen->codes << m->value(r, 0).toString().trimmed();
      if (pick >= 0) {
        list->showGrid()->grid()->setCurrentIndex(m->index(pick, 0));
        list->showGrid()->okButton()->click();
      } else {
        list->showGrid()->quitButton()->click();
      }
    });
    d.okButton()->click();
    // When no list opened, the queued lambda may still be waiting. It runs here, finds no list and
    // leaves the record empty; left in the queue, it could seize the list of the next search.
    QCoreApplication::processEvents();
    return *seen;
  }
  // Searches once in a new dialog that starts from the code INIT and answers the code the dialog
  // ends with. INIT coming back means that nothing was found.
  QString search(std::initializer_list<std::pair<const char*, const char*>> typed, int pick = kNoList,
                 ListSeen* seen = nullptr) {
    SearchDialog d(Kind::Customer, caller_.get(), QStringLiteral("INIT"));
    if (!d.start()) return QStringLiteral("not started");
    d.show();
    for (const auto& [f, t] : typed) type(d, QLatin1String(f), QString::fromUtf8(t));
    const ListSeen s = pressOk(d, pick);
    if (seen) *seen = s;
    return d.code();
  }
  // Hidden files are listed too, so a leftover whose name starts with a dot also counts.
  QStringList tempFiles() const { return QDir(frame::globals().xtemppath).entryList(QDir::Files | QDir::Hidden); }

  std::unique_ptr<FormSet> caller_;
};

// Each case runs in a new dialog that starts from INIT, and the code tells how it ended. A picked
// row or a single hit answers its code padded to ten characters, a list that is quit answers ten
// blanks, and a search without hits leaves INIT. After each case the workspace, the messages and
// the temporary directory are checked as well.
TEST_P(CustomerSearchTest, OutcomesOfEveryCriterion) {
  customers();
  struct Case {
    const char* what;
    std::vector<std::pair<const char*, const char*>> input;
    int pick;          // kNoList: no list may open; kQuitList: quit the list; else the row picked
    const char* list;  // the list that opens
    QStringList listed;
    const char* expected;  // the caller's code afterwards; it starts as "INIT"
  };
  // The pick counts from 0 in the listed order. For 電子 the Big5 order of the names is %電子, 台中電子,
  // 台北電子行, that is K05, K02, K01, so pick 0 answers K05. By short name 中電 comes before 北電, so pick
  // 1 answers K01. The blanks around A in one C1 case make no difference to the match. The custom
  // text of 23 letters loses UVW and then equals the 20 stored for K04.
  const Case cases[] = {
      {"no criterion: every customer in code order",
       {},
       2,
       "lookcsales",
       {"K01", "K02", "K03", "K04", "K05", "K06"},
       "K03       "},
      {"phone is a prefix: 07-02 does not hold 02 at its start",
       {{"Getkey2", "02"}},
       kQuitList,
       "lookctm",
       {"K01", "K03"},
       "          "},
      {"name anywhere, in Big5 name order", {{"Getkey3", "電子"}}, 0, "lookctm", {"K05", "K02", "K01"}, "K05       "},
      {"lower case finds only lower case; one hit needs no list", {{"Getkey3", "abc"}}, kNoList, "", {}, "K03       "},
      {"upper case finds only upper case", {{"Getkey3", "ABC"}}, kNoList, "", {}, "K04       "},
      {"% is only itself in a name", {{"Getkey3", "台%子"}}, kNoList, "", {}, "K06       "},
      {"% is only itself in a phone", {{"Getkey2", "0%"}}, kNoList, "", {}, "K05       "},
      {"_ is only itself", {{"Getkey3", "台_子"}}, kNoList, "", {}, "INIT"},
      {"short name anywhere, in short-name order", {{"Getkey6", "電"}}, 1, "lookctm", {"K02", "K01"}, "K01       "},
      {"company address", {{"Getkey4", "台中"}}, kNoList, "", {}, "K02       "},
      {"salesperson: listed by code in lookcsales",
       {{"Fgetkey2", "E1"}},
       1,
       "lookcsales",
       {"K01", "K02"},
       "K02       "},
      {"C1 with a name keeps the equal udcname1 only",
       {{"Getkey3", "電子"}, {"Getkey5", " A "}},
       kNoList,
       "",
       {},
       "K01       "},
      {"C1 alone filters every customer", {{"Getkey5", "A"}}, 0, "lookcsales", {"K01", "K03"}, "K01       "},
      {"a custom text is cut to 20 characters",
       {{"Getkey5", "ABCDEFGHIJKLMNOPQRSTUVW"}},
       kNoList,
       "",
       {},
       "K04       "},
      {"two custom filters combine with AND", {{"Getkey5", "A"}, {"Getkey13", "X"}}, kNoList, "", {}, "INIT"},
      {"C1 has no effect on a code", {{"Getkey5", "B"}, {"Fgetkey1", "K01"}}, kNoList, "", {}, "K01       "},
      {"same tax ID twice: the first in tax-ID order, C1 ignored",
       {{"Getkey5", "A"}, {"Getkey1", "22222222"}},
       kNoList,
       "",
       {},
       "K02       "},
      {"tax ID of eight characters", {{"Getkey1", "12345678"}}, kNoList, "", {}, "K01       "},
      {"a stored nine-character tax ID is not found", {{"Getkey1", "87654321"}}, kNoList, "", {}, "INIT"},
      {"a stored ten-character tax ID is not found", {{"Getkey1", "55555555"}}, kNoList, "", {}, "INIT"},
      {"nothing found: the caller's code stays", {{"Getkey2", "09"}}, kNoList, "", {}, "INIT"},
  };
  // Taken once before the first search, so every case is held against the same list of aliases and
  // a table left open by one of them shows.
  const QStringList aliases = caller_->ws().aliases();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SearchDialog d(Kind::Customer, caller_.get(), QStringLiteral("INIT"));
    ASSERT_TRUE(d.start());
    d.show();
    for (const auto& [f, t] : c.input) type(d, QLatin1String(f), QString::fromUtf8(t));
    const ListSeen seen = pressOk(d, c.pick);
    EXPECT_EQ(seen.name, QString::fromLatin1(c.list));
    EXPECT_EQ(seen.codes, c.listed);
    EXPECT_EQ(d.code(), QString::fromUtf8(c.expected));
    EXPECT_FALSE(d.isVisible());
    EXPECT_TRUE(shown.isEmpty()) << shown.join(';').toStdString();
    EXPECT_EQ(caller_->ws().aliases(), aliases) << "both temporary tables are gone";
    EXPECT_TRUE(tempFiles().isEmpty()) << tempFiles().join(';').toStdString();
  }
  // A code or salesperson not on file is refused in its box; quitting then empties the caller's code.
  for (const char* box : {"Fgetkey1", "Fgetkey2"}) {
    SCOPED_TRACE(box);
    // The messages pile up over the test, so they are emptied for the exact comparison below. Each
    // is kept as title, bar and text, the form that SetUp chose.
    shown.clear();
    SearchDialog q(Kind::Customer, caller_.get(), QStringLiteral("K01"));
    ASSERT_TRUE(q.start());
    q.show();
    type(q, QLatin1String(box), QStringLiteral("NOPE"));
    // The code is refused before any search takes place, so no list opens and the pick is not
    // used.
    pressOk(q, kNoList);
    EXPECT_EQ(shown, QStringList{"訊息視窗|此資料不在檔內"});
    EXPECT_TRUE(q.isVisible());
    q.quitButton()->click();
    // Unlike a search without hits, which leaves the code alone, quitting the dialog gives up the
    // K01 it was opened with.
    EXPECT_EQ(q.code(), "");
  }
  shown.clear();
  // One customer: its code without a list; none: the caller's code stays.
  const QString ctm = db_->qualified(QStringLiteral("ST"), QStringLiteral("ctm"));
  ASSERT_TRUE(db_->exec(QStringLiteral("DELETE FROM %1 WHERE \"ctmno\" <> ?").arg(ctm), {QStringLiteral("K04")}));
  EXPECT_EQ(search({}), "K04       ");
  ASSERT_TRUE(db_->exec(QStringLiteral("DELETE FROM %1").arg(ctm)));
  ListSeen none;
  EXPECT_EQ(search({}, kNoList, &none), "INIT");
  EXPECT_TRUE(none.name.isEmpty());
}

// The caller has ctm open itself, ordered by name and standing at position 2, while the dialog
// searches the same table by tax ID. Order, position, customer and selected alias are compared
// afterwards, since a caller goes on working with all four.
TEST_P(CustomerSearchTest, TaxIdSearchLeavesTheCallersCursorInItsOrder) {
  customers();
  QString err;
  auto c = db::Cursor::openTable(*db_, QStringLiteral("ctm"), db::Buffering::Row, &err);
  ASSERT_TRUE(c) << err.toStdString();
  c->setOrder({QStringLiteral("ctmname")});
  ASSERT_TRUE(c->go(2));
  const QString at = c->text(QStringLiteral("ctmno"));
  // The workspace takes the cursor over here, so c is not used again and the cursor is looked up
  // by its alias after the search.
  caller_->ws().adopt(std::move(c), QStringLiteral("ctm"));
  caller_->ws().select(QStringLiteral("ctm"));
  EXPECT_EQ(search({{"Getkey1", "22222222"}}), "K02       ");
  db::Cursor* after = caller_->ws().cursor(QStringLiteral("ctm"));
  ASSERT_TRUE(after);
  EXPECT_EQ(after->order(), QStringList{"ctmname"});
  EXPECT_EQ(after->position(), 2);
  // The position alone would not prove enough: in another order the cursor could also stand at 2,
  // but on another customer.
  EXPECT_EQ(after->text(QStringLiteral("ctmno")), at);
  EXPECT_EQ(caller_->ws().selectedAlias(), "ctm");
}

// Text typed into one main criterion switches the other main ones off until it is emptied again.
// The customer code and the tax ID switch the five custom boxes off too, the other criteria leave
// them on. All steps share one dialog, so each starts from the state the step before left, and a
// criterion has to be emptied before the next one can be tried.
TEST_P(CustomerSearchTest, OneCriterionAtATime) {
  SearchDialog d(Kind::Customer, caller_.get(), QString());
  ASSERT_TRUE(d.start());
  d.show();
  const QStringList users{"Getkey5", "Getkey13", "Getkey14", "Getkey17", "Getkey20"};
  // enabled() reports in this order and the steps compare whole lists, so the expected lists have
  // to keep it: the main criteria first, then the custom boxes.
  const QStringList all =
      QStringList{"Fgetkey1", "Getkey1", "Getkey2", "Getkey3", "Getkey4", "Getkey6", "Fgetkey2"} + users;
  auto enabled = [&] {
    QStringList out;
    for (const QString& n : all) {
      QWidget* w = d.findChild<QWidget*>(n);
      // A box that is not found counts as switched off, so a wrong name fails the steps that
      // expect all of them.
      if (w && w->isEnabled()) out << n;
    }
    return out;
  };
  struct Step {
    const char* field;
    const char* text;
    // True sends textEdited along with the text, as typing does; false only sets the text, as a
    // picker does.
    bool typed;
    QStringList enabledAfter;
  };
  const Step steps[] = {
      {"Getkey1", "1", true, {"Getkey1"}},  // tax ID: every other box off, the custom ones too
      {"Getkey1", "", true, all},
      {"Fgetkey1", "K", true, {"Fgetkey1"}},
      {"Fgetkey1", "", true, all},
      {"Getkey4", "台", true, QStringList{"Getkey4"} + users},  // a main criterion: the other six off
      {"Getkey14", "A", true, QStringList{"Getkey4"} + users},  // typing in a custom box changes nothing
      {"Getkey4", "", true, all},
      {"Fgetkey2", "E1", false, all},  // put in by a picker: no typing, nothing changes
      {"Fgetkey2", "E", true, QStringList{"Fgetkey2"} + users},
      {"Fgetkey2", "", true, all},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(std::string(s.field) + "=" + s.text);
    if (s.typed) type(d, QLatin1String(s.field), QString::fromUtf8(s.text));
    else box(d, QLatin1String(s.field))->setText(QString::fromUtf8(s.text));
    EXPECT_EQ(enabled(), s.enabledAfter);
  }
}

// The settings are addressed by position and length. Positions 296 to 300 hold the switches of C1
// to C5, one character each, and 256 to 295 their captions, eight positions each. C3 thus has its
// switch at 295 + 3 = 298 and its caption at 256 + 2 * 8 = 272.
TEST_P(CustomerSearchTest, CustomBoxesFollowTheirSettings) {
  for (int n = 1; n <= 5; ++n) frame::set2mark(295 + n, 1, QStringLiteral("0"));
  {
    // With all five switches off the dialog takes its narrow form. It is gone at the end of the
    // block, before the settings change, and the next dialog starts from the new ones.
    SearchDialog narrow(Kind::Customer, caller_.get(), QString());
    ASSERT_TRUE(narrow.start());
    EXPECT_FALSE(narrow.wide());
  }
  // Captions left blank fall back to 自定 with the box's number, as the list of captions at the end
  // shows. 272 is left out here because C3 gets a text of its own.
  for (int pos : {256, 264, 280, 288}) frame::set2mark(pos, 8, QString(8, QLatin1Char(' ')));
  // One custom box switched on is enough for the wide form.
  frame::set2mark(298, 1, QStringLiteral("1"));
  frame::set2mark(272, 8, QStringLiteral("顏色"));
  SearchDialog d(Kind::Customer, caller_.get(), QString());
  ASSERT_TRUE(d.start());
  d.show();
  EXPECT_TRUE(d.wide());
  QStringList visible, captions;
  for (int n = 1; n <= 5; ++n) {
    if (d.userField(n)->isVisible()) visible << d.userField(n)->objectName();
    // Taken from the hidden boxes as well, since the caption is set whether or not its box is
    // shown.
    captions << d.userField(n)->caption().trimmed();
  }
  EXPECT_EQ(visible, QStringList{"Getkey14"});
  sp::test::expectFitsSmallScreen(&d, QStringLiteral("ctmsfmt_wide"));
  EXPECT_EQ(captions, (QStringList{"自定(C1)", "自定(C2)", "顏色", "自定(C4)", "自定(C5)"}));
}

// A user at the keyboard: the search opened by name, a name typed, OK, a row of the list
// double-clicked; then a code box and the customer range of pchoice_w open seekctm.
TEST_P(CustomerSearchTest, UserSearchesAndPicksThroughTheRegistry) {
  customers();
  ASSERT_TRUE(hasPicker(QStringLiteral("ctmsfmt")));
  QString title, listTitle;
  // openPicker returns only when the search is closed, so the user's part is queued before the
  // call. Inside it the same holds for the list: whenOpen has to be set up before OK is clicked.
  QTimer::singleShot(0, [&] {
    auto* d = qobject_cast<SearchDialog*>(QApplication::activeModalWidget());
    ASSERT_TRUE(d);
    title = d->windowTitle();
    QLineEdit* name = d->criterion(QStringLiteral("Getkey3"))->box();
    EXPECT_EQ(d->criterion(QStringLiteral("Getkey3"))->accessibleName().trimmed(), "客戶名稱");
    name->setFocus();
    keyIn(name, QStringLiteral("電子"));
    // No signal is sent by hand here, so this shows that text committed by an input method counts
    // as typing and switches the other criteria off.
    EXPECT_FALSE(d->criterion(QStringLiteral("Getkey2"))->isEnabled());
    whenOpen<HitList>([&](HitList* list) {
      listTitle = list->windowTitle();
      QTableView* g = list->showGrid()->grid();
      // The hits for 電子 stand in the order K05, K02, K01, so row 2 is K01. The cell lies in column
      // 1, which shows that a double click need not hit the code column.
      const QRect cell = g->visualRect(g->model()->index(2, 1));
      QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, cell.center());
      QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, cell.center());
    });
    d->okButton()->click();
  });
  EXPECT_EQ(openPicker(QStringLiteral("ctmsfmt"), {caller_.get(), kBlank10, 5, 20, {}})->toString(), "K01       ");
  EXPECT_EQ(title, "客戶主檔查詢視窗");
  EXPECT_EQ(listTitle, "客戶資料瀏覽視窗");

  // A customer code box opens seekctm from its value on.
  KeyField field(QStringLiteral("客戶代號"), {}, caller_.get());
  field.lookup() = KeyLookup::customer();
  EXPECT_EQ(field.lookup().showForm, "seekctm");
  field.box()->setText(QStringLiteral("K04"));
  QStringList listed, headers;
  QTimer::singleShot(0, [&] {
    auto* w = qobject_cast<CustomerSeekWindow*>(QApplication::activeModalWidget());
    ASSERT_TRUE(w);
    title = w->windowTitle();
    CursorModel* m = w->showGrid()->model();
    for (int i = 0; i < m->columnCount(); ++i) headers << m->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString();
    for (int r = 0; r < m->rowCount(); ++r) listed << m->value(r, 0).toString().trimmed();
    w->showGrid()->grid()->setCurrentIndex(m->index(1, 2));
    QTest::keyClick(w->showGrid()->grid(), Qt::Key_Enter);  // Enter off the code column picks nothing
    w->showGrid()->grid()->setCurrentIndex(m->index(1, 0));
    QTest::keyClick(w->showGrid()->grid(), Qt::Key_Enter);
  });
  caller_->setCondFlag(EditState::Edit);
  field.box()->pick();
  // The list starts at K04, so row 1 is K05. Had the Enter on column 2 closed the window, the
  // later key would have had no grid to go to.
  EXPECT_EQ(field.box()->text().trimmed(), "K05");
  EXPECT_EQ(title, "客戶查詢視窗");
  EXPECT_EQ(headers, (QStringList{"客戶代號", "客  戶  名  稱", "*"}));
  EXPECT_EQ(listed, (QStringList{"K04", "K05", "K06"}));

  // The boxes of a customer range name seekctm; quitting answers NOSHOW.
  CodeRangePicker range;
  range.setLookup(KeyLookup::customer());
  EXPECT_EQ(range.beginBox()->lookup.showForm, "seekctm");
  QTimer::singleShot(0, [] {
    auto* w = qobject_cast<CustomerSeekWindow*>(QApplication::activeModalWidget());
    ASSERT_TRUE(w);
    w->showGrid()->quitButton()->click();
  });
  EXPECT_TRUE(isNoShow(*openPicker(QStringLiteral("seekctm"), {caller_.get(), QString(), 5, 20, {}})));
  EXPECT_TRUE(tempFiles().isEmpty());
}

// A list of more hits than one page, read straight from the customer table: it shows them as it
// scrolls, in its own order (names in Big5 order, where 子 comes before 亞 as Unicode has it the
// other way round, equal names in stored order across the page ends) and through the filters,
// the pick beyond the first page answers its own code, and the search still counts every hit.
TEST_P(CustomerSearchTest, HitListReadsOnAsItScrolls) {
  // Every third customer gets the custom value B and falls to the filter, which leaves about two
  // pages of hits. That is enough to pick a row well beyond the first page.
  const int n = 3 * kHitPage + 50;
  add("sales", {{"salesno", "E1"}});
  // One transaction holds all the inserts, so the rows are not committed one by one.
  db_->begin();
  const QString sql =
      QStringLiteral("INSERT INTO %1 (\"ctmno\", \"ctmname\", \"salesno\", \"udcname1\") VALUES (?, ?, ?, ?)")
          .arg(db_->qualified(QStringLiteral("ST"), QStringLiteral("ctm")));
  // The customers the filter keeps: by name (Big5 key, stored order) and by code.
  std::map<std::pair<QByteArray, int>, QString> byName;
  // QMap keeps its keys sorted, so values() later gives the codes in code order, whatever the
  // order in which they were stored.
  QMap<QString, QString> byCode, bySalesCode;
  // i is the stored order. The number in the name is worked out from left to right: first the
  // remainder of i * 137 by n, then its eighth part, so the remainders 0 to 7 share 000 and 8 to
  // 15 share 001. Customer 0 becomes 子客戶000電子. Customers with equal names are thus stored far
  // apart.
  for (int i = 0; i < n; ++i) {
    // About eight customers share each name; codes are not in stored order.
    const QString name = (i % 2 ? QStringLiteral("亞") : QStringLiteral("子")) +
                         QStringLiteral("客戶%1電子").arg((i * 137) % n / 8, 3, 10, QLatin1Char('0'));
    // Customer 0 gets Q000 and customer 1 gets Q037. As 37 is a prime number, the codes stay
    // distinct as long as n is not a multiple of it, which matters if the page size changes.
    const QString code = QStringLiteral("Q%1").arg((i * 37) % n, 3, 10, QLatin1Char('0'));
    const QString user = i % 3 == 0 ? QStringLiteral("B") : QStringLiteral("A");
    const QString sales = i % 5 == 0 ? QStringLiteral("E2") : QStringLiteral("E1");
    ASSERT_TRUE(db_->exec(sql, {code, name, sales, user})) << db_->lastError().toStdString();
    // The dropped customers lie scattered between the kept ones, so a page has to read past them
    // and still come out full.
    if (user != QLatin1String("A")) continue;
    byName[{text::big5Key(name), i}] = code;
    byCode.insert(code, code);
    if (sales == QLatin1String("E1")) bySalesCode.insert(code, code);
  }
  db_->commit();
  QStringList nameOrder;
  // std::map runs through its keys in order, here by Big5 name key and then by i, which is the
  // order the list has to show.
  for (const auto& [key, code] : byName) nameOrder << code;
  struct Case {
    const char* what;
    std::vector<std::pair<const char*, const char*>> input;
    const char* list;
    QStringList expected;
  } cases[] = {
      {"a name, in name order", {{"Getkey3", "電子"}, {"Getkey5", "A"}}, "lookctm", nameOrder},
      {"a salesperson, in code order", {{"Fgetkey2", "E1"}, {"Getkey5", "A"}}, "lookcsales", bySalesCode.values()},
      {"no criterion, in code order", {{"Getkey5", "A"}}, "lookcsales", byCode.values()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Guards the test data: the row picked below has to exist and to lie beyond the first page in
    // each case.
    ASSERT_GT(c.expected.size(), kHitPage + 30);
    QStringList listed;
    QString opened;
    int firstRows = 0, counted = 0;
    // This takes the place of pressOk, which neither scrolls nor counts, so OK is clicked directly
    // further down.
    QTimer::singleShot(0, [&] {
      auto* list = qobject_cast<HitList*>(QApplication::activeModalWidget());
      if (!list) return;
      opened = list->objectName();
      // Asked while the list is open and before it scrolls, so the count must cover all the hits
      // although only one page has been read.
      counted = hitCount(caller_->ws(), caller_->ws().selectedAlias());
      CursorModel* m = list->showGrid()->model();
      QTableView* g = list->showGrid()->grid();
      firstRows = m->rowCount();
      // Scrolled to the end again and again, as far as it reads.
      for (int last = -1; m->rowCount() != last;) {
        // Each round notes the row count, scrolls to the end and lets the waiting events run, so
        // that the next rows can be read. The loop ends after a round that adds no row. The start
        // value -1 equals no row count, so at least one round takes place.
        last = m->rowCount();
        g->scrollToBottom();
        QCoreApplication::processEvents();
      }
      for (int r = 0; r < m->rowCount(); ++r) listed << m->value(r, 0).toString().trimmed();
      g->setCurrentIndex(m->index(kHitPage + 30, 0));
      list->showGrid()->okButton()->click();
    });
    SearchDialog d(Kind::Customer, caller_.get(), QStringLiteral("INIT"));
    ASSERT_TRUE(d.start());
    d.show();
    for (const auto& [f, t] : c.input) type(d, QLatin1String(f), QString::fromUtf8(t));
    d.okButton()->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(opened, QLatin1String(c.list));
    EXPECT_EQ(counted, c.expected.size());
    EXPECT_EQ(firstRows, kHitPage) << "the list opens with its first page";
    EXPECT_EQ(listed, c.expected);
    EXPECT_EQ(d.code(), text::big5Pad(c.expected.value(kHitPage + 30), 10));
    EXPECT_TRUE(shown.isEmpty()) << shown.join(';').toStdString();
    EXPECT_TRUE(tempFiles().isEmpty()) << tempFiles().join(",").toStdString();
  }
}

// The customers fill two pages and 50 rows, and the window starts at an empty code, so its first
// page begins with M0000. It is made to read on in two ways, by the cursor reaching the last row
// read and by the scroll bar.
TEST_P(CustomerSearchTest, SeekctmReadsOnAtItsLastRow) {
  const int page = CustomerSeekWindow::kPage;
  ASSERT_TRUE(db_->begin());
  const QString ctm = db_->qualified(QStringLiteral("ST"), QStringLiteral("ctm"));
  for (int i = 0; i < 2 * page + 50; ++i)
    ASSERT_TRUE(db_->exec(QStringLiteral("INSERT INTO %1 (\"ctmno\", \"ctmname\") VALUES (?, ?)").arg(ctm),
                          {QStringLiteral("M%1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("客戶%1").arg(i)}));
  ASSERT_TRUE(db_->commit());
  CustomerSeekWindow w(caller_.get());
  ASSERT_TRUE(w.begin(QString(), 5, 20));
  w.show();
  ASSERT_EQ(w.list()->count(), page);
  QTableView* g = w.showGrid()->grid();
  // Row page - 2 is the last but one of those read. Down moves to page - 1, the last one, and that
  // step has to bring in more rows.
  g->setCurrentIndex(g->model()->index(page - 2, 0));
  QTest::keyClick(g, Qt::Key_Down);
  QCoreApplication::processEvents();
  EXPECT_GT(w.list()->count(), page);
  // The new rows are added behind the current one, so the cursor stays where the key moved it.
  EXPECT_EQ(g->currentIndex().row(), page - 1);
  // A jump to the end of the scroll bar has to bring in whatever is still unread.
  g->verticalScrollBar()->setValue(g->verticalScrollBar()->maximum());
  QCoreApplication::processEvents();
  EXPECT_EQ(w.list()->count(), 2 * page + 50);
  EXPECT_FALSE(w.readOn()) << "every customer is listed";
  g->setCurrentIndex(g->model()->index(2 * page + 49, 0));
  QTest::keyClick(g, Qt::Key_Return);
  // The codes have leading zeros, so row and code number agree. M and four digits make five
  // characters, and five blanks fill the code up to ten.
  EXPECT_EQ(w.result().toString(), QStringLiteral("M%1").arg(2 * page + 49, 4, 10, QLatin1Char('0')) + "     ");
}

// Each test of the fixture runs once for every entry of backends(). The name made here becomes
// part of the test's name, for which GoogleTest accepts letters, digits and underscores only.
INSTANTIATE_TEST_SUITE_P(Backends, CustomerSearchTest, ::testing::ValuesIn(sp::test::backends()),
                         [](const auto& info) { return std::string(sp::test::backendName(info.param)); });

}  // namespace
}  // namespace sp::forms::test
