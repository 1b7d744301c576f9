#pragma once
// What the form set asks of its controls: follow the edit state, show and write
// their data, check a typed code before it stands, and hide what the rights deny.
#include "forms/framework/rights.h"

class QWidget;

namespace sp::forms {

// Every control of the input family: open in the states the rule allows, closed otherwise.
class StateControl {
 public:
  virtual ~StateControl() = default;
  virtual void applyState(EditState state) = 0;
};

// A control showing data of a cursor: read again at every redisplay of the form, and
// its typing written back before a save.
class DataControl {
 public:
  virtual ~DataControl() = default;
  virtual void refreshFromData() = 0;
  virtual void flushToData() {}
};

// A field whose value is checked when it is left (a code field).
class LeaveChecked {
 public:
  virtual ~LeaveChecked() = default;
  // The value was typed or changed since it was last accepted.
  virtual bool checkPending() const = 0;
  // Runs the check with its messages; false keeps the focus in the field.
  virtual bool runLeaveCheck() = 0;
  virtual QWidget* checkedWidget() = 0;
};

// A command bar or print panel whose buttons the rights may hide.
class GuardedBar {
 public:
  virtual ~GuardedBar() = default;
  virtual void applyRights() = 0;
};

}  // namespace sp::forms
