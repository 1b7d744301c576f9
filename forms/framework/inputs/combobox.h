#pragma once
#include <QComboBox>
#include <QWidget>

#include "forms/framework/controls/controlbase.h"
#include "forms/framework/screens/binding.h"

namespace sp::forms {

// combo: a drop-down list of one column of a cursor (a _cv list), bound to a field.
class ComboBox : public QComboBox, public StateControl, public DataControl {
  Q_OBJECT
 public:
  explicit ComboBox(const QString& source = {}, QWidget* parent = nullptr);
  void bind(const QString& source) { binding_.set(source); }
  // The choices: column `column` of every row of the cursor `alias` (read at every redisplay).
  // With `nameColumn` the open list shows each code with its name beside it; the box and the
  // field still take the code alone.
  void setList(const QString& alias, const QString& column, const QString& nameColumn = {});
  void setItems(const QStringList& items);
  void applyState(EditState state) override;
  void refreshFromData() override;
  void flushToData() override;

 signals:
  // The focus came into or left the box (the reason says whether a window or popup coming
  // and going moved it); sent while Qt is still moving it.
  void entered(Qt::FocusReason reason);
  void focusLeft(Qt::FocusReason reason);

 protected:
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;

 private:
  Binding binding_;
  QString listAlias_, listColumn_, nameColumn_;
};

}  // namespace sp::forms
