// The range pickers: ends from the smallest and largest value on file, empty tables, the
// values a screen gives, and the right-click that copies the start to the end.
#include "forms/framework/controls/rangepicker.h"

#include <QContextMenuEvent>

#include "formstest.h"
#include "support/typing.h"

namespace sp::forms::test {
namespace {

class RangePickerTest : public FormsTest {
 protected:
  void SetUp() override {
    FormsTest::SetUp();
    createTables({"outp", "ctm"});
    if (HasFatalFailure()) return;
    screen_ = openScreen();
  }
  void TearDown() override {
    screen_.reset();
    FormsTest::TearDown();
  }
  void sales() {
    add("outp", {{"tradeno", "T0002"}, {"tradedate", QDate(2024, 3, 5)}});
    add("outp", {{"tradeno", "T0001"}, {"tradedate", QDate(2023, 12, 31)}});
    add("outp", {{"tradeno", "T0003"}, {"tradedate", QDate(2024, 1, 15)}});
  }
  void customers() {
    add("ctm", {{"ctmno", "C20"}});
    add("ctm", {{"ctmno", "C03"}});
    add("ctm", {{"ctmno", "C11"}});
  }
  RangePicker* datePicker() {
    auto* p = new RangePicker(screen_.get());
    p->setCaption(QStringLiteral("銷售期間 從"));
    p->beginFill = {1, QStringLiteral("tradedate"), QStringLiteral("outp")};
    p->endFill = {2, QStringLiteral("tradedate"), QStringLiteral("outp")};
    screen_->addField(p);
    p->show();
    return p;
  }
  CodeRangePicker* codePicker() {
    auto* p = new CodeRangePicker(screen_.get());
    KeyLookup lk;
    lk.showSelect = QStringLiteral("ctm");
    lk.showKey = QStringLiteral("ctmno");
    p->setLookup(lk);
    p->beginDispValue = 1;
    p->endDispValue = 2;
    screen_->addField(p);
    p->show();
    return p;
  }
  static void rightClick(QWidget* w) {
    QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(2, 2), w->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(w, &e);
  }
  std::unique_ptr<FixtureScreen> screen_;
};

TEST_F(RangePickerTest, SalesPeriodTakesTheFirstAndLastDateOnFile) {
  sales();
  RangePicker* p = datePicker();
  EXPECT_EQ(p->beginValue().toDate(), QDate(2023, 12, 31));
  EXPECT_EQ(p->endValue().toDate(), QDate(2024, 3, 5));
  EXPECT_EQ(p->beginBox()->text(), "0112.12.31");
  EXPECT_EQ(p->label1()->text(), "銷售期間 從");
  EXPECT_EQ(p->beginBox()->accessibleName(), "銷售期間 從");
  EXPECT_EQ(p->label2()->text(), "至");
}

TEST_F(RangePickerTest, ValuesTheScreenGaveStayWithoutAFill) {
  sales();
  auto* p = new RangePicker(screen_.get());
  p->beginBox()->setRangeValue(QDate(2024, 5, 20));
  p->endFill = {2, QStringLiteral("tradedate"), QStringLiteral("outp")};
  screen_->addField(p);
  p->show();
  EXPECT_EQ(p->beginValue().toDate(), QDate(2024, 5, 20));
  EXPECT_EQ(p->endValue().toDate(), QDate(2024, 3, 5));
}

TEST_F(RangePickerTest, CodeRangeFromTheOpenTableInTheScreensOrderOrByQuery) {
  customers();
  struct Case {
    const char* lookupquery;
    bool openDescending;  // the screen opened ctm ordered by code downwards
    const char* begin;
    const char* end;
  };
  const Case cases[] = {
      {"0", false, "C03       ", "C20       "},
      {"0", true, "C20       ", "C03       "},  // the first and last rows of the screen's order
      {"1", true, "C03       ", "C20       "},  // a query: smallest and largest
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.lookupquery) + (c.openDescending ? " desc" : ""));
    setMark(61, c.lookupquery);
    db::Cursor* ctm = screen_->openCursor(QStringLiteral("ctm"));
    ASSERT_TRUE(ctm);
    ctm->setOrder({QStringLiteral("ctmno")});
    if (c.openDescending) {
      // Reverse the rows: the screen's own order is what counts.
      QList<QString> codes;
      for (bool ok = ctm->first(); ok; ok = ctm->next()) codes.prepend(ctm->text(QStringLiteral("ctmno")));
      auto rev = db::Cursor::inMemory(ctm->fieldDefs());
      for (const QString& code : codes) {
        rev->append();
        rev->setValue(QStringLiteral("ctmno"), code);
      }
      screen_->ws().adopt(std::move(rev), QStringLiteral("ctm"));
    }
    screen_->select(QStringLiteral("fxhead_v"));
    CodeRangePicker* p = codePicker();
    EXPECT_EQ(p->beginValue(), QString::fromLatin1(c.begin));
    EXPECT_EQ(p->endValue(), QString::fromLatin1(c.end));
    EXPECT_EQ(screen_->selectedAlias(), "fxhead_v") << "the work area is selected again";
    EXPECT_FALSE(p->endBox()->checkPending()) << "a filled code stands as accepted";
    screen_->ws().close(QStringLiteral("ctm"));
    delete p;
  }
}

