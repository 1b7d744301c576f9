#pragma once
#include <QGroupBox>
#include <QWidget>

#include "forms/framework/controls/controlbase.h"
#include "forms/framework/screens/binding.h"

class QRadioButton;

namespace sp::forms {

// opkey: an option group; its value is the number of the chosen button (1 ...).
class OptionGroup : public QGroupBox, public StateControl, public DataControl {
  Q_OBJECT
 public:
  explicit OptionGroup(const QStringList& captions = {QStringLiteral("Option1"), QStringLiteral("Option2")},
                       const QString& source = {}, QWidget* parent = nullptr);
  void bind(const QString& source) { binding_.set(source); }
  int value() const;
  void setValue(int v);
  QRadioButton* button(int n) const;  // 1-based
  // The options in rows of `columns` (one line of them when made).
  void arrange(int columns);
  void applyState(EditState state) override;
  void refreshFromData() override;
  void flushToData() override;

 signals:
  void valueChanged(int value);

 private:
  Binding binding_;
  QList<QRadioButton*> buttons_;
};

}  // namespace sp::forms
