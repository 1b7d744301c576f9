#pragma once
// Where windows go on their screen with or without a window manager: only a window manager
// maximises, so a window that asks to be maximised takes the screen's available area itself first.
#include <QRect>

class QWidget;

namespace sp::ui {

// The available area of the window's screen (the primary screen's before it has one).
QRect availableArea(const QWidget* window);
// The window over that whole area, and maximised where a window manager does it.
void showMaximized(QWidget* window);
// Puts a window that is shown, at its own size, in the middle of `over`'s window (of the screen
// when null), within the screen.
void centreOn(QWidget* window, const QWidget* over);

}  // namespace sp::ui
