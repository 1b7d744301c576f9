// The supplier and consumer searches and their multi-hit lists, on both backends: the
// criteria, typed patterns, user-field filters, the one-criterion rule, the caller's code,
// and the temporary tables that must not outlive a search.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTimer>

#include "forms/framework/search/hitlist.h"
#include "forms/framework/search/searchdialogs.h"
#include "forms/framework/search/seekwindow.h"
#include "frame/data/tableaccess.h"
#include "frame/data/workspace.h"
#include "frame/messages/msgbox.h"
#include "frame/settings/globals.h"
#include "frame/settings/settings.h"
#include "schema/cs_consumer.h"
#include "schema/st_builder.h"
#include "support/fitcheck.h"
#include "support/programfixture.h"

namespace sp::forms::test {
namespace {

using Kind = SearchDialog::Kind;
// Both sentinels are negative, so a single test, pick >= 0, tells a row from the rest. If a list
// opens in a kNoList case it is quit as well, so the run goes on and the check on `opened` reports
// it instead of the test hanging in a modal window.
constexpr int kNoList = -2, kQuitList = -1;

class SearchTest : public sp::test::ProgramFixture {
 protected:
  void SetUp() override {
    unqueued = frame::kMsgOk;                                                 // every question answered OK
    startProgram(QDate(), Record::All, sp::test::MessageForm::TitleAndText);  // no working day: the search takes none
    // A fatal assertion inside startProgram returns only from startProgram, so set-up has to ask
    // for the failure itself before building on a program that did not start.
    if (HasFatalFailure()) return;
    // For n = 3 this sets marks 343 and 358. UserFieldsShownAndLabelledBySettings switches the 341
    // to 345 group off again to get the narrow form.
    for (int n = 1; n <= 5; ++n) {  // every user field shown
      frame::set2mark(340 + n, 1, QStringLiteral("1"));
      frame::setnmark(QStringLiteral("8"), 355 + n, 1, QStringLiteral("1"));
    }
    createTables({"sup", "sales"});
    if (HasFatalFailure()) return;
    caller_ = std::make_unique<FormSet>(QStringLiteral("caller"), QStringLiteral("呼叫畫面"));
    ASSERT_TRUE(caller_->start());
  }
  // The caller goes first, while the program it was started in is still up.
  void TearDown() override {
    caller_.reset();
    stopProgram();
  }

  // The rows are near misses of one another. S01 and S03 share a uniform number, S02 has an 02
  // number only as its second phone, S03 and S04 differ in letter case, S05 and S06 differ only in
  // the middle character, and S07 and S08 only in the backslash. Changing one value can leave a
  // case passing without testing anything.
  void suppliers() {
    // Salesperson E1 is put on file here, though it is the consumer search that types it, so a
    // test using that criterion calls suppliers() as well as consumers().
    add("sales", {{"salesno", "E1"}});
    add("sup",
        {{"supno", "S01"}, {"supname", "台北電子"}, {"tel1", "02-1234"}, {"idno", "11111111"}, {"udcname3", "A"}});
    add("sup",
        {{"supno", "S02"}, {"supname", "台中電子"}, {"tel1", "04-555"}, {"tel2", "02-999"}, {"idno", "22222222"}});
    add("sup", {{"supno", "S03"}, {"supname", "abc公司"}, {"tel1", "02-777"}, {"idno", "11111111"}, {"udcname3", "A"}});
    add("sup", {{"supno", "S04"}, {"supname", "ABC行"}, {"tel1", "07-1"}, {"idno", "33333333"}, {"udcname3", "B"}});
    add("sup", {{"supno", "S05"}, {"supname", "A*B"}, {"tel1", "08-1"}});
    add("sup", {{"supno", "S06"}, {"supname", "AxB"}, {"tel1", "08-2"}});
    add("sup", {{"supno", "S07"}, {"supname", "C\\D"}, {"tel1", "08-3"}});
    add("sup", {{"supno", "S08"}, {"supname", "CD"}, {"tel1", "06-1"}});
  }
  void consumers() {
    QString err;
    // SetUp creates only sup and sales. The consumer table is made here so that a test can also
    // start without it.
    ASSERT_TRUE(schema::ensureConsumer(*db_, &err)) << err.toStdString();
    add("consumer", {{"consno", "C01"},
                     {"consname", "王小明"},
                     {"shortname", "小明"},
                     {"tel1", "0911"},
                     {"idno", "12345678"},
                     {"salesno", "E1"},
                     {"udcname3", "A"}});
    // The number 1234 is also the beginning of C01's 12345678: matching by prefix would find two
    // consumers, matching by equality finds only this one.
    add("consumer", {{"consno", "C02"},
                     {"consname", "李大同"},
                     {"shortname", "大同"},
                     {"tel1", "0922"},
                     {"idno", "1234"},
                     {"salesno", "E1"}});
    add("consumer", {{"consno", "C03"},
                     {"consname", "王大明"},
                     {"shortname", "大明"},
                     {"tel1", "0933"},
                     {"salesno", "E2"},
                     {"udcname3", "A"}});
  }

