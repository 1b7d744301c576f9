#include "forms/framework/controls/statecontrol.h"

#include "forms/framework/screens/formset.h"

namespace sp::forms {

EditState stateOf(const QWidget* control) {
  FormSet* f = FormSet::of(control);
  return f ? f->condFlag() : EditState::Edit;
}

// A closed control keeps its look but takes neither the focus nor the mouse.
void setInputOpen(QWidget* w, bool open, Qt::FocusPolicy openPolicy) {
  w->setFocusPolicy(open ? openPolicy : Qt::NoFocus);
  w->setAttribute(Qt::WA_TransparentForMouseEvents, !open);
  if (!open && w->hasFocus()) w->clearFocus();
}

}  // namespace sp::forms
