// A declaration fills the screen's members with the controls it makes, hides what it declares
// hidden once the layout is fitted, and gives a box flagged so the working date when it is
// entered empty.
#include "forms/framework/screens/formlayout.h"
#include "formstest.h"
#include "support/fitcheck.h"

namespace sp::forms::test {
namespace {

// A header with a date column and a text column that holds a date as digits.
void registerDated() {
  auto& r = db::Registry::instance();
  db::TableDef t;
  t.database = QStringLiteral("ST");
  t.name = QStringLiteral("fxdated");
  t.add(db::C("code", 10)).add(db::D("made")).add(db::C("madetext", 10));
  t.addTag("fxdatedn", "code", db::TagKind::Candidate);
  r.addTable(t);
  // The view takes its base table's name and columns from t, so the table has to be fully
  // described before this point.
  db::ViewDef v;
  v.name = QStringLiteral("fxdated_v");
  v.kind = ViewKind::Edit;
  v.baseTable = t.name;
  v.sendUpdates = true;
  v.columns = db::allColumns(t, true, {"code"});
  v.order << QStringLiteral("fxdated.code");
  r.addView(v);
}

// Makes the text for the column that holds a date as digits: 14 March 2026 becomes 20260314, which
// fits its ten characters.
QVariant digits(const QDate& d) { return d.toString(QStringLiteral("yyyyMMdd")); }

// Declares its controls in build(), where each into() is given the address of a member and the
// builder stores the control there. The member's type decides what it receives: a KeyField or
// LabeledText member gets the whole captioned field, a KeyBox or TextBox member the box inside it.
// The members start as null, so one that was not filled shows.
class MemberScreen : public RecordScreen {
 public:
  MemberScreen() : RecordScreen(QStringLiteral("fxdated"), QStringLiteral("測試資料建立")) {}
  KeyField* code = nullptr;
  KeyBox* other = nullptr;        // the box of a key field
  LabeledText* made = nullptr;    // empty takes today
  TextBox* madeText = nullptr;    // the box of a captioned field; empty takes today as digits
  TextBox* bare = nullptr;        // a bare box
  LabeledText* unused = nullptr;  // declared hidden
  CommandButton* pick = nullptr;
  CommandButton* more = nullptr;
  CommandButton* absent = nullptr;  // declared hidden

