// The declared layout over the fixture header: names, sizes, alignment, the wrapping the
// builder chooses as the declared content grows, and the cap every form set gets.
#include <QGroupBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "forms/framework/screens/formlayout.h"
#include "formstest.h"
#include "support/fitcheck.h"

namespace sp::forms::test {
namespace {

// A screen declaring `sections` titled sections of `rows` rows of `columns` fields.

// The controls in the order Tab reaches them (closed inputs included).
QList<QWidget*> focusChain(QWidget* window) {
  QList<QWidget*> out;
  for (QWidget* n = window->nextInFocusChain(); n && n != window; n = n->nextInFocusChain()) out << n;
  return out;
}

class DeclaredScreen : public RecordScreen {
 public:
  DeclaredScreen(int sections, int rows, int columns = 3)
      : RecordScreen(QStringLiteral("fxhead"), QStringLiteral("測試資料建立")) {
    sections_ = sections;
    rows_ = rows;
    columns_ = columns;
  }
  FormBuilder::Arrangement arrangement = FormBuilder::Arrangement::Stacked;
  int clicks = 0;

 protected:
  bool setup() override { return header(QStringLiteral("fxhead_v"), QStringLiteral("code")) != nullptr; }
  void build() override {
    KeyLookup lk;
    lk.showSelect = QStringLiteral("fxhead");
    lk.showOrder = QStringLiteral("fxheadn");
    lk.showKey = QStringLiteral("code");
    lk.mainKey = true;
    FormLayout form;
    Section first;
    first.rows = {{Field::key(QStringLiteral("fgetkey1"), QStringLiteral("代號"), QStringLiteral("fxhead_v.code"), lk),
                   Field::text(QStringLiteral("getkey1"), QStringLiteral("名稱"), QStringLiteral("fxhead_v.name"))
                       .tooltip(QStringLiteral("全名"))
                       .button({QStringLiteral("cmdpick"),
                                QStringLiteral("..."),
                                QStringLiteral("挑選名稱"),
                                {},
                                [this] { ++clicks; }})},
                  {Field::text(QStringLiteral("getkey2"), QStringLiteral("很長的欄位說明文字"), {}, 40).spans(2)}};
    form.sections << first;
    int n = 0;
    for (int s = 0; s < sections_; ++s) {
      Section sec;
      sec.title = QStringLiteral("第%1組").arg(s + 1);
      for (int r = 0; r < rows_; ++r) {
        Row row;
        for (int c = 0; c < columns_; ++c, ++n)
          row << Field::text(QStringLiteral("extra%1").arg(n), QStringLiteral("欄位%1").arg(n), {}, 16);
        sec.rows << row;
      }
      form.sections << sec;
    }
    form.commands = {{QStringLiteral("cmdmore"), QStringLiteral("MORE"), {}, {}, [this] { ++clicks; }}};
    FormBuilder b(this);
    b.build(form);
    arrangement = b.arrangement();
  }

