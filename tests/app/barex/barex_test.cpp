// The program's windows on a bare X server, as on a till run as a kiosk: no window manager
// maximises or places anything, so each window takes its place itself. The main window fills
// the 1024x768 screen with its seven menu pads in view, a message sits in its middle, and the
// ordering screen and the main window under it are 1024x768.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "frame/menus/mainwindow.h"
#include "frame/menus/menu.h"
#include "pos/pos_fixture.h"

namespace sp::pos::test {
namespace {

class BareX : public PosFixture {
 protected:
  void SetUp() override {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "runs on its own X server";
    PosFixture::SetUp();
  }
  static QRect screenArea() { return QGuiApplication::primaryScreen()->availableGeometry(); }
  // The window as the X server has it, once it is shown and placed.
  static bool placed(QWidget* w, const QRect& want) {
    return QTest::qWaitFor([&] { return w->isVisible() && w->frameGeometry() == want; }, 3000);
  }
};

TEST_P(BareX, MainWindowFillsTheScreenAndAMessageSitsInItsMiddle) {
  ASSERT_EQ(screenArea(), QRect(0, 0, 1024, 768));
  frame::MainWindow main;
  frame::mmenu(&main);
  main.setUp();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
  EXPECT_TRUE(placed(&main, screenArea()))
      << main.frameGeometry().x() << "," << main.frameGeometry().y() << " " << main.width() << "x" << main.height();
  // Every pad in view: none folded behind the menu bar's extension button.
  QMenuBar* bar = main.menuBar();
  EXPECT_EQ(bar->actions().size(), 7);
  for (QAction* pad : bar->actions())
    EXPECT_LE(bar->actionGeometry(pad).right(), bar->width()) << pad->text().toStdString();
  auto* more = bar->findChild<QToolButton*>(QStringLiteral("qt_menubar_ext_button"));
  EXPECT_TRUE(!more || !more->isVisible());

  const frame::ScopedMessageSink windows({});  // the real box
  QRect box;
  QTimer::singleShot(0, [&] {
    auto* m = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!m) return;
    (void)QTest::qWaitFor([&] { return m->isVisible() && !m->frameGeometry().topLeft().isNull(); }, 2000);
    box = m->frameGeometry();
    m->accept();
  });
  frame::msgbox(QStringLiteral("S系統參數更新完成"));
  ASSERT_TRUE(box.isValid());
  const QPoint off = box.center() - main.frameGeometry().center();
  EXPECT_LE(off.manhattanLength(), 4) << box.x() << "," << box.y() << " " << box.width() << "x" << box.height();
}

TEST_P(BareX, OrderingScreenAndTheMainWindowUnderItAre1024x768) {
  frame::MainWindow main;
  frame::mmenu(&main);
  main.setUp();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
  frame::ScreenRegistry::instance().setHost(&main);
  frame::globals().xschno = QStringLiteral("A1");
  QPointer<OrderingScreen> s = openScreen();
  ASSERT_TRUE(s);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(s));
  const auto where = [](QWidget* w) {
    const QRect g = w->geometry(), f = w->frameGeometry();
    return QStringLiteral("%1,%2 %3x%4 frame %5,%6 %7x%8")
        .arg(g.x())
        .arg(g.y())
        .arg(g.width())
        .arg(g.height())
        .arg(f.x())
        .arg(f.y())
        .arg(f.width())
        .arg(f.height())
        .toStdString();
  };
  EXPECT_TRUE(placed(s, QRect(0, 0, 1024, 768))) << where(s);
  if (const QByteArray dir = qgetenv("STOREPOS_SHOTS"); !dir.isEmpty())
    QGuiApplication::primaryScreen()->grabWindow(0).save(
        QDir(QString::fromLocal8Bit(dir)).filePath("barex-output3.png"));
  EXPECT_TRUE(placed(&main, QRect(0, 0, 1024, 768)));
  press(s, QStringLiteral("離開"));
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(placed(&main, screenArea())) << "the main window has the screen again";
  frame::ScreenRegistry::instance().setHost(nullptr);
}

INSTANTIATE_TEST_SUITE_P(SQLite, BareX, ::testing::Values(sp::test::Backend::SQLite), sp::test::backendParam);

}  // namespace
}  // namespace sp::pos::test
