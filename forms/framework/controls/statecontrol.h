#pragma once

#include <QtCore/qnamespace.h>

#include "forms/framework/screens/rights.h"

class QWidget;

namespace sp::forms {

// Every control of the input family: open in the states the rule allows, closed otherwise.
class StateControl {
 public:
  virtual ~StateControl() = default;
  virtual void applyState(EditState state) = 0;
};

// The edit state a control follows: its form set's, or open when it stands alone.
EditState stateOf(const QWidget* control);
// A focus change the user made, not a window or popup coming and going.
inline bool userFocusChange(Qt::FocusReason reason) {
  return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}
// A closed control keeps its look but takes neither the focus nor the mouse.
void setInputOpen(QWidget* w, bool open, Qt::FocusPolicy openPolicy = Qt::StrongFocus);

}  // namespace sp::forms
