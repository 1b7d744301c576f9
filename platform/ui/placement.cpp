/*
 * Places windows by the available area of their screen, which both placing functions take from
 * availableArea().
 */
#include "platform/ui/placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace sp::ui {

QRect availableArea(const QWidget* window) {
  QScreen* screen = window && window->screen() ? window->screen() : QGuiApplication::primaryScreen();
  return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

void centreOn(QWidget* window, const QWidget* over) {
  if (!window) return;
  const QRect area = availableArea(window);
  const QRect target = over ? over->window()->frameGeometry() : area;
  QRect r = window->frameGeometry();
  r.moveCenter(target.center());
  // QRect::right() is left + width - 1, hence the + 1: in an area from 0 to 1023 a window 800 wide
  // may start at 0 to 224. The max() keeps the bounds in order for a window wider than the area.
  r.moveLeft(std::clamp(r.left(), area.left(), std::max(area.left(), area.right() - r.width() + 1)));
  r.moveTop(std::clamp(r.top(), area.top(), std::max(area.top(), area.bottom() - r.height() + 1)));
  window->move(r.topLeft());
}

void showMaximized(QWidget* window) {
  if (!window) return;
  window->setGeometry(availableArea(window));
  window->showMaximized();
}

}  // namespace sp::ui
