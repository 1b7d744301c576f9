#pragma once
// Helpers that work on the desktop rather than on data: the edit shortcut menu,
// desktop shortcuts, the web browser and the on-screen keyboard.
#include <QPoint>
#include <QString>
#include <QUrl>
#include <functional>

class QMenu;
class QWidget;

namespace sp::frame {

// The four edit commands "剪  下", "複  製", "貼 上", "全 選" for `target` (the
// focus widget when null), in this order.
QMenu* editMenu(QWidget* target, QWidget* parent = nullptr);
// Shows that menu at `pos` (the mouse pointer when null) and returns when it closes.
void tool_menu_model(QWidget* target = nullptr, const QPoint* pos = nullptr);

// A desktop shortcut "<name>.desktop" (the name trimmed) in `desktopFolder`, or the
// user's desktop when empty; an existing one of that name is replaced. Returns the
// file written, or empty text when it could not be written.
QString genlnk(const QString& name, const QString& target, const QString& icon, const QString& workingFolder,
               const QString& desktopFolder = {});

// Hands an address to the desktop's web browser (or mail program for mailto:).
// False when nothing took it. Headless runs open nothing and answer true.
bool openUrl(const QUrl& url);
// Replaces how addresses are opened (tests); an empty opener restores the desktop's.
void setUrlOpener(std::function<bool(const QUrl&)> opener);

// Starts the platform's on-screen keyboard without waiting; false when there is none.
bool startOnScreenKeyboard();

}  // namespace sp::frame
