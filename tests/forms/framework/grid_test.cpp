// The line grid's insert, delete and copy, and the list-editor save bar.
#include "formstest.h"

namespace sp::forms::test {
namespace {

// A cursor of lines numbered 1..n with goods G1..Gn, on line `current` (1-based).
std::unique_ptr<db::Cursor> linesOf(int n, int current) {
  // The lines live in memory only, so LineOps is tested without a database or a screen. linesOf(3,
  // 2) gives 1:G1 2:G2 3:G3 with G2 current.
  auto c = db::Cursor::inMemory({db::N("line_no", 5, 1), db::C("goodno", 20)});
  for (int i = 1; i <= n; ++i) {
    c->append();
    c->setValue("line_no", i);
    c->setValue("goodno", QStringLiteral("G%1").arg(i));
  }
  c->go(current - 1);
  return c;
}

// "1:G1 2:G2 ..." and the current line's goods.
QString linesText(db::Cursor& c) {
  // The walk moves the current row, so its position is kept and restored; the tests read the
  // current line's goods right after calling this.
  const int keep = c.position();
  QStringList out;
  for (bool ok = c.first(); ok; ok = c.next()) out << c.num("line_no").toString() + QLatin1Char(':') + c.text("goodno");
  c.go(keep);
  return out.join(QLatin1Char(' '));
}

TEST(LineOps, InsertDeleteAndCopyNumbering) {
  struct Case {
    const char* op;
    int lines, current;
    const char* renumber;  // delrenumber for delete
    const char* after;
    const char* currentGoods;
  };
  const Case cases[] = {
      {"insert", 5, 3, "", "1:G1 2:G2 3:G3 4: 5:G4 6:G5", ""},
      {"insert", 0, 1, "", "1:", ""},
      {"delete", 5, 3, "0", "1:G1 2:G2 3:G4 4:G5", "G2"},
      {"delete", 5, 3, " ", "1:G1 2:G2 4:G4 5:G5", "G2"},
      {"delete", 3, 1, "0", "1:G2 2:G3", "G2"},
      {"delete", 1, 1, "0", "", ""},
      {"copy", 3, 2, "", "1:G1 2:G2 3:G3 4:G2", "G2"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.op) + " " + std::to_string(k.lines) + "/" + std::to_string(k.current));
    auto c = linesOf(k.lines, k.current);
    const QString op = QLatin1String(k.op);
    // Only "0" asks for renumbering. The last branch takes whatever is neither insert nor delete,
    // so a new operation needs its own branch here.
    if (op == QLatin1String("insert")) LineOps::insertAfterCurrent(*c);
    else if (op == QLatin1String("delete")) LineOps::deleteCurrent(*c, QLatin1String(k.renumber) == QLatin1String("0"));
    else LineOps::copyCurrent(*c);
    EXPECT_EQ(linesText(*c), QString::fromUtf8(k.after));
    EXPECT_EQ(c->text("goodno"), QString::fromUtf8(k.currentGoods));
  }
  // The inserted blank line is line 4 and current.
  auto c = linesOf(5, 3);
  LineOps::insertAfterCurrent(*c);
  EXPECT_EQ(c->position(), 3);
}

using LineGridTest = FormsTest;

TEST_F(LineGridTest, ButtonsWorkOnlyWhileEditingAndTheSaveStoresTheLinesShown) {
  addHeaders();
  auto s = openScreen();
  db::Cursor* lines = s->cursor("fxline_v");
  // Called directly rather than through the button, so the refusal has to come from the method
  // itself.
  s->lines1->insertLine();
  EXPECT_EQ(lines->count(), 2) << "no change while browsing";

  s->bar()->click(RecordBar::Edit);
  lines->first();
  s->lines1->copyLine();
  s->lines1->insertButton()->click();  // after the copy, which is current
  EXPECT_EQ(linesText(*lines), "1:G1 2:G2 3:G1 4:");
  lines->go(1);
  setMark(26, "0");
  s->lines1->deleteButton()->click();
  EXPECT_EQ(linesText(*lines), "1:G1 2:G1 3:");
  EXPECT_EQ(lines->text("goodno"), "G1");
  // The reply is queued before the click because the question comes up while the save runs.
  answers = {frame::kMsgNo};
  s->bar()->click(RecordBar::Save);
  EXPECT_EQ(s->bar()->lastCode(), "11111111111");
  // The blank line is stored along with the two filled ones, unlike in the list editor below,
  // which drops blank rows.
  EXPECT_EQ(count("fxline", "code = 'A'"), 3);
  EXPECT_EQ(count("fxline", "code = 'A' AND goodno = ''"), 1);
}

TEST_F(LineGridTest, EnteringAnEmptyListInAnInputStateGivesABlankLine) {
  add("fxhead", {{"code", "A"}});
  auto s = openScreen();
  db::Cursor* lines = s->cursor("fxline_v");
  s->lines1->enter();
  EXPECT_EQ(lines->count(), 0);
  s->bar()->click(RecordBar::Edit);
  s->lines1->enter();
  EXPECT_EQ(lines->count(), 1);
  // Each character stands for the column at its place: 1 opens it for typing, 0 locks it.
  s->lines1->browMark = QStringLiteral("101");
  EXPECT_TRUE(s->lines1->columnEditable(0));
  EXPECT_FALSE(s->lines1->columnEditable(1));
  EXPECT_TRUE(s->lines1->columnEditable(2));
  // Down past the last line adds one.
  s->lines1->grid()->setCurrentIndex(s->lines1->model()->index(0, 1));
  // The current cell is in the locked column 1, so adding a line this way does not depend on the
  // cell being editable.
  QTest::keyClick(s->lines1->grid(), Qt::Key_Down);
  EXPECT_EQ(lines->count(), 2);
}

// A list editor over the fixture header: codes are unique, a row without a code is blank.
class FixtureList : public ListScreen {
 public:
  FixtureList() : ListScreen(QStringLiteral("fxlist"), QStringLiteral("測試清單建立")) {}

