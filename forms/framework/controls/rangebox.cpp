/*
 * Turns the text of a range end into a typed value and back, reading and showing it by the stored
 * type once there is one.
 */
#include "forms/framework/controls/rangebox.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include "forms/framework/controls/support.h"
#include "forms/framework/screens/binding.h"
#include "forms/framework/screens/formset.h"
#include "frame/data/workspace.h"
#include "frame/settings/settings.h"
#include "frame/settings/settingscatalog.h"
#include "platform/db/database.h"
#include "platform/db/values.h"
#include "platform/text/big5.h"

namespace sp::forms {

RangeBox::RangeBox(QWidget* parent) : TextBox(parent) {}

QVariant RangeBox::rangeValue() const {
  if (!type_) return text();
  const auto v = parseText(&*type_, text());
  return v ? *v : QVariant();
}

void RangeBox::setRangeValue(const QVariant& v) {
  // A type already set wins over the value's own. Other values, such as strings, leave it unset,
  // and rangeValue then returns plain text. The decimals of a number come from its scale: a first
  // value of scale 2 fixes 2 decimals for later ones.
  if (!type_) {
    if (v.typeId() == QMetaType::QDate) type_ = db::D(QStringLiteral("value"));
    else if (v.metaType() == QMetaType::fromType<db::Decimal>())
      type_ = db::N(QStringLiteral("value"), 20, v.value<db::Decimal>().scale());
  }
  setText(type_ ? forms::displayText(&*type_, v) : db::toText(v));
}

void RangeBox::contextMenuEvent(QContextMenuEvent* e) {
  if (onRightClick) onRightClick(e->globalPos());
  else TextBox::contextMenuEvent(e);
}

}  // namespace sp::forms
