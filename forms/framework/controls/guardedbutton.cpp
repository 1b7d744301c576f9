/*
 * Tests a button's right when asked or when it gains the focus, and latches a refusal: once
 * denied, neither a later switch nor a changed right enables it again.
 */
#include "forms/framework/controls/guardedbutton.h"

#include <QHBoxLayout>
#include <QIcon>
#include "forms/framework/controls/support.h"
#include "forms/framework/screens/formset.h"

namespace sp::forms {

GuardedButton::GuardedButton(const QString& caption, QChar accessLetter, int right, QWidget* parent)
    : CommandButton(caption, parent, accessLetter), right_(right) {}

bool GuardedButton::checkRight() {
  if (denied_) return false;
  if (right_ <= 0) return true;
  FormSet* f = FormSet::of(this);
  // Without a form set, or with rights not enforced, the button passes; a pass is not stored, so
  // the next call tests afresh.
  if (!rightsEnforced() || !f || rightInString(f->userRight(), right_)) return true;
  denied_ = true;
  setEnabled(false);
  setVisible(false);
  return false;
}

void GuardedButton::setSwitch(bool on) {
  on_ = on;
  setEnabled(on && !denied_);
}

void GuardedButton::hideForGood() {
  denied_ = true;
  setEnabled(false);
  setVisible(false);
}

void GuardedButton::focusInEvent(QFocusEvent* e) {
  if (!checkRight()) {
    focusNextChild();
    return;
  }
  CommandButton::focusInEvent(e);
}

}  // namespace sp::forms