 protected:
  bool setup() override { return header(QStringLiteral("fxdated_v"), QStringLiteral("code")) != nullptr; }
  void build() override {
    KeyLookup lk = KeyLookup::of("", "fxdated", "fxdatedn", "code");
    lk.mainKey = true;
    // fgetkey1, getkey1 and getkey2 name a column of fxdated_v; the other three fields have an
    // empty column name and belong to no column.
    Section s;
    s.rows = {
        {Field::key(QStringLiteral("fgetkey1"), QStringLiteral("代號"), QStringLiteral("fxdated_v.code"), lk)
             .into(&code),
         Field::key(QStringLiteral("fgetkey2"), QStringLiteral("上層"), {}, KeyLookup::of("", "fxdated", "", "code"))
             .into(&other)},
        {Field::date(QStringLiteral("getkey1"), QStringLiteral("製造日期"), QStringLiteral("fxdated_v.made"))
             .todayWhenEmpty()
             .into(&made)
             .button(
                 SideButton(QStringLiteral("cmdpick"), QStringLiteral("..."), QStringLiteral("萬年曆")).into(&pick)),
         Field::text(QStringLiteral("getkey2"), QStringLiteral("日期文字"), QStringLiteral("fxdated_v.madetext"))
             .todayWhenEmpty(digits)
             .into(&madeText)},
        {Field::box(QStringLiteral("getkey3"), QStringLiteral("備用"), {}, 8).into(&bare),
         Field::text(QStringLiteral("getkey4"), QStringLiteral("未用"), {}, 8).shownWhen(false).into(&unused)},
    };
    FormLayout form;
    form.sections = {s};
    form.commands = {SideButton(QStringLiteral("cmdmore"), QStringLiteral("MORE")).into(&more),
                     SideButton(QStringLiteral("cmdabsent"), QStringLiteral("無")).shownWhen(false).into(&absent)};
    FormBuilder(this).build(form);
  }
};

class DeclaredMembers : public FormsTest {
 protected:
  void SetUp() override {
    FormsTest::SetUp();
    if (HasFatalFailure()) return;
    // createTables is given only the table's name, so the definition has to be registered first.
    registerDated();
    sp::test::createTables(*db_, {"fxdated"});
    add("fxdated", {{"code", "A"}});
    // A fixed working date keeps the expected 20260314 independent of the day the test runs.
    frame::globals().xtoday = QDate(2026, 3, 14);
  }
};

TEST_F(DeclaredMembers, FillTheMembersAndHideWhatIsDeclaredHidden) {
  MemberScreen s;
  ASSERT_TRUE(s.start());
  // A widget counts as visible only when its window is shown, so this has to come before the
  // checks on hidden and visible controls.
  sp::test::showAt1024(&s);
  auto named = [&](const char* name) { return s.findChild<QWidget*>(QLatin1String(name)); };
  EXPECT_EQ(s.code, named("fgetkey1"));
  ASSERT_TRUE(s.other && s.madeText);
  EXPECT_EQ(s.other, s.findChild<KeyField*>(QStringLiteral("fgetkey2"))->box()) << "a box member takes the box";
  EXPECT_EQ(s.made, named("getkey1"));
  EXPECT_EQ(s.madeText, s.findChild<LabeledText*>(QStringLiteral("getkey2"))->box());
  EXPECT_EQ(s.bare, named("getkey3"));
  EXPECT_EQ(s.unused, named("getkey4"));
  EXPECT_EQ(s.pick, named("cmdpick"));
  EXPECT_EQ(s.more, named("cmdmore"));
  EXPECT_EQ(s.absent, named("cmdabsent"));

  EXPECT_FALSE(s.unused->isVisible());
  EXPECT_FALSE(s.absent->isVisible());
  for (QWidget* w : std::initializer_list<QWidget*>{s.code, s.made, s.bare, s.pick, s.more})
    EXPECT_TRUE(w->isVisible()) << w->objectName().toStdString();
  EXPECT_EQ(sp::test::fitProblems(&s), QStringList());
}

TEST(DeclaredMembersDeath, AMemberOfAnotherTypeStopsTheProgramNamingTheField) {
  // In this style the death check runs in a newly started test program and not just in a fork,
  // which matters when the process may have other threads, as with Qt.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Field::text makes a LabeledText with a TextBox inside, and a ComboBox pointer can take
  // neither. The text getkey9 must turn up in the error output, so the message has to name the
  // declaration.
  ComboBox* wrong = nullptr;
  EXPECT_DEATH(
      {
        QWidget host;
        FormBuilder(&host).buildFields(
            {Section{{}, {{Field::text(QStringLiteral("getkey9"), QStringLiteral("名稱"), {}).into(&wrong)}}}});
      },
      "getkey9");
}

// Three things must come together for the date to be filled in: the record is being edited, the
// box is empty, and the user entered it. Each case after the first lacks one of them. With a
// stored date the made box keeps 2020-01-02, yet the text box is still empty and takes today.
TEST_F(DeclaredMembers, AnEmptyBoxFlaggedTakesTheWorkingDateWhenTheUserEntersIt) {
  const QDate today = frame::globals().xtoday;
  struct Case {
    const char* what;
    bool edit;
    QDate stored;
    Qt::FocusReason why;
    QDate expected;
    bool textTakesIt;  // the text column, empty in every case
  };
  const Case cases[] = {
      {"empty, tabbed into while editing", true, {}, Qt::TabFocusReason, today, true},
      {"empty, focus back with the window", true, {}, Qt::ActiveWindowFocusReason, {}, false},
      {"holding a date", true, QDate(2020, 1, 2), Qt::TabFocusReason, QDate(2020, 1, 2), true},
      {"browsing", false, {}, Qt::TabFocusReason, {}, false},
  };
  for (const Case& c : cases) {
    MemberScreen s;
    ASSERT_TRUE(s.start()) << c.what;
    s.show();
    // Focus events reach a box only in the active window.
    QApplication::setActiveWindow(&s);
    db::Cursor* h = s.cursor(QStringLiteral("fxdated_v"));
    if (c.edit) s.bar()->click(RecordBar::Edit);
    if (c.stored.isValid()) {
      // The value goes to the cursor and not through the box, so refresh() has to show it before
      // the box is entered.
      h->setValue(QStringLiteral("made"), c.stored);
      s.refresh();
    }
    // Setting the focus on a box that already has it does nothing, so it is first put elsewhere;
    // the next call then enters the made box with the case's reason.
    s.code->box()->setFocus(Qt::OtherFocusReason);
    s.made->box()->setFocus(c.why);
    // The cursor is asked, not the box, so the date must have reached the record as soon as the
    // box is entered.
    EXPECT_EQ(h->date(QStringLiteral("made")), c.expected) << c.what;
    s.madeText->setFocus(c.why);
    EXPECT_EQ(h->text(QStringLiteral("madetext")).trimmed(), c.textTakesIt ? QStringLiteral("20260314") : QString())
        << c.what << ": a text column takes what the declaration makes of the date";
  }
}

}  // namespace
}  // namespace sp::forms::test
