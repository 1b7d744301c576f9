/*
 * A spin box that opens and closes with the edit state and exchanges its value with one bound
 * field. It keeps no dirty flag, since changes are flushed as they happen.
 */
#pragma once
#include <QSpinBox>
#include <QWidget>

#include "forms/framework/controls/controlbase.h"
#include "forms/framework/screens/binding.h"

namespace sp::forms {

// spin
class SpinBox : public QSpinBox, public StateControl, public DataControl {
  Q_OBJECT
 public:
  explicit SpinBox(const QString& source = {}, QWidget* parent = nullptr);
  void bind(const QString& source) { binding_.set(source); }
  void applyState(EditState state) override;
  void refreshFromData() override;
  void flushToData() override;

 private:
  Binding binding_;
};

}  // namespace sp::forms
