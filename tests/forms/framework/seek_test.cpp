// The seek windows: start key, pick by Enter, double-click and OK, quit with "NOSHOW".
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include "forms/framework/search/seekwindow.h"

#include "formstest.h"

namespace sp::forms::test {
namespace {

class SeekTest : public FormsTest {
 protected:
  void SetUp() override {
    FormsTest::SetUp();
    add("sales", {{"salesno", "A01"}, {"salesname", "王"}});
    add("sales", {{"salesno", "B01"}, {"salesname", "李"}});
    // B02 falls between B01 and C01, inside both the full list and the one starting at "B", so
    // ignoring the stop mark would show in either.
    add("sales", {{"salesno", "B02"}, {"salesname", "停用"}, {"stopmark", 1}});
    add("sales", {{"salesno", "C01"}, {"salesname", "陳"}});
    caller_ = openScreen();
  }
  // The calling screen is released before the base fixture takes down what it was opened on.
  void TearDown() override {
    caller_.reset();
    FormsTest::TearDown();
  }
  // An unknown name yields a default-constructed SeekList, not an error.
  SeekList sales() const {
    for (const SeekList& s : frameworkSeekWindows())
      if (s.name == QLatin1String("seeksales")) return s;
    return {};
  }
  std::unique_ptr<SeekWindow> open(const QString& start) {
    auto w = std::make_unique<SeekWindow>(sales(), caller_.get());
    // ASSERT macros need a function returning void, so a failed begin() is only recorded here and
    // the window is still returned. It is shown without a modal loop, letting the test drive it
    // directly.
    EXPECT_TRUE(w->begin(start, 5, 5));
    w->show();
    return w;
  }
  QStringList keys(SeekWindow& w) {
    QStringList out;
    for (int r = 0; r < w.showGrid()->model()->rowCount(); ++r) out << w.showGrid()->model()->value(r, 0).toString();
    return out;
  }
  std::unique_ptr<FixtureScreen> caller_;
};

TEST_F(SeekTest, ListStartsAtTheStartKeyInKeyOrder) {
  auto all = open(QString());
  EXPECT_EQ(keys(*all), (QStringList{"A01", "B01", "C01"})) << "stopped salespeople are never listed";
  auto fromB = open(QStringLiteral("B"));
  EXPECT_EQ(keys(*fromB), (QStringList{"B01", "C01"}));
  EXPECT_EQ(fromB->showGrid()->grid()->currentIndex().row(), 0);
  EXPECT_EQ(fromB->windowTitle(), "業務選擇視窗");
  EXPECT_EQ(caller_->ws().selected(), fromB->list()) << "the list lives in the caller's workspace";
  // Both windows list the same table, so both must be closed before the alias can be expected to
  // be gone.
  fromB.reset();
  all.reset();
  EXPECT_FALSE(caller_->ws().isOpen("sales_sv")) << "and goes with the window";
}

TEST_F(SeekTest, OpensBesideItsFieldYetWhollyOnTheScreen) {
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  // Row and column count in characters from the caller's corner. The pairs push the window down,
  // right, and both ways at once.
  struct Case {
    int row, col;
  } cases[] = {{5, 5}, {40, 20}, {5, 140}, {60, 200}};
  for (const Case& c : cases) {
    SeekWindow w(sales(), caller_.get());
    ASSERT_TRUE(w.begin(QString(), c.row, c.col));
    w.show();
    EXPECT_TRUE(screen.contains(w.frameGeometry())) << c.row << "," << c.col;
  }
  SeekWindow near(sales(), caller_.get());
  ASSERT_TRUE(near.begin(QString(), 2, 3));
  const QFontMetrics fm(near.font());
  // Column 3, row 2 means three average character widths right and two line heights down, in the
  // window's own font. begin() alone sets the position: this window is not shown.
  EXPECT_EQ(near.pos(), caller_->window()->geometry().topLeft() + QPoint(3 * fm.averageCharWidth(), 2 * fm.height()))
      << "where it fits it stays beside its field";
}

TEST_F(SeekTest, PickAndQuit) {
  {  // Enter on the first column picks the key at its full width
    auto w = open(QStringLiteral("B"));
    QTableView* g = w->showGrid()->grid();
    w->activateWindow();
    // Focus takes effect only in an active window, so the key press has to wait for activation.
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    g->setFocus();
    // Starting at "B" the rows are B01 and C01, so row 1 is C01; column 1 is the name, where Enter
    // must do nothing.
    g->setCurrentIndex(w->showGrid()->model()->index(1, 1));
    QTest::keyClick(g, Qt::Key_Return);
    EXPECT_TRUE(w->isVisible()) << "Enter elsewhere does not pick";
    g->setCurrentIndex(w->showGrid()->model()->index(1, 0));
    QTest::keyClick(g, Qt::Key_Return);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(w->result().toString(), "C01       ");
    EXPECT_TRUE(w->showMark);
  }
  {  // a double-click on another column picks that row
    auto w = open(QString());
    QTableView* g = w->showGrid()->grid();
    // visualRect() is in viewport coordinates, so the clicks go to the viewport and not to the
    // table view.
    const QRect cell = g->visualRect(w->showGrid()->model()->index(1, 1));
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(w->result().toString(), "B01       ");
  }
  {  // quit: NOSHOW, even after moving through the list
    auto w = open(QString());
    w->showGrid()->grid()->setCurrentIndex(w->showGrid()->model()->index(2, 0));
    w->showGrid()->quitButton()->click();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(w->result().toString(), "NOSHOW");
    // showMark separates the two endings: true after a pick, false after quitting.
    EXPECT_FALSE(w->showMark);
  }
  {  // a start above every key: an empty list, OK gives a blank key
    auto w = open(QStringLiteral("Z"));
    EXPECT_TRUE(keys(*w).isEmpty());
    w->showGrid()->okButton()->click();
    // Ten blanks, the key's full width, keep an empty pick distinct from "NOSHOW".
    EXPECT_EQ(w->result().toString(), QString(10, QLatin1Char(' ')));
  }
}

TEST_F(SeekTest, AKeyFieldTakesThePickOrKeepsItsValue) {
  auto* f = new KeyField(QStringLiteral("業務"), {}, caller_.get());
  caller_->addField(f);
  f->show();
  f->lookup().showForm = QStringLiteral("seeksales");
  f->lookup().showSelect = QStringLiteral("sales");
  f->lookup().showKey = QStringLiteral("salesno");
  caller_->setCondFlag(EditState::Edit);
  f->box()->setText(QStringLiteral("B"));
  // The modal window: quit first, then pick the first row.
  QTimer::singleShot(0, [] {
    auto* w = qobject_cast<SeekWindow*>(QApplication::activeModalWidget());
    ASSERT_TRUE(w);
    w->showGrid()->quitButton()->click();
  });
  f->box()->pick();
  // The "NOSHOW" result must not reach the box.
  EXPECT_EQ(f->box()->text(), "B");
  QTimer::singleShot(0, [] {
    auto* w = qobject_cast<SeekWindow*>(QApplication::activeModalWidget());
    ASSERT_TRUE(w);
    w->showGrid()->okButton()->click();
  });
  // The box still holds "B", which serves as the start key: the first row is B01, whereas an empty
  // start would have given A01.
  f->box()->pick();
  EXPECT_EQ(f->box()->text(), "B01       ");
  EXPECT_TRUE(caller_->showMark);
}

}  // namespace
}  // namespace sp::forms::test
