// The list-editor save bar: a screen's own steps that refuse the save, and a list open from the start.
#include "formstest.h"

namespace sp::forms::test {
namespace {

void registerCaseFixture() {
  auto& r = db::Registry::instance();
  db::TableDef t;
  t.database = QStringLiteral("ST");
  t.name = QStringLiteral("fxcase");
  t.add(db::C("caseno", 10)).add(db::C("casename", 20)).add(db::C("remark", 30)).add(db::M("memo"));
  r.addTable(t);
  db::ViewDef v;
  v.name = QStringLiteral("fxcase_v");
  v.kind = db::ViewKind::Edit;
  v.baseTable = t.name;
  v.sendUpdates = true;
  v.columns = db::allColumns(t, true, {QStringLiteral("caseno")});
  v.order << QStringLiteral("fxcase.caseno");
  r.addView(v);
}

// The projects' steps before the save: remark from the memo, and no code twice.
class CaseList : public ListScreen {
 public:
  CaseList() : ListScreen(QStringLiteral("fxcaselist"), QStringLiteral("專案資料建立系統")) {}

 protected:
  bool setup() override { return list(QStringLiteral("fxcase_v"), QStringLiteral("caseno")) != nullptr; }
  void build() override {
    grid({{QStringLiteral("專案代號"), QStringLiteral("caseno")},
          {QStringLiteral("專案名稱"), QStringLiteral("casename")}});
    hideButtons({ListSaveBar::Print, ListSaveBar::Search, ListSaveBar::Adjust});
  }
  bool beforeSave() override {
    db::Cursor* c = cursor(QStringLiteral("fxcase_v"));
    QStringList seen;
    for (bool ok = c->first(); ok; ok = c->next()) {
      c->setValue(QStringLiteral("remark"), c->text(QStringLiteral("memo")).left(30));
      if (bar()->rowIsBlank(*c)) continue;
      const QString code = c->text(QStringLiteral("caseno"));
      if (seen.contains(code)) {
        frame::msgbox(QStringLiteral("S專案代號 [ ") + code + QStringLiteral(" ] 有重複, 不可存檔"));
        return false;
      }
      seen << code;
    }
    return true;
  }
};

// The delivery staff: open from the start; its bar stamps every row before the save.
class SenderList : public ListScreen {
 public:
  SenderList() : ListScreen(QStringLiteral("fxsender"), QStringLiteral("送貨人員資料建立")) {}

