/*
 * Adds focus callbacks to a line edit and binds Enter to a function.
 */
#include "pos/widgets/focusbox.h"

#include <QAction>

namespace sp::pos {

void FocusBox::focusInEvent(QFocusEvent* e) {
  // An unset callback is skipped; a set one runs before QLineEdit handles the event.
  if (entered) entered();
  QLineEdit::focusInEvent(e);
}

void FocusBox::focusOutEvent(QFocusEvent* e) {
  if (left) left();
  QLineEdit::focusOutEvent(e);
}

// The box owns the action.
QAction* addEnterKey(QWidget* box, std::function<void()> run) {
  auto* enter = new QAction(box);
  enter->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
  enter->setShortcutContext(Qt::WidgetShortcut);
  QObject::connect(enter, &QAction::triggered, box, std::move(run));
  box->addAction(enter);
  return enter;
}

}  // namespace sp::pos
