/*
 * Shows a numeric field as radio buttons numbered from 1, with 0 for none marked. A choice runs
 * from a button's toggled signal through flushToData to the binding, and then out as valueChanged.
 * refreshFromData goes the other way with signals blocked, so that reading does not write.
 */
#include "forms/framework/inputs/optiongroup.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QRadioButton>
#include <algorithm>

#include "frame/messages/msgbox.h"
#include "platform/db/values.h"

namespace sp::forms {

OptionGroup::OptionGroup(const QStringList& captions, const QString& source, QWidget* parent) : QGroupBox(parent) {
  bind(source);
  auto* lay = new QHBoxLayout(this);
  for (int i = 0; i < captions.size(); ++i) {
    auto* b = new QRadioButton(captions[i], this);
    b->setObjectName(QStringLiteral("Option%1").arg(i + 1));
    b->setAccessibleName(captions[i]);
    b->setAutoFillBackground(false);  // transparent, as the group's own background
    lay->addWidget(b);
    buttons_ << b;
    connect(b, &QRadioButton::toggled, this, [this, i](bool on) {
      // Moving the mark toggles two buttons, one off and one on; reacting to the second alone
      // gives one write per choice.
      if (!on) return;
      flushToData();
      emit valueChanged(i + 1);
    });
  }
  setValue(1);
}

void OptionGroup::arrange(int columns) {
  // A widget takes a new layout only when it has none. Deleting the old one leaves the buttons
  // alive, as the group owns them.
  delete layout();
  auto* lay = new QGridLayout(this);
  for (int i = 0; i < buttons_.size(); ++i)
    lay->addWidget(buttons_[i], i / std::max(columns, 1), i % std::max(columns, 1));
}

int OptionGroup::value() const {
  for (int i = 0; i < buttons_.size(); ++i)
    if (buttons_[i]->isChecked()) return i + 1;
  return 0;
}

void OptionGroup::setValue(int v) {
  if (v >= 1 && v <= buttons_.size()) {
    buttons_[v - 1]->setChecked(true);
    return;
  }
  // A value of no option (a new row's 0) shows no option marked, so that it is written back as it is.
  for (QRadioButton* b : buttons_) {
    // Qt ignores unchecking the marked button of an exclusive group, so exclusivity is lifted
    // while the mark is cleared.
    b->setAutoExclusive(false);
    b->setChecked(false);
    b->setAutoExclusive(true);
  }
}

QRadioButton* OptionGroup::button(int n) const { return n >= 1 && n <= buttons_.size() ? buttons_[n - 1] : nullptr; }

void OptionGroup::applyState(EditState s) {
  for (QRadioButton* b : buttons_) setInputOpen(b, inputOpen(s));
}

void OptionGroup::refreshFromData() {
  if (!binding_.isBound()) return;
  const QSignalBlocker block(this);
  // Blocking the group alone is not enough: the buttons send toggled, and its handler writes to
  // the field.
  for (QRadioButton* b : buttons_) b->blockSignals(true);
  setValue(int(db::toDecimal(binding_.read(this)).toLongLong()));
  for (QRadioButton* b : buttons_) b->blockSignals(false);
}

void OptionGroup::flushToData() {
  if (binding_.isBound() && inputOpen(stateOf(this))) binding_.write(this, QVariant::fromValue(db::Decimal(value())));
}

}  // namespace sp::forms