 protected:
  // The second name is the field that decides whether a row is blank; a row with only a name still
  // counts as blank.
  bool setup() override { return list(QStringLiteral("fxhead_v"), QStringLiteral("code")) != nullptr; }
  void build() override {
    grid({{QStringLiteral("代號"), QStringLiteral("code")}, {QStringLiteral("名稱"), QStringLiteral("name")}});
    hideButtons({ListSaveBar::Print, ListSaveBar::Search, ListSaveBar::Adjust});
  }
};

TEST_F(LineGridTest, ListSaveBarDropsBlankRowsAndRevertsAFailedSave) {
  add("fxhead", {{"code", "A"}, {"name", "甲"}});
  FixtureList s;
  ASSERT_TRUE(s.start());
  ListSaveBar* bar = s.bar();
  db::Cursor* c = s.cursor("fxhead_v");
  EXPECT_FALSE(bar->button(ListSaveBar::Save)->isEnabled());
  bar->click(ListSaveBar::Edit);
  EXPECT_EQ(s.condFlag(), EditState::Edit);
  EXPECT_TRUE(bar->button(ListSaveBar::Save)->isEnabled());
  EXPECT_FALSE(bar->button(ListSaveBar::Close)->isEnabled());
  c->append();
  c->setValue("name", "無代號");  // a name but no code: dropped without a question
  c->append();
  c->setValue("code", "B");
  bar->click(ListSaveBar::Save);
  EXPECT_EQ(shown, QStringList{"訊息視窗|存檔完畢!"});
  // The stored A and the new B; the row without a code never reached the table.
  EXPECT_EQ(count("fxhead"), 2);
  EXPECT_EQ(s.condFlag(), EditState::Browse);

  shown.clear();
  bar->click(ListSaveBar::Edit);
  c->first();
  c->setValue("name", "改");
  c->append();
  c->setValue("code", "B");  // a code twice
  // B is already stored by the first save, so this write breaks the unique code. The valid change
  // to A's name must be undone with it, in the list and in the table.
  bar->click(ListSaveBar::Save);
  EXPECT_EQ(shown, QStringList{"警示視窗|存檔不成功!請重存!"});
  EXPECT_EQ(c->count(), 2);
  c->first();
  EXPECT_EQ(c->text("name"), "甲") << "the list as it was before 修改";
  EXPECT_EQ(count("fxhead", "name = '改'"), 0);
}

}  // namespace
}  // namespace sp::forms::test
