#pragma once
// The main window: caption with company and version, drawn background picture, no
// close box (the exit bar and the exit zone end the run), and its size rule.
#include <QMainWindow>
#include <QRect>
#include <QString>
#include <optional>

namespace sp::frame {

class FrontMenu;

// "<lead> 公司名稱:<title without blanks>   軟體版本:V<version>".
QString mainCaption(const QString& lead);
inline constexpr char kEarlyCaptionLead[] = "點餐管理系統";
inline constexpr char kCaptionLead[] = "門市點餐管理系統";

// The size rule: on a screen whose maximised window is wider than 1024 pixels the
// window is 1024 x 720, centred in `available`; otherwise it stays maximised (nullopt).
std::optional<QRect> mainWindowGeometry(const QRect& available);
// Gives the main window its place by that rule on its screen, with or without a window manager
// (only a window manager maximises): the 1024 x 720 window centred, else the whole available
// area, maximised as well. Shows it when `show`.
void placeMainWindow(QWidget* window, bool show = true);

class MainWindow : public QMainWindow {
  Q_OBJECT
 public:
  MainWindow();

  // Caption, icon, background, no close box; then the screen's available area or the 1024 x 720 window.
  void setUp();
  // The window as it is after the shut-down: no menu, caption, icon or picture.
  void restorePlain();

  FrontMenu* frontMenu() const { return front_; }
  void setFrontMenu(FrontMenu* f) { front_ = f; }
  // The area that holds the front picture menu.
  QWidget* desk() const { return desk_; }

  // The shut-down lets the window close; until then the close box does nothing.
  void allowClose() { closable_ = true; }

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  QWidget* desk_;
  FrontMenu* front_ = nullptr;
  bool closable_ = false;
};

// The window icon, drawn here.
QIcon programIcon();

}  // namespace sp::frame
