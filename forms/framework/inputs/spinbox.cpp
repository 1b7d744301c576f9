/*
 * Ties a whole-number spin box to a field: a changed value is written while the edit state allows
 * input, and a read blocks signals so that it is not written back.
 */
#include "forms/framework/inputs/spinbox.h"

#include "platform/db/values.h"

namespace sp::forms {

SpinBox::SpinBox(const QString& source, QWidget* parent) : QSpinBox(parent) {
  bind(source);
  // QSpinBox otherwise allows only 0 to 99 and clamps whatever is set outside its range.
  setRange(-999999999, 999999999);
  connect(this, &QSpinBox::valueChanged, this, [this] { flushToData(); });
}

void SpinBox::applyState(EditState s) {
  setInputOpen(this, inputOpen(s), Qt::WheelFocus);
  setReadOnly(!inputOpen(s));
}

void SpinBox::refreshFromData() {
  if (!binding_.isBound()) return;
  const QSignalBlocker block(this);
  setValue(int(db::toDecimal(binding_.read(this)).toLongLong()));
}

void SpinBox::flushToData() {
  if (binding_.isBound() && inputOpen(stateOf(this))) binding_.write(this, QVariant::fromValue(db::Decimal(value())));
}

}  // namespace sp::forms
