/*
 * Counts a dialog's nested runs in a dynamic property, up on construction and down on destruction,
 * unless the dialog was deleted meanwhile.
 */
#include "platform/ui/modalloopmark.h"

#include <QDialog>

namespace sp::ui {

ModalLoopMark::ModalLoopMark(QDialog* dialog) : dialog_(dialog) {
  if (dialog) dialog->setProperty(kModalRunsProperty, dialog->property(kModalRunsProperty).toInt() + 1);
}

ModalLoopMark::~ModalLoopMark() {
  if (dialog_) dialog_->setProperty(kModalRunsProperty, dialog_->property(kModalRunsProperty).toInt() - 1);
}

}  // namespace sp::ui
