/*
 * Declares a tick box that takes its open or closed state from the form set and exchanges its
 * value with one bound field.
 */
#pragma once
#include <QCheckBox>
#include <QWidget>

#include "forms/framework/controls/controlbase.h"
#include "forms/framework/screens/binding.h"

namespace sp::forms {

// chkbox
class CheckBox : public QCheckBox, public StateControl, public DataControl {
  Q_OBJECT
 public:
  explicit CheckBox(const QString& caption = QStringLiteral("說明"), const QString& source = {},
                    QWidget* parent = nullptr);
  void bind(const QString& source) { binding_.set(source); }
  Q_INVOKABLE void setCaption(const QString& caption);
  void applyState(EditState state) override;
  void refreshFromData() override;
  // Writes nothing while the box is unbound, input is closed or the field's type is not found.
  void flushToData() override;

 private:
  Binding binding_;
};

}  // namespace sp::forms
