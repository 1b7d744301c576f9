/*
 * Builds push buttons whose enabled state follows the edit state of their form set, and guarded
 * buttons that a missing right takes away. The edit state arrives through followState, which asks
 * canAct whether the button may act in it. Rights are tested when a guarded button receives focus,
 * and a refusal is latched in denied_, which setSwitch respects.
 */
#include "forms/framework/buttons.h"

#include <QHBoxLayout>
#include <QIcon>

#include "forms/framework/formset.h"
#include "forms/framework/support.h"

namespace sp::forms {

CommandButton::CommandButton(const QString& caption, QWidget* parent, QChar accessLetter)
    : QPushButton(parent), letter_(accessLetter) {
  setCaption(caption);
}

void CommandButton::setCaption(const QString& caption) {
  caption_ = caption;
  // With caption "OK" and letter 'K' the text becomes "OK&K", which Qt shows with the last K
  // underlined as the shortcut; the accessible name stays "OK".
  setText(letter_.isNull() ? caption : caption + QLatin1Char('&') + letter_);
  setAccessibleName(caption);
}

bool canAct(ActsIn when, EditState s) {
  switch (when) {
    case ActsIn::Always: return true;
    case ActsIn::Input: return inputOpen(s);
    case ActsIn::Adding: return s == EditState::Add;
    case ActsIn::Browsing: return s == EditState::Browse;
  }
  return true;
}

void CommandButton::setActsIn(ActsIn when, bool available) {
  acts_ = when;
  available_ = available;
  // Needed here as well, because without a form set followState is not called below.
  if (!available_) setEnabled(false);
  if (const FormSet* f = FormSet::of(this)) followState(f->condFlag());
}

void CommandButton::followState(EditState s) {
  // An available button that acts always is skipped, so an enabled state set elsewhere, such as by
  // setSwitch, survives a change of edit state.
  if (acts_ != ActsIn::Always || !available_) setEnabled(available_ && canAct(acts_, s));
}

GuardedButton::GuardedButton(const QString& caption, QChar accessLetter, int right, QWidget* parent)
    : CommandButton(caption, parent, accessLetter), right_(right) {}

bool GuardedButton::checkRight() {
  if (denied_) return false;
  if (right_ <= 0) return true;
  FormSet* f = FormSet::of(this);
  // A pass is not remembered, so the test runs again at the next focus; only a refusal sticks.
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
    // The refused button has just been hidden, so the focus moves on instead of resting on it.
    focusNextChild();
    return;
  }
  CommandButton::focusInEvent(e);
}

GuardedButton* makeBarButton(const BarButtonDef& d, QWidget* parent) {
  auto* b = new GuardedButton(QString::fromUtf8(d.caption), QLatin1Char(d.letter), d.right, parent);
  b->setObjectName(QLatin1String(d.member));
  b->setToolTip(QString::fromUtf8(d.tip));
  b->setIcon(jpgIcon(QLatin1String(d.icon)));
  return b;
}

std::pair<CommandButton*, CommandButton*> addConfirmQuit(QWidget* parent, QHBoxLayout* row, const char* okName,
                                                         const char* quitName) {
  auto* ok = new CommandButton(QStringLiteral("確定"), parent);
  ok->setObjectName(QLatin1String(okName));
  auto* quit = new CommandButton(QStringLiteral("放棄"), parent);
  quit->setObjectName(QLatin1String(quitName));
  for (auto [b, icon] : {std::pair{ok, "zqsure.bmp"}, std::pair{quit, "zqquit.bmp"}}) {
    b->setAccessibleName(b->caption());
    b->setToolTip(b->caption());
    showJpgIcon(b, QLatin1String(icon));
    row->addWidget(b);
  }
  return {ok, quit};
}

}  // namespace sp::forms