 private:
  int sections_, rows_, columns_;
};

using DeclaredLayout = FormsTest;

TEST_F(DeclaredLayout, MakesNamedSizedAlignedControls) {
  DeclaredScreen s(1, 2);
  ASSERT_TRUE(s.start());
  sp::test::showAt1024(&s);
  EXPECT_EQ(s.arrangement, FormBuilder::Arrangement::Stacked);
  EXPECT_EQ(sp::test::fitProblems(&s), QStringList());

  auto* key = s.findChild<KeyField*>(QStringLiteral("fgetkey1"));
  auto* name = s.findChild<LabeledText*>(QStringLiteral("getkey1"));
  auto* wide = s.findChild<LabeledText*>(QStringLiteral("getkey2"));
  ASSERT_TRUE(key && name && wide);
  EXPECT_EQ(s.keyInput(), key->box()) << "the main key is the screen's key field";
  EXPECT_EQ(key->box()->accessibleName(), QStringLiteral("代號"));
  EXPECT_EQ(name->box()->toolTip(), QStringLiteral("全名"));
  // Width 0 takes the bound column's: name C(20) is twice as wide as code C(10).
  const QFontMetrics fm = s.fontMetrics();
  EXPECT_EQ(key->box()->width(), FormBuilder::boxWidth(fm, 10));
  EXPECT_EQ(name->box()->width(), FormBuilder::boxWidth(fm, 20));
  EXPECT_EQ(wide->box()->width(), FormBuilder::boxWidth(fm, 40));
  EXPECT_GE(FormBuilder::boxWidth(fm, 20), fm.horizontalAdvance(QStringLiteral("中文十個字中文十個字")))
      << "twenty Big5 bytes hold ten Chinese characters";
  // The captions of a column end where its boxes begin, one x for every row.
  auto x = [&](QWidget* w) { return w->mapTo(&s, QPoint(0, 0)).x(); };
  EXPECT_EQ(x(key->box()), x(wide->box()));
  EXPECT_EQ(key->label()->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
  EXPECT_GE(key->label()->width(), fm.horizontalAdvance(QStringLiteral("很長的欄位說明文字")));

  auto* pick = s.findChild<CommandButton*>(QStringLiteral("cmdpick"));
  ASSERT_TRUE(pick);
  EXPECT_EQ(pick->accessibleName(), QStringLiteral("..."));
  EXPECT_EQ(pick->toolTip(), QStringLiteral("挑選名稱"));
  EXPECT_LT(pick->width(), 60) << "a side button keeps its own size";
  pick->click();
  EXPECT_EQ(s.clicks, 1);
  // The focus follows the declaration: code, name, its button, the long field.
  const QList<QWidget*> chain = focusChain(&s);
  const QList<QWidget*> want{key->box(), name->box(), pick, wide->box()};
  QList<qsizetype> at;
  for (QWidget* w : want) at << chain.indexOf(w);
  EXPECT_TRUE(std::is_sorted(at.begin(), at.end()) && !at.contains(-1)) << at.size();
  // The form's buttons sit above the bars, which stay at the foot.
  auto* more = s.findChild<CommandButton*>(QStringLiteral("cmdmore"));
  ASSERT_TRUE(more);
  EXPECT_LT(more->mapTo(&s, QPoint(0, 0)).y(), s.bar()->mapTo(&s, QPoint(0, 0)).y());
  EXPECT_GT(s.bar()->mapTo(&s, QPoint(0, 0)).y(), wide->mapTo(&s, QPoint(0, 0)).y());
}

TEST_F(DeclaredLayout, WrapsWhatDoesNotFitAndKeepsTheBarsOnScreen) {
  struct Case {
    int sections, rows, columns;
    FormBuilder::Arrangement want;
  };
  const Case cases[] = {
      {2, 3, 3, FormBuilder::Arrangement::Stacked},
      {3, 8, 2, FormBuilder::Arrangement::Columns},    // too tall stacked: two column groups
      {6, 8, 3, FormBuilder::Arrangement::Pages},      // too wide for columns: a page each
      {1, 40, 3, FormBuilder::Arrangement::Scrolled},  // one block taller than the screen
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.sections << " sections of " << c.rows << " rows");
    DeclaredScreen s(c.sections, c.rows, c.columns);
    ASSERT_TRUE(s.start());
    sp::test::showAt1024(&s);
    EXPECT_EQ(s.arrangement, c.want);
    EXPECT_EQ(sp::test::fitProblems(&s), QStringList());
    EXPECT_LE(s.minimumSizeHint().height(), 768);
    EXPECT_LT(s.minimumSizeHint().height(), s.height()) << "the window can shrink";
    if (c.want == FormBuilder::Arrangement::Pages) {
      auto* tabs = s.findChild<QTabWidget*>(QStringLiteral("pages"));
      ASSERT_TRUE(tabs);
      EXPECT_EQ(tabs->tabText(1), QStringLiteral("第1組"));
      EXPECT_EQ(tabs->widget(1)->accessibleName(), QStringLiteral("第1組"));
    }
    // Whatever the arrangement, every field is there by its name.
    EXPECT_TRUE(s.findChild<LabeledText*>(QStringLiteral("extra%1").arg(c.sections * c.rows * c.columns - 1)));
  }
}

// A hand-laid form larger than the screen.
class HandLaid : public FormSet {
 public:
  HandLaid() : FormSet(QStringLiteral("handlaid"), QStringLiteral("手排畫面")) {}
  QPushButton* ok = nullptr;

