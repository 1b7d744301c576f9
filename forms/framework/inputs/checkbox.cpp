/*
 * Shows a bound field as a tick and writes each toggle back, as a truth value for a logical field
 * and as 1 or 0 for any other type. Writing needs an open edit state.
 */
#include "forms/framework/inputs/checkbox.h"

#include "frame/messages/msgbox.h"
#include "platform/db/values.h"

namespace sp::forms {

CheckBox::CheckBox(const QString& caption, const QString& source, QWidget* parent) : QCheckBox(parent) {
  setCaption(caption);
  bind(source);
  connect(this, &QCheckBox::toggled, this, [this] { flushToData(); });
}

void CheckBox::setCaption(const QString& caption) {
  setText(caption);
  setAccessibleName(caption);
}

void CheckBox::applyState(EditState s) { setInputOpen(this, inputOpen(s)); }

void CheckBox::refreshFromData() {
  if (!binding_.isBound()) return;
  // setChecked emits toggled, which runs flushToData; without the block, a redisplay would write
  // to the row it is reading.
  const QSignalBlocker block(this);
  const QVariant v = binding_.read(this);
  const db::FieldDef* t = binding_.type(this);
  // A stored 3 shows as ticked and stays 3 until the user toggles.
  setChecked(t && t->type == db::FieldType::Logical ? v.toBool() : !db::toDecimal(v).isZero());
}

void CheckBox::flushToData() {
  if (!binding_.isBound() || !inputOpen(stateOf(this))) return;
  const db::FieldDef* t = binding_.type(this);
  if (!t) return;
  binding_.write(this, t->type == db::FieldType::Logical ? QVariant(isChecked())
                                                         : QVariant::fromValue(db::Decimal(isChecked() ? 1 : 0)));
}

}  // namespace sp::forms