 protected:
  bool setup() override { return list(QStringLiteral("fxcase_v"), QStringLiteral("casename")) != nullptr; }
  void build() override {
    grid({{QStringLiteral("名稱"), QStringLiteral("casename")}});
    hideButtons({ListSaveBar::Print, ListSaveBar::Search, ListSaveBar::Adjust});
    bar()->beforeSave = [this] {
      db::Cursor* c = cursor(QStringLiteral("fxcase_v"));
      for (bool ok = c->first(); ok; ok = c->next()) c->setValue(QStringLiteral("remark"), QStringLiteral("已核"));
      return true;
    };
  }
  void created() override { bar()->startOpen(); }
};

class ListBarTest : public FormsTest {
 protected:
  void SetUp() override {
    FormsTest::SetUp();
    registerCaseFixture();
    createTables({"fxcase"});
  }
};

TEST_F(ListBarTest, AScreenStepThatRefusesLeavesTheListUnwrittenAndOpen) {
  add("fxcase", {{"caseno", "P1"}, {"casename", "舊案"}});
  CaseList s;
  ASSERT_TRUE(s.start());
  db::Cursor* c = s.cursor("fxcase_v");
  s.bar()->click(ListSaveBar::Edit);
  c->append();
  c->setValue("caseno", "P2");
  c->setValue("memo", QStringLiteral("abcdefghij").repeated(4));
  c->append();  // a blank row the save would drop
  c->append();
  c->setValue("caseno", "P1");  // the code of the first row again
  s.bar()->click(ListSaveBar::Save);
  EXPECT_EQ(shown, QStringList{"訊息視窗|專案代號 [ P1 ] 有重複, 不可存檔"});
  EXPECT_EQ(s.condFlag(), EditState::Edit);
  EXPECT_TRUE(s.bar()->button(ListSaveBar::Save)->isEnabled());
  EXPECT_FALSE(s.bar()->button(ListSaveBar::Close)->isEnabled());
  EXPECT_EQ(c->count(), 4) << "nothing deleted";
  EXPECT_EQ(count("fxcase"), 1) << "nothing written";

  // The duplicate fixed: the blank row goes, the rest is written with its remark.
  shown.clear();
  c->last();
  c->setValue("caseno", "P3");
  s.bar()->click(ListSaveBar::Save);
  EXPECT_EQ(shown, QStringList{"訊息視窗|存檔完畢!"});
  EXPECT_EQ(s.condFlag(), EditState::Browse);
  EXPECT_EQ(count("fxcase"), 3);
  c->requery();
  ASSERT_TRUE(c->locate([](const db::Cursor& r) { return r.text("caseno") == QLatin1String("P2"); }));
  EXPECT_EQ(c->text("remark"), QStringLiteral("abcdefghij").repeated(3));
}

TEST_F(ListBarTest, AListOpenFromTheStartSavesFromTheStart) {
  add("fxcase", {{"casename", "王小明"}});
  SenderList s;
  ASSERT_TRUE(s.start());
  ListSaveBar* bar = s.bar();
  EXPECT_EQ(s.condFlag(), EditState::Edit);
  EXPECT_TRUE(s.lineGrid()->linesOpen());
  // Typing is open only where it can be saved.
  EXPECT_TRUE(bar->button(ListSaveBar::Save)->isEnabled());
  EXPECT_TRUE(bar->button(ListSaveBar::Undo)->isEnabled());
  EXPECT_FALSE(bar->button(ListSaveBar::Edit)->isEnabled());
  EXPECT_TRUE(bar->button(ListSaveBar::Close)->isEnabled());
  db::Cursor* c = s.cursor("fxcase_v");
  c->append();
  c->setValue("casename", "李大同");
  bar->click(ListSaveBar::Save);
  EXPECT_EQ(shown, QStringList{"訊息視窗|存檔完畢!"});
  EXPECT_EQ(count("fxcase", "remark = '已核'"), 2) << "the bar's own step ran before the write";
  EXPECT_EQ(s.condFlag(), EditState::Browse);
  EXPECT_FALSE(s.lineGrid()->linesOpen());
  EXPECT_FALSE(s.lineGrid()->insertButton()->isEnabled()) << "no line is added where none can be saved";
}

// 離開 with typing not saved asks "是否存檔": Yes saves, No drops, Cancel stays; a refused
// save stays too. Reached on any list, whatever path closes it.
TEST_F(ListBarTest, LeavingWithUnsavedTypingAsks) {
  struct Case {
    const char* name;
    std::deque<int> answers;
    bool duplicate;  // the screen's own check refuses the save
    bool closed;
    int stored;
  } cases[] = {
      {"Yes", {frame::kMsgYes}, false, true, 2},
      {"No", {frame::kMsgNo}, false, true, 1},
      {"Cancel", {frame::kMsgCancel}, false, false, 1},
      {"YesRefused", {frame::kMsgYes}, true, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(db_->exec(
        QStringLiteral("DELETE FROM %1").arg(db_->qualified(QStringLiteral("ST"), QStringLiteral("fxcase")))));
    add("fxcase", {{"caseno", "P1"}, {"casename", "舊案"}});
    CaseList s;
    ASSERT_TRUE(s.start());
    s.show();
    s.bar()->click(ListSaveBar::Edit);
    s.lineGrid()->insertLine();
    db::Cursor* cur = s.cursor("fxcase_v");
    cur->setValue("caseno", c.duplicate ? "P1" : "P2");
    shown.clear();
    answers = c.answers;
    s.bar()->click(ListSaveBar::Close);  // off while editing: a hook's or an access tool's click
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(shown.first(), "選擇視窗|是否存檔");
    EXPECT_EQ(!s.isVisible(), c.closed);
    EXPECT_EQ(count("fxcase"), c.stored);
    if (!c.closed) {
      EXPECT_EQ(s.condFlag(), EditState::Edit) << "the typing stays for another try";
    }
  }
  // Nothing typed since 修改, or back in browse: no question.
  CaseList s;
  ASSERT_TRUE(s.start());
  s.show();
  s.bar()->click(ListSaveBar::Edit);
  s.lineGrid()->enter();  // the grid's own blank row
  shown.clear();
  s.bar()->click(ListSaveBar::Close);
  EXPECT_TRUE(shown.isEmpty());
  EXPECT_FALSE(s.isVisible());
}

}  // namespace
}  // namespace sp::forms::test
