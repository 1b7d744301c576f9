/*
 * Switches the main window to a frameless 1024 by 768 and back. enterFullScreen() remembers the
 * window and whether its status bar showed; restore() uses both and forgets the window, so a
 * second call does nothing.
 */
#include "pos/mainwindowstate.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QStatusBar>

#include "frame/menus/mainwindow.h"
#include "frame/menus/screens.h"

namespace sp::pos {

namespace {

// Without creating them: statusBar() and menuBar() would make one.
QStatusBar* statusOf(QMainWindow* w) { return w->findChild<QStatusBar*>(QString(), Qt::FindDirectChildrenOnly); }
QWidget* menuOf(QMainWindow* w) { return w->menuWidget(); }

}  // namespace

QMainWindow* MainWindowState::mainWindow() {
  if (auto* m = qobject_cast<QMainWindow*>(frame::ScreenRegistry::instance().host())) return m;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* m = qobject_cast<QMainWindow*>(w)) return m;
  return nullptr;
}

void MainWindowState::enterFullScreen(QMainWindow* window) {
  if (!window) return;
  window_ = window;
  // Read before the bar is hidden below. isHidden() is asked because a bar in a window not yet
  // shown is not visible either, though nothing hid it.
  statusShown_ = statusOf(window) && !statusOf(window)->isHidden();
  if (QWidget* bar = menuOf(window)) bar->hide();
  if (QStatusBar* bar = statusOf(window)) bar->hide();
  // setWindowFlags() hides a shown window, so its state is noted first and it is shown again at
  // the end.
  const bool shown = window->isVisible();
  // No title bar and no close box; the maximise button stays.
  window->setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowMaximizeButtonHint);
  QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
  const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
  QRect r(0, 0, 1024, 768);
  // Only the position follows the screen: an available area of 1920 by 1080 at 0,0 puts the window
  // at 448,156.
  r.moveCenter(available.center());
  window->setGeometry(r);
  if (shown) window->showNormal();
}

void MainWindowState::restore() {
  QMainWindow* window = window_;
  window_ = nullptr;
  if (!window) return;
  if (QWidget* bar = menuOf(window)) bar->show();
  if (QStatusBar* bar = statusOf(window); bar && statusShown_) bar->show();
  // Noted before the flags change, for the same reason as on entering.
  const bool shown = window->isVisible();
  window->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowMinMaxButtonsHint);
  frame::placeMainWindow(window, shown);
}

}  // namespace sp::pos
