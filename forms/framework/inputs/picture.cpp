/*
 * Reports a double-click as a signal after QLabel has handled it.
 */
#include "forms/framework/inputs/picture.h"

#include <QContextMenuEvent>

namespace sp::forms {

void Picture::mouseDoubleClickEvent(QMouseEvent* e) {
  QLabel::mouseDoubleClickEvent(e);
  emit doubleClicked();
}

}  // namespace sp::forms
