#pragma once
#include <QVariant>
#include <functional>
#include <optional>

#include "forms/framework/inputs/inputs.h"

namespace sp::forms {

// stextbox of a range: keeps the type of the value it shows (a date stays a date).
class RangeBox : public TextBox {
  Q_OBJECT
 public:
  explicit RangeBox(QWidget* parent = nullptr);
  void setType(const db::FieldDef& type) { type_ = type; }
  const std::optional<db::FieldDef>& type() const { return type_; }
  // The value as its type reads it (the text when it has none); an invalid QVariant for
  // a number or date that cannot be read.
  QVariant rangeValue() const;
  void setRangeValue(const QVariant& v);  // a date or number without a type yet sets it
  // A right-click handler replaces the edit menu.
  std::function<void(const QPoint&)> onRightClick;

 protected:
  void contextMenuEvent(QContextMenuEvent* e) override;

 private:
  std::optional<db::FieldDef> type_;
};

}  // namespace sp::forms
