/*
 * Implements the plain button and the rule for which edit states it is enabled in. setActsIn
 * stores the rule and applies it at once if a form set is found; later changes come in through
 * followState.
 */
#include "forms/framework/controls/commandbutton.h"

#include <QHBoxLayout>
#include <QIcon>
#include "forms/framework/controls/support.h"
#include "forms/framework/screens/formset.h"

namespace sp::forms {

CommandButton::CommandButton(const QString& caption, QWidget* parent, QChar accessLetter)
    : QPushButton(parent), letter_(accessLetter) {
  setCaption(caption);
}

void CommandButton::setCaption(const QString& caption) {
  caption_ = caption;
  // The access letter is appended to the shown text only, so caption() returns the caption without
  // "&".
  setText(letter_.isNull() ? caption : caption + QLatin1Char('&') + letter_);
  setAccessibleName(caption);
}

void CommandButton::setActsIn(ActsIn when, bool available) {
  acts_ = when;
  available_ = available;
  if (!available_) setEnabled(false);
  if (const FormSet* f = FormSet::of(this)) followState(f->condFlag());
}

void CommandButton::followState(EditState s) {
  // Being unavailable outweighs the state: such a button is disabled even when its rule is Always.
  if (acts_ != ActsIn::Always || !available_) setEnabled(available_ && canAct(acts_, s));
}

bool canAct(ActsIn when, EditState s) {
  switch (when) {
    case ActsIn::Always: return true;
    case ActsIn::Input: return inputOpen(s);
    case ActsIn::Adding: return s == EditState::Add;
    case ActsIn::Browsing: return s == EditState::Browse;
  }
  // Reached only by a value outside the enumerators, which is treated like Always.
  return true;
}

}  // namespace sp::forms
