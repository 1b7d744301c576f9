// The example of docs/screens.md, over the ST phrase tables.
#include "forms/framework/screens/formlayout.h"
#include "formstest.h"
#include "support/fitcheck.h"

namespace sp::forms::test {
namespace {

// A small master and detail screen is declared here, then driven by one test the way a user would
// work it. setup() opens the header and line views, build() places the group's key field and the
// phrase grid over them, and beforeSave() numbers the lines. The test enters a new group, leaves
// its field, appends lines through the screen's own cursor and saves, then checks both the message
// shown and the rows stored.
class PhraseScreen : public RecordScreen {
 public:
  explicit PhraseScreen(QWidget* parent = nullptr)
      : RecordScreen(QStringLiteral("phrase"), QStringLiteral("片語資料建立"), parent) {}
  KeyField* group() const { return group_; }
  LineGrid* phrases() const { return phrases_; }

 protected:
  bool setup() override {
    return header(QStringLiteral("phmst_v"), QStringLiteral("phmstno")) &&
           lines(QStringLiteral("phrase_v"), QStringLiteral("phmstno"), QStringLiteral("phrasename"));
  }

  void build() override {
    FormLayout form;
    form.sections = {groupFields()};
    FormBuilder(this).build(form);
    phrases_ = grid(QStringLiteral("xbrowse1"), QStringLiteral("phrase_v"),
                    {{QStringLiteral("片語代號"), QStringLiteral("phraseno"), 10},
                     {QStringLiteral("片語內容"), QStringLiteral("phrasename"), 40}});
    // Must follow the builder, which fills group_ through into(); before that the pointer is still
    // null.
    connectGroup();
    bar()->button(RecordBar::Search)->hideForGood();
    bar()->button(RecordBar::Print)->hideForGood();
  }

  // Numbers the lines from 1 in cursor order, relying on setup() having opened phrase_v. The test
  // enters 去冰, a blank and 少糖 and expects 少糖 as 2, so the blank must be gone before this count.
  bool beforeSave() override {
    db::Cursor* c = cursor(QStringLiteral("phrase_v"));
    int n = 0;
    for (bool ok = c->first(); ok; ok = c->next()) c->setValue(QStringLiteral("pkno"), ++n);
    return true;
  }

 private:
  Section groupFields() {
    KeyLookup group = KeyLookup::of("", "phmst", "", "phmstno");
    group.mainKey = true;
    return Section{
        {},
        {{Field::key(QStringLiteral("fgetkey1"), QStringLiteral("片語類別"), QStringLiteral("phmst_v.phmstno"), group)
              .into(&group_)}}};
  }
  void connectGroup() {
    connect(group_->box(), &TextBox::left, this, [this] {
      if (condFlag() == EditState::Add) phrases_->setFocus();
    });
  }

  KeyField* group_ = nullptr;
  LineGrid* phrases_ = nullptr;
};

using ScreenGuideExample = FormsTest;

TEST_F(ScreenGuideExample, SavesAGroupWithItsPhrases) {
  createTables({"phmst", "phrase"});
  // A fatal assertion inside a helper leaves only that helper, so the test has to stop itself.
  if (HasFatalFailure()) return;
  PhraseScreen s;
  ASSERT_TRUE(s.start(13, 5));
  sp::test::showAt1024(&s);
  EXPECT_EQ(sp::test::fitProblems(&s), QStringList());
  s.bar()->click(RecordBar::New);
  ASSERT_EQ(s.group(), s.findChild<KeyField*>(QStringLiteral("fgetkey1")));
  QApplication::setActiveWindow(&s);
  s.group()->box()->setFocus(Qt::TabFocusReason);
  s.group()->box()->insert(QStringLiteral("飲料"));
  QTest::keyClick(s.group()->box(), Qt::Key_Tab);
  QApplication::processEvents();
  // A grid may pass the focus to a widget inside it, so either counts.
  EXPECT_TRUE(s.phrases()->isAncestorOf(QApplication::focusWidget()) || s.phrases() == QApplication::focusWidget())
      << "a new group's code accepted, the phrases follow";
  db::Cursor* lines = s.cursor(QStringLiteral("phrase_v"));
  for (const char* p : {"去冰", "", "少糖"}) {  // the blank line is dropped
    lines->append();
    lines->setValue(QStringLiteral("phrasename"), QString::fromUtf8(p));
  }
  s.bar()->click(RecordBar::Save);
  EXPECT_EQ(shown, QStringList{"選擇視窗|存檔完畢!是否繼續"});
  EXPECT_EQ(count("phmst"), 1);
  EXPECT_EQ(count("phrase", QStringLiteral("phmstno = '飲料'")), 2);
  EXPECT_EQ(count("phrase", QStringLiteral("phrasename = '少糖' AND pkno = 2")), 1);
  EXPECT_EQ(lines->count(), 2) << "the lines of the saved group, read again";
}

}  // namespace
}  // namespace sp::forms::test