  // Key fields and plain text fields are different classes, so both are tried under the same
  // object name; null means neither has it.
  static QLineEdit* box(SearchDialog& d, const QString& name) {
    if (auto* k = d.findChild<KeyField*>(name)) return k->box();
    if (auto* t = d.findChild<LabeledText*>(name)) return t->box();
    return nullptr;
  }
  // Typing: the text arrives as the user's edit.
  static void type(SearchDialog& d, const QString& name, const QString& text) {
    QLineEdit* b = box(d, name);
    ASSERT_TRUE(b) << name.toStdString();
    b->setText(text);
    // QLineEdit::setText does not emit textEdited, so the signal is raised by hand. Setting the
    // text without it is how the cases imitate a value that was picked rather than typed.
    emit b->textEdited(text);
  }

  struct ListSeen {
    bool opened = false;
    QStringList codes, idnos;
  };
  // OK with the list (when one opens) picking row `pick` or quitting.
  ListSeen pressOk(SearchDialog& d, int pick) {
    // Shared with the queued lambda, which holds its own reference and so does not depend on this
    // function's stack when it fires.
    auto seen = std::make_shared<ListSeen>();
    // Clicking OK does not return while a modal list is open, so the driver is queued beforehand
    // and runs inside the list's own event loop.
    QTimer::singleShot(0, [seen, pick] {
      auto* list = qobject_cast<HitList*>(QApplication::activeModalWidget());
      if (!list) return;
      seen->opened = true;
      CursorModel* m = list->showGrid()->model();
      // The rows are read before any button is clicked, as either button ends the list. Values are
      // trimmed here, so the listed codes are compared without their padding.
      for (int r = 0; r < m->rowCount(); ++r) {
        seen->codes << m->value(r, 0).toString().trimmed();
        seen->idnos << m->value(r, 3).toString().trimmed();
      }
      if (pick >= 0) {
        list->showGrid()->grid()->setCurrentIndex(m->index(pick, 0));
        list->showGrid()->okButton()->click();
      } else {
        list->showGrid()->quitButton()->click();
      }
    });
    d.okButton()->click();
    // When no list opened, the driver may still be waiting. It is flushed now, finds no HitList
    // and returns; left pending, it would fire during a later search and press buttons in that
    // list.
    QCoreApplication::processEvents();
    return *seen;
  }
  // Hidden files are included, so a leftover cannot escape the check by its attributes.
  QStringList tempFiles() const { return QDir(frame::globals().xtemppath).entryList(QDir::Files | QDir::Hidden); }

