// The project list: the repeated-code refusal, the 30-byte remark, the memo dialog, the budget mask.
#include <QPlainTextEdit>

#include "frame/settings/settingscatalog.h"
#include "masters/reflists/editcasedialog.h"
#include "masters/reflists/listcelldelegate.h"
#include "masters/reflists/projectlistscreen.h"
#include "masters/reflists/projects.h"
#include "platform/text/big5.h"
#include "reflists_fixture.h"
#include "support/fitcheck.h"

namespace sp::masters::test {
namespace {

using forms::ListSaveBar;

TEST(ProjectRules, RemarkIsThirtyBytesNeverHalfACharacter) {
  const QString chinese = QStringLiteral("專案說明文字測試一二三四五六七八");  // 16 characters, 32 bytes
  // The limit counts Big5 bytes, two for each Chinese character: 15 characters make exactly 30
  // bytes and the sixteenth is cut.
  EXPECT_EQ(projectRemark(chinese), chinese.left(15));
  // The A takes one byte and 14 characters take 28, which makes 29. One more character would need
  // bytes 30 and 31, so it is left out whole.
  EXPECT_EQ(projectRemark(QStringLiteral("A") + chinese), QStringLiteral("A") + chinese.left(14)) << "29 bytes, not 31";
  EXPECT_EQ(projectRemark(QStringLiteral("short")), QStringLiteral("short"));
  // The code arrives padded to ten positions and is trimmed for the message. The leading S belongs
  // to this text but does not appear in what the screen shows the user.
  EXPECT_EQ(repeatedProjectMessage(QStringLiteral("P01       ")), QStringLiteral("S專案代號 [ P01 ] 有重複, 不可存檔"));
}

TEST(ProjectRules, MasksAndNumbers) {
  // The commas are taken out before the digits are counted against the mask, here twelve against
  // twelve. A refused text gives a result that tests false, so a caller must test it before using
  // the number.
  EXPECT_EQ(maskedNumber(QStringLiteral("123,456,789,012"), QStringLiteral("999,999,999,999")),
            QStringLiteral("123456789012"));
  EXPECT_FALSE(maskedNumber(QStringLiteral("1234567890123"), QStringLiteral("999,999,999,999"))) << "13 digits";
  EXPECT_FALSE(maskedNumber(QStringLiteral("1.5"), QStringLiteral("999,999,999,999"))) << "no decimals";
  EXPECT_EQ(maskedNumber(QStringLiteral("12345.6789"), QStringLiteral("99999.9999")), QStringLiteral("12345.6789"));
  // Six whole digits against the five the mask has before its point.
  EXPECT_FALSE(maskedNumber(QStringLiteral("123456"), QStringLiteral("99999.9999")));
  // The mask decides the decimals shown: none here, so .0000 disappears, while the two places in
  // the next mask turn 1234.5 into 1,234.50.
  EXPECT_EQ(showMasked(QStringLiteral("1234567.0000"), QStringLiteral("999,999,999,999")), QStringLiteral("1,234,567"));
  EXPECT_EQ(showMasked(QStringLiteral("1234.5"), QStringLiteral("9,999,999,999.99")), QStringLiteral("1,234.50"));
}

class ProjectsTest : public RefListsTest {
 protected:
  // Gives null if the screen did not open, so each test asserts the pointer first. The tests end
  // by calling release() on it.
  ProjectListScreen* openList() {
    auto* s = open<ProjectListScreen>("case", 4, 8);
    return s;
  }
};

// A user types two projects, the second code in lower case: the codes are equal and the save refused.
TEST_P(ProjectsTest, LowerCaseTwinIsRefusedThenSaved) {
  add("case", {{"caseno", "P01"}, {"casename", "舊案"}});
  ProjectListScreen* s = openList();
  ASSERT_TRUE(s);
  EXPECT_EQ(s->windowTitle(), QStringLiteral("專案資料建立系統"));
  QTableView* view = s->lineGrid()->grid();
  QStringList heads;
  for (int i = 0; i < view->model()->columnCount(); ++i)
    heads << view->model()->headerData(i, Qt::Horizontal).toString();
  EXPECT_EQ(heads, (QStringList{"專案代號", "專案名稱", "專案日期", "預算金額", "結案", "結案日期", "負責人", "說明"}));
  QTest::mouseClick(s->bar()->button(ListSaveBar::Edit), Qt::LeftButton);
  // The down key adds a row only from the last one, so the single stored row must be current
  // before the key is pressed.
  view->setCurrentIndex(view->model()->index(0, 0));
  QTest::keyClick(view, Qt::Key_Down);
  typeCell(view, 1, 0, QStringLiteral("p01"));
  typeCell(view, 1, 1, QStringLiteral("新案"));
  typeCell(view, 1, 3, QStringLiteral("1234567"));
  // The model holds the typed amount with four decimals, whatever mask the cell is edited or shown
  // with.
  EXPECT_EQ(view->model()->index(1, 3).data().toString(), QStringLiteral("1234567.0000"));
  shot(s, "case");
  QTest::mouseClick(s->bar()->button(ListSaveBar::Save), Qt::LeftButton);
  // The user typed p01 but the message names P01: the code is put in capitals, which is what makes
  // it equal to the stored one.
  EXPECT_EQ(shown, QStringList{"專案代號 [ P01 ] 有重複, 不可存檔"});
  EXPECT_EQ(s->condFlag(), forms::EditState::Edit) << "still open, nothing saved";
  EXPECT_EQ(countRows("case"), 1);
  // Messages pile up in shown, so it is emptied before the next save; otherwise the refusal would
  // still stand in front of the new message.
  shown.clear();
  typeCell(view, 1, 0, QStringLiteral("p02"));
  QTest::mouseClick(s->bar()->button(ListSaveBar::Save), Qt::LeftButton);
  EXPECT_EQ(shown, QStringList{"存檔完畢!"});
  // Looks for P02 although p02 was typed, and for the amount typed before the refusal, which must
  // survive until the second save.
  EXPECT_EQ(countWhere("case", "caseno = 'P02' AND budget > 0"), 1);
  s->release();
}

TEST_P(ProjectsTest, TwoBlankCodesAreRepeatedUntilOneGoes) {
  ProjectListScreen* s = openList();
  ASSERT_TRUE(s);
  s->bar()->click(ListSaveBar::Edit);
  db::Cursor* c = s->cursor("case_v");
  c->append();
  c->append();
  s->bar()->click(ListSaveBar::Save);
  // The repeated-code check comes before blank rows are dropped. In the other order both rows
  // would go and nothing would be refused.
  EXPECT_EQ(shown, QStringList{"專案代號 [  ] 有重複, 不可存檔"});
  shown.clear();
  // Makes the second blank row current, since that is the line to be deleted. A single blank code
  // repeats nothing, so the next save goes through.
  c->last();
  s->lineGrid()->deleteLine();
  s->bar()->click(ListSaveBar::Save);
  EXPECT_EQ(shown, QStringList{"存檔完畢!"});
  EXPECT_EQ(countRows("case"), 0) << "the other blank row is dropped";
  s->release();
}

// The memo through its button: written in the editing state, only read while browsing;
// every row's remark follows its memo on save.
TEST_P(ProjectsTest, MemoDialogAndRemark) {
  // The stored remark deliberately disagrees with the memo, to show that saving works it out again
  // even for a row nobody edits.
  add("case", {{"caseno", "P01"}, {"casename", "甲案"}, {"memo", "舊的說明"}, {"remark", "過時的摘要"}});
  add("case", {{"caseno", "P02"}, {"casename", "乙案"}});
  ProjectListScreen* s = openList();
  ASSERT_TRUE(s);
  QTableView* view = s->lineGrid()->grid();
  const int memo = s->columnOf("memo");
  // One byte and 16 Chinese characters, 33 bytes in all, so the remark must be shortened while the
  // memo is not.
  const QString longMemo = QStringLiteral("A") + QStringLiteral("專案說明文字測試一二三四五六七八");
  // Browsing: the box cannot be entered; OK leaves the row as it was.
  onModal([](QWidget* w) {
    auto* d = qobject_cast<EditCaseDialog*>(w);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->windowTitle(), QStringLiteral("專案說明"));
    EXPECT_TRUE(d->memoBox()->isReadOnly());
    // Read-only stops the user's keys but not setPlainText, so the box really holds other text
    // when OK is pressed. The row must still stay unchanged.
    d->memoBox()->setPlainText(QStringLiteral("不該寫入"));
    QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
  });
  clickCell(view, 1, memo);
  EXPECT_EQ(s->cursor("case_v")->state(), db::RowState::Unchanged);
  QTest::mouseClick(s->bar()->button(ListSaveBar::Edit), Qt::LeftButton);
  // Each onModal call serves one window, so it is called again, and before the click, which does
  // not return while the dialog is up. The text is captured by value because the body runs later.
  onModal([longMemo](QWidget* w) {
    auto* d = qobject_cast<EditCaseDialog*>(w);
    ASSERT_TRUE(d);
    EXPECT_FALSE(d->memoBox()->isReadOnly());
    d->memoBox()->setPlainText(longMemo);
    shot(d, "editcase");
    sp::test::expectFitsSmallScreen(d, QStringLiteral("editcase_fit"));
    QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
  });
  clickCell(view, 1, memo);
  QTest::mouseClick(s->bar()->button(ListSaveBar::Save), Qt::LeftButton);
  EXPECT_EQ(shown, QStringList{"存檔完畢!"});
  auto c = rows("case");
  // Rows are found by their code, so the order in which the table returns them does not matter.
  ASSERT_TRUE(c->locate([](const db::Cursor& r) { return r.text("caseno") == QLatin1String("P02"); }));
  EXPECT_EQ(c->text("memo"), longMemo) << "the memo stays whole";
  EXPECT_EQ(c->text("remark"), longMemo.left(15)) << "29 bytes";
  ASSERT_TRUE(c->locate([](const db::Cursor& r) { return r.text("caseno") == QLatin1String("P01"); }));
  // Four characters are 8 bytes, well inside the limit, so the remark equals the whole memo.
  EXPECT_EQ(c->text("remark"), QStringLiteral("舊的說明")) << "an unchanged memo's remark brought up to date";
  s->release();
}

TEST_P(ProjectsTest, BudgetMaskFollowsBudgetDecimals) {
  // Put before the list opens, so that the columns are set up with two budget decimals.
  frame::setting::put(frame::setting::budgetdec, 2);
  ProjectListScreen* s = openList();
  ASSERT_TRUE(s);
  auto* d = qobject_cast<ListCellDelegate*>(s->lineGrid()->grid()->itemDelegateForColumn(s->columnOf("budget")));
  ASSERT_TRUE(d);
  EXPECT_EQ(d->mask, QStringLiteral("9,999,999,999.99"));
  s->release();
}

// Every test runs once for each backend, and the backend's name becomes the end of the test's
// name.
INSTANTIATE_TEST_SUITE_P(Backends, ProjectsTest, ::testing::ValuesIn(sp::test::backends()),
                         [](const auto& info) { return std::string(sp::test::backendName(info.param)); });

}  // namespace
}  // namespace sp::masters::test