 protected:
  void build() override {
    auto* big = new QWidget(this);
    big->setMinimumSize(1400, 1000);
    addField(big);
    ok = new QPushButton(QStringLiteral("確定"), this);
    bottomRow()->addWidget(ok);
  }
};

TEST_F(DeclaredLayout, AFormSetLargerThanTheScreenScrollsItsBodyAboveItsButtons) {
  HandLaid s;
  ASSERT_TRUE(s.start());
  sp::test::showAt1024(&s);
  EXPECT_TRUE(s.findChild<QScrollArea*>(QStringLiteral("bodyscroll")));
  EXPECT_LE(s.width(), 1024);
  EXPECT_LE(s.height(), 768);
  EXPECT_LE(s.minimumSizeHint().width(), 1024);
  EXPECT_LE(s.minimumSizeHint().height(), 768);
  const QRect ok(s.ok->mapTo(&s, QPoint(0, 0)), s.ok->size());
  EXPECT_TRUE(s.rect().contains(ok)) << "the buttons stay on screen";
}

// Whether the fit check names what is reached only by scrolling sideways, or a body the cap had
// to scroll, while a grid's many columns may scroll.
TEST_F(DeclaredLayout, TheFitCheckNamesFieldsScrolledSidewaysAndAScrolledBody) {
  auto has = [](const QStringList& problems, const char* part) {
    return problems.filter(QLatin1String(part)).size() == 1;
  };
  {
    HandLaid s;
    ASSERT_TRUE(s.start());
    sp::test::showAt1024(&s);
    const QStringList p = sp::test::fitProblems(&s);
    EXPECT_TRUE(has(p, "bodyscroll(QScrollArea): the body does not fit")) << p.join(QLatin1Char('\n')).toStdString();
  }
  {
    DeclaredScreen s(1, 2, 7);  // one row of seven boxes: wider than the screen
    ASSERT_TRUE(s.start());
    sp::test::showAt1024(&s);
    const QStringList p = sp::test::fitProblems(&s);
    EXPECT_TRUE(has(p, "bodyscroll(QScrollArea): the body does not fit")) << p.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(has(p, "fieldscroll(QScrollArea) scrolls sideways")) << p.join(QLatin1Char('\n')).toStdString();
  }
  {
    // A hand-made scrolling area of fields in a window narrower than they are.
    QWidget w;
    auto* area = new QScrollArea(&w);
    area->setObjectName(QStringLiteral("fields"));
    auto* wide = new QWidget;
    wide->setMinimumSize(1500, 40);
    area->setWidget(wide);
    area->setWidgetResizable(true);
    (new QVBoxLayout(&w))->addWidget(area);
    w.resize(600, 200);
    sp::test::showAt1024(&w);
    const QStringList p = sp::test::fitProblems(&w);
    EXPECT_TRUE(has(p, "fields(QScrollArea) scrolls sideways: 1500 px")) << p.join(QLatin1Char('\n')).toStdString();
  }
  {
    DeclaredScreen s(1, 2);
    ASSERT_TRUE(s.start());
    sp::test::showAt1024(&s);
    ASSERT_EQ(sp::test::fitProblems(&s), QStringList());
    // A grid of many columns beside the fields scrolls sideways as a grid does.
    auto* grid = new QTableWidget(3, 30, &s);
    s.body()->addWidget(grid);
    s.resize(s.sizeHint().width(), s.height());
    QApplication::processEvents();
    ASSERT_GT(grid->horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(sp::test::fitProblems(&s), QStringList());
  }
}

// A dialog adding a named, titled section above what its base class put in the body.
class OverABase : public FormSet {
 public:
  OverABase() : FormSet(QStringLiteral("overbase"), QStringLiteral("加在上方")) {}
  QWidget* base = nullptr;

 protected:
  void build() override {
    base = new QWidget(this);
    base->setMinimumSize(200, 100);
    body()->addWidget(base);
    Section s;
    s.title = QStringLiteral("資料選擇");
    s.name = QStringLiteral("Container1");
    s.rows = {{Field::text(QStringLiteral("getkey1"), QStringLiteral("名稱"), {}, 10)}};
    FormLayout form;
    form.sections = {s};
    form.atTop = true;
    FormBuilder(this).build(form);
  }
};

TEST_F(DeclaredLayout, ANamedSectionAboveWhatTheBodyHolds) {
  OverABase s;
  ASSERT_TRUE(s.start());
  sp::test::showAt1024(&s);
  auto* group = s.findChild<QGroupBox*>(QStringLiteral("Container1"));
  ASSERT_TRUE(group);
  EXPECT_EQ(group->title(), "資料選擇");
  const int fieldsAt = s.findChild<LabeledText*>(QStringLiteral("getkey1"))->mapTo(&s, QPoint(0, 0)).y();
  EXPECT_LT(fieldsAt, s.base->mapTo(&s, QPoint(0, 0)).y());
}

}  // namespace
}  // namespace sp::forms::test