  // Dialogs get this as a plain pointer and work in its workspace. They are locals of the test
  // bodies and so are gone before TearDown resets it.
  std::unique_ptr<FormSet> caller_;
};

TEST_P(SearchTest, CriteriaPatternsAndFilters) {
  suppliers();
  consumers();
  struct Typed {
    const char* field;
    const char* text;
    bool typed = true;  // false: set as a pick sets it, which is no typing
  };
  // Three kinds of outcome show in `expected`: a found code padded to ten characters ("S03" and
  // seven blanks), ten blanks when the list was quit, and "INIT" untouched when nothing matched.
  struct Case {
    const char* what;
    Kind kind;
    std::vector<Typed> input;
    int pick;  // kNoList: no list may open; kQuitList: quit the list; else the row picked
    QStringList listed;
    const char* expected;  // the caller's code afterwards; it starts as "INIT"
  };
  // Picks are row numbers in the order listed. Names sort 台中電子 before 台北電子, so 電子 lists S02, S01:
  // row 0 gives S02 and row 1 gives S01, the reverse of code order. In the combined filter, phone
  // "0" fits all eight suppliers and " B ", blanks and all, leaves only S04. Typing a code or
  // uniform number after the filter "B" still finds S01, whose own user field holds "A".
  const Case cases[] = {
      {"no criterion: every supplier in code order",
       Kind::Supplier,
       {},
       2,
       {"S01", "S02", "S03", "S04", "S05", "S06", "S07", "S08"},
       "S03       "},
      {"phone begins with; a second phone does not count",
       Kind::Supplier,
       {{"Getkey2", "02"}},
       kQuitList,
       {"S01", "S03"},
       "          "},
      {"name anywhere, in name order", Kind::Supplier, {{"Getkey3", "電子"}}, 0, {"S02", "S01"}, "S02       "},
      {"case counts; one hit needs no list", Kind::Supplier, {{"Getkey3", "abc"}}, kNoList, {}, "S03       "},
      {"_ stands for one character", Kind::Supplier, {{"Getkey3", "A_B"}}, 1, {"S05", "S06"}, "S06       "},
      {"% stands for any run", Kind::Supplier, {{"Getkey3", "台%子"}}, 1, {"S02", "S01"}, "S01       "},
      {"* is only itself", Kind::Supplier, {{"Getkey3", "A*B"}}, kNoList, {}, "S05       "},
      {"\\ is only itself", Kind::Supplier, {{"Getkey3", "C\\D"}}, kNoList, {}, "S07       "},
      {"a filter on user field 3 drops other and blank values",
       Kind::Supplier,
       {{"Getkey14", "A"}},
       1,
       {"S01", "S03"},
       "S03       "},
      {"filter combined with phone",
       Kind::Supplier,
       {{"Getkey2", "0"}, {"Getkey14", " B "}},
       kNoList,
       {},
       "S04       "},
      {"filters typed before the code are ignored",
       Kind::Supplier,
       {{"Getkey14", "B"}, {"Fgetkey1", "S01"}},
       kNoList,
       {},
       "S01       "},
      {"same uniform number twice: the first found, filters ignored",
       Kind::Supplier,
       {{"Getkey14", "B"}, {"Getkey1", "11111111"}},
       kNoList,
       {},
       "S01       "},
      {"a picked code wins over a typed name",
       Kind::Supplier,
       {{"Getkey3", "電子"}, {"Fgetkey1", "S04", false}},
       kNoList,
       {},
       "S04       "},
      {"nothing found: the caller's code stays", Kind::Supplier, {{"Getkey2", "09"}}, kNoList, {}, "INIT"},
      {"consumer salesperson: hits listed with their uniform number",
       Kind::Consumer,
       {{"Fgetkey2", "E1"}},
       0,
       {"C01", "C02"},
       "C01       "},
      {"consumer uniform number must equal", Kind::Consumer, {{"Getkey1", "1234"}}, kNoList, {}, "C02       "},
      {"consumer short name", Kind::Consumer, {{"Getkey6", "大"}}, kQuitList, {"C02", "C03"}, "          "},
      {"consumer name pattern", Kind::Consumer, {{"Getkey3", "王%明"}}, 1, {"C03", "C01"}, "C01       "},
      {"consumer filter without criterion", Kind::Consumer, {{"Getkey14", "A"}}, 0, {"C01", "C03"}, "C01       "},
  };
  // Taken once, before the first search, so a table left behind by one case also shows up in the
  // cases after it.
  const QStringList aliases = caller_->ws().aliases();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case has a fresh dialog, so no text or disabled field carries over from the one before.
    SearchDialog d(c.kind, caller_.get(), QStringLiteral("INIT"));
    ASSERT_TRUE(d.start());
    d.show();
    for (const Typed& t : c.input) {
      if (t.typed) type(d, QLatin1String(t.field), QString::fromUtf8(t.text));
      else box(d, QLatin1String(t.field))->setText(QString::fromUtf8(t.text));
    }
    const ListSeen seen = pressOk(d, c.pick);
    // Quitting counts as opened too: kQuitList expects a list, and only kNoList expects none.
    EXPECT_EQ(seen.opened, c.pick != kNoList);
    EXPECT_EQ(seen.codes, c.listed);
    // `field` is a plain char pointer; making one side a std::string compares the text and not the
    // addresses. Reading front() relies on each consumer case having at least one input.
    if (c.kind == Kind::Consumer && seen.opened && c.input.front().field == std::string("Fgetkey2")) {
      EXPECT_EQ(seen.idnos, (QStringList{"12345678", "1234"}));
    }
    EXPECT_EQ(d.code(), QString::fromUtf8(c.expected));
    EXPECT_FALSE(d.isVisible()) << "the dialog closes whatever the outcome";
    // Holds for the search without a hit too: it ends without a message.
    EXPECT_TRUE(shown.isEmpty()) << shown.join(';').toStdString();
    // Checked while `d` still exists, so the search itself has to drop its tables and files;
    // leaving that to the dialog's destructor would fail here.
    EXPECT_EQ(caller_->ws().aliases(), aliases) << "hit and kept tables are gone";
    EXPECT_TRUE(tempFiles().isEmpty()) << tempFiles().join(';').toStdString();
  }
  // With exactly one supplier a search without criterion returns its code without a list.
  ASSERT_TRUE(db_->exec(QStringLiteral("DELETE FROM %1 WHERE \"supno\" <> ?")
                            .arg(db_->qualified(QStringLiteral("ST"), QStringLiteral("sup"))),
                        {QStringLiteral("S04")}));
  // S04 is the only row left. The same empty search that listed eight suppliers above now has one
  // hit and returns it directly.
  SearchDialog one(Kind::Supplier, caller_.get(), QStringLiteral("INIT"));
  ASSERT_TRUE(one.start());
  one.show();
  EXPECT_FALSE(pressOk(one, kNoList).opened);
  EXPECT_EQ(one.code(), "S04       ");
}

// Quitting differs by kind: the supplier search leaves "INIT" as it was, while the consumer search
// hands back an empty string, not the ten blanks that a quit list gives.
TEST_P(SearchTest, UnknownCodeIsRefusedAndQuitKeepsOrEmpties) {
  suppliers();
  consumers();
  {
    SearchDialog d(Kind::Supplier, caller_.get(), QStringLiteral("INIT"));
    ASSERT_TRUE(d.start());
    d.show();
    type(d, QStringLiteral("Fgetkey1"), QStringLiteral("NOPE"));
    pressOk(d, kNoList);
    // Messages are recorded as title, bar, text. The whole list is compared, so a second message
    // for the same mistake would fail as well.
    EXPECT_EQ(shown, QStringList{"訊息視窗|此資料不在檔內"});
    EXPECT_TRUE(d.isVisible()) << "OK never runs with a code not on file";
    d.quitButton()->click();
    EXPECT_EQ(d.code(), "INIT");
  }
  SearchDialog c(Kind::Consumer, caller_.get(), QStringLiteral("C01"));
  ASSERT_TRUE(c.start());
  c.show();
  c.quitButton()->click();
  EXPECT_EQ(c.code(), "") << "quitting the consumer search empties the caller's code";
}

TEST_P(SearchTest, OneCriterionAtATime) {
  SearchDialog d(Kind::Consumer, caller_.get(), QString());
  ASSERT_TRUE(d.start());
  d.show();
  // The order matters: enabled() reports in this order and the lists are compared element by
  // element. The user fields therefore come last, letting an expectation be written as one
  // criterion followed by `users`.
  const QStringList all{"Fgetkey1", "Fgetkey2", "Getkey1",  "Getkey2",  "Getkey3",  "Getkey6",
                        "Getkey4",  "Getkey5",  "Getkey13", "Getkey14", "Getkey17", "Getkey20"};
  auto enabled = [&] {
    QStringList out;
    for (const QString& n : all) {
      // A field that cannot be found counts as disabled, so a changed object name fails the steps
      // that expect all twelve.
      QWidget* w = d.findChild<QWidget*>(n);
      if (w && w->isEnabled()) out << n;
    }
    return out;
  };
  struct Step {
    const char* field;
    const char* text;
    QStringList enabledAfter;
  };
  const QStringList users{"Getkey5", "Getkey13", "Getkey14", "Getkey17", "Getkey20"};
  // The steps share one dialog and each builds on the state left by the one before, so they cannot
  // be reordered freely. In the last step Getkey14 still holds "A", yet clearing the salesperson
  // enables everything again.
  const Step steps[] = {
      {"Getkey3", "王", QStringList{"Getkey3"} + users},  // name: code, salesperson, number, the other three off
      {"Getkey3", "", all},
      {"Fgetkey1", "C", {"Fgetkey1"}},  // code: every other field off
      {"Fgetkey1", "", all},
      {"Fgetkey2", "E", QStringList{"Fgetkey2"} + users},  // salesperson: the six off, user fields stay
      {"Getkey14", "A", QStringList{"Fgetkey2"} + users},  // typing in a user field disables nothing
      {"Fgetkey2", "", all},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(std::string(s.field) + "=" + s.text);
    type(d, QLatin1String(s.field), QString::fromUtf8(s.text));
    EXPECT_EQ(enabled(), s.enabledAfter);
  }
}

TEST_P(SearchTest, UserFieldsShownAndLabelledBySettings) {
  // With all five fields hidden the dialog must come out narrow. The marks are changed before the
  // dialog is built.
  for (int n = 1; n <= 5; ++n) frame::set2mark(340 + n, 1, QStringLiteral("0"));
  {
    SearchDialog narrow(Kind::Supplier, caller_.get(), QString());
    ASSERT_TRUE(narrow.start());
    EXPECT_FALSE(narrow.wide());
  }
  // Blank captions keep the default label; any other text, zeros included, is the label.
  for (int pos : {301, 309, 333}) frame::set2mark(pos, 8, QString(8, QLatin1Char(' ')));
  // Field n has its switch at 340 + n and its eight-character caption at 293 + 8n. Field 3
  // therefore uses 343 and 317, field 4 uses 344 and 325; these two are the ones shown below.
  frame::set2mark(343, 1, QStringLiteral("1"));
  frame::set2mark(317, 8, QStringLiteral("顏色"));
  frame::set2mark(325, 8, QStringLiteral("00000000"));
  frame::set2mark(344, 1, QStringLiteral("1"));
  SearchDialog d(Kind::Supplier, caller_.get(), QString());
  ASSERT_TRUE(d.start());
  d.show();
  EXPECT_TRUE(d.wide());
  QStringList visible, captions;
  for (int n = 1; n <= 5; ++n) {
    // isVisible() is true only once the parent window is shown, hence the show() above.
    if (d.userField(n)->isVisible()) visible << d.userField(n)->objectName();
    // Captions are gathered from hidden fields as well, which is how the default labels of fields
    // 1, 2 and 5 get checked.
    captions << d.userField(n)->caption().trimmed();
  }
  EXPECT_EQ(visible, (QStringList{"Getkey14", "Getkey17"}));
  sp::test::expectFitsSmallScreen(&d, QStringLiteral("suppsfmt_wide"));
  EXPECT_EQ(captions, (QStringList{"自定(C1)", "自定(C2)", "顏色", "00000000", "自定(C5)"}));
}

TEST_P(SearchTest, OpenedByNameAndTheConsumerTableIsMadeWhenMissing) {
  suppliers();
  EXPECT_FALSE(db_->tableExists(QStringLiteral("CS"), QStringLiteral("consumer")));
  // openPicker blocks until its window closes, so the action is queued before the call. The
  // timer's lambda copies `act`, because the reference passed in no longer exists when it fires.
  auto drive = [](const std::function<void(SearchDialog*)>& act) {
    QTimer::singleShot(0, [act] {
      auto* d = qobject_cast<SearchDialog*>(QApplication::activeModalWidget());
      ASSERT_TRUE(d);
      act(d);
    });
  };
  drive([](SearchDialog* d) {
    EXPECT_EQ(d->windowTitle(), "消費者查詢視窗");
    d->okButton()->click();  // an empty table: nothing found
  });
  EXPECT_EQ(openPicker(QStringLiteral("conssfmt"), {caller_.get(), QString(), 5, 20, {}})->toString(), "");
  EXPECT_TRUE(db_->tableExists(QStringLiteral("CS"), QStringLiteral("consumer")));
  drive([](SearchDialog* d) {
    EXPECT_EQ(d->windowTitle(), "廠商資料查詢");
    QLineEdit* phone = d->criterion(QStringLiteral("Getkey2"))->box();
    // Only S04's phone, 07-1, begins with 07. A single hit opens no list, so nothing has to be
    // queued to answer one.
    phone->setText(QStringLiteral("07"));
    emit phone->textEdited(phone->text());
    d->okButton()->click();
  });
  EXPECT_EQ(
      openPicker(QStringLiteral("supssfmt"), {caller_.get(), QString(10, QLatin1Char(' ')), 5, 20, {}})->toString(),
      "S04       ");
  // seekcons lists the consumers from the start value on.
  add("consumer", {{"consno", "B01"}});
  // Rows go in as B01, A01, B02: A01 must be cut off by the start value "B", and the other two
  // must come out in key order.
  add("consumer", {{"consno", "A01"}});
  add("consumer", {{"consno", "B02"}});
  QStringList listed;
  QTimer::singleShot(0, [&] {
    auto* w = qobject_cast<SeekWindow*>(QApplication::activeModalWidget());
    ASSERT_TRUE(w);
    for (int r = 0; r < w->showGrid()->model()->rowCount(); ++r)
      listed << w->showGrid()->model()->value(r, 0).toString();
    // OK without moving in the list takes its first row, B01.
    w->showGrid()->okButton()->click();
  });
  EXPECT_EQ(openPicker(QStringLiteral("seekcons"), {caller_.get(), QStringLiteral("B"), 5, 20, {}})->toString(),
            "B01       ");
  EXPECT_EQ(listed, (QStringList{"B01", "B02"}));
  // These are only checked for being registered; looking up a name opens no window.
  for (const char* name : {"looksup", "lookcons", "lookcsales", "seeksi", "seekcons"})
    EXPECT_TRUE(hasPicker(QLatin1String(name))) << name;
}

TEST_P(SearchTest, CustomerListShowsTheFirstEightFieldsByPosition) {
  QString err;
  // Nine fields are created, one more than the list shows, so udcname1 has to be left out.
  ASSERT_TRUE(frame::createdbf(frame::tempfile(QStringLiteral("F")),
                               {"ctmno C(10)", "ctmname C(50)", "tel1 C(20)", "idno C(10)", "addressc C(60)",
                                "addresss C(60)", "addresss2 C(60)", "addresss3 C(60)", "udcname1 C(20)"},
                               caller_->ws(), &err))
      << err.toStdString();
  // The new table is the last alias in the workspace, which saves deriving it from the temporary
  // file name.
  const QString alias = caller_->ws().aliases().last();
  db::Cursor* c = caller_->ws().cursor(alias);
  for (const char* code : {"K01", "K02"}) {
    c->append();
    c->setValue(QStringLiteral("ctmno"), code);
    c->setValue(QStringLiteral("idno"), QStringLiteral("ID-") + QLatin1String(code));
  }
  // openPicker is given no table name, so the list depends on this table being the selected one.
  caller_->ws().select(alias);
  QStringList headers, fourth;
  QTimer::singleShot(0, [&] {
    auto* list = qobject_cast<HitList*>(QApplication::activeModalWidget());
    ASSERT_TRUE(list);
    CursorModel* m = list->showGrid()->model();
    for (int i = 0; i < m->columnCount(); ++i) headers << m->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString();
    for (int r = 0; r < m->rowCount(); ++r) fourth << m->value(r, 3).toString();
    // The current cell is in the third column of the second row, yet the result must be that row's
    // first column, K02.
    list->showGrid()->grid()->setCurrentIndex(m->index(1, 2));
    list->showGrid()->okButton()->click();
  });
  EXPECT_EQ(openPicker(QStringLiteral("lookcsales"), {caller_.get(), {}, 5, 20, {}})->toString(), "K02       ");
  EXPECT_EQ(headers.size(), 8);
  EXPECT_EQ(headers.first(), "客戶代號");
  EXPECT_EQ(fourth, (QStringList{"ID-K01", "ID-K02"}));
}

// Runs each TEST_P once per backend and puts the backend's name in the test name, so a failure
// shows which one it came from.
INSTANTIATE_TEST_SUITE_P(Backends, SearchTest, ::testing::ValuesIn(sp::test::backends()),
                         [](const auto& info) { return std::string(sp::test::backendName(info.param)); });

}  // namespace
}  // namespace sp::forms::test