TEST_F(RangePickerTest, EmptyTablesPerClassAndLookupSetting) {
  for (const char* lookupquery : {"0", "1"}) {
    SCOPED_TRACE(lookupquery);
    setMark(61, lookupquery);
    ASSERT_TRUE(screen_->openCursor(QStringLiteral("ctm")));
    CodeRangePicker* w = codePicker();
    EXPECT_EQ(w->beginValue(), " ");
    EXPECT_EQ(w->endValue(), " ");
    screen_->ws().close(QStringLiteral("ctm"));
    delete w;
  }
  RangePicker* x = datePicker();
  EXPECT_TRUE(x->beginValue().toDate().isNull()) << "the empty date";
  EXPECT_TRUE(x->endValue().toDate().isNull());
  EXPECT_EQ(x->beginBox()->text(), "");
}

TEST_F(RangePickerTest, RightClickCopiesTheStartToTheEnd) {
  sales();
  customers();
  RangePicker* x = datePicker();
  CodeRangePicker* w = codePicker();
  for (QWidget* target :
       {static_cast<QWidget*>(x->label2()), static_cast<QWidget*>(x->label1()), static_cast<QWidget*>(x->endBox())}) {
    x->endBox()->setText(QStringLiteral("0113.01.01"));
    rightClick(target);
    EXPECT_EQ(x->endValue().toDate(), QDate(2023, 12, 31)) << target->objectName().toStdString();
  }
  for (QWidget* target :
       {static_cast<QWidget*>(w->label2()), static_cast<QWidget*>(w->label1()), static_cast<QWidget*>(w->endBox())}) {
    w->endBox()->setText(QStringLiteral("C11"));
    rightClick(target);
    EXPECT_EQ(w->endValue(), "C03       ") << target->objectName().toStdString();
  }
  // The start's own right-click: nothing in the code range unless the screen gives a handler.
  int opened = 0;
  w->beginBox()->onRightClick = [&](const QPoint&) { ++opened; };
  w->endBox()->setText(QStringLiteral("C11"));
  rightClick(w->beginBox());
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(w->endValue(), "C11");
}

// An end still showing what the picker filled in by itself tells the screen so (such an end
// bounds nothing: the range means every row); typing, a copy or a value the screen sets does not.
TEST_F(RangePickerTest, EndsAsFilledUntilTouched) {
  sales();
  customers();
  RangePicker* x = datePicker();
  CodeRangePicker* w = codePicker();
  EXPECT_TRUE(x->beginAsFilled() && x->endAsFilled());
  EXPECT_TRUE(w->beginAsFilled() && w->endAsFilled());
  sp::test::typeInto(w->beginBox(), QStringLiteral("C03"));  // the same code, typed
  EXPECT_FALSE(w->beginAsFilled());
  EXPECT_TRUE(w->endAsFilled());
  rightClick(w->endBox());
  EXPECT_FALSE(w->endAsFilled());
  x->endBox()->setText(QStringLiteral("0113.01.01"));
  EXPECT_FALSE(x->endAsFilled());
  EXPECT_TRUE(x->beginAsFilled());
  // A range the screen fills itself is never "as filled".
  auto* own = new RangePicker(screen_.get());
  own->beginBox()->setRangeValue(QDate(2024, 5, 20));
  own->fill();
  EXPECT_FALSE(own->beginAsFilled());
}

}  // namespace
}  // namespace sp::forms::test
