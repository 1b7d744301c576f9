#pragma once
// The main window while the ordering screen holds the whole screen.
#include <QMainWindow>
#include <QPointer>

namespace sp::pos {

// The main window while the ordering screen holds the whole screen: menu bar and status bar
// hidden, no title bar, 1024 x 768 centred; restore() gives it back as the start-up set it
// (menu bar, the status bar when it was shown, title bar, the 1024 x 720 rule or maximised).
class MainWindowState {
 public:
  // The program's main window (the screens' host), or none in a test without one.
  static QMainWindow* mainWindow();

  void enterFullScreen(QMainWindow* window);
  void restore();
  bool active() const { return window_ != nullptr; }

 private:
  QPointer<QMainWindow> window_;
  bool statusShown_ = false;
};

}  // namespace sp::pos
