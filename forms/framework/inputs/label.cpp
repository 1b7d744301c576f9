/*
 * Keeps a label's visible text and its accessible name the same, and reports a double-click once
 * QLabel has handled it.
 */
#include "forms/framework/inputs/label.h"

#include <QContextMenuEvent>

namespace sp::forms {

Label::Label(const QString& caption, QWidget* parent) : QLabel(parent) { setCaption(caption); }

void Label::setCaption(const QString& caption) {
  setText(caption);
  setAccessibleName(caption);
}

void Label::mouseDoubleClickEvent(QMouseEvent* e) {
  QLabel::mouseDoubleClickEvent(e);
  emit doubleClicked();
}

}  // namespace sp::forms
