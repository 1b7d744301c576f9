#pragma once

class QWidget;

namespace sp::forms {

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

}  // namespace sp::forms
