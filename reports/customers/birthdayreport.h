#pragma once
#include <QDate>
#include "reports/customers/birthdays.h"

#include "forms/framework/controls/rangepicker.h"
#include "forms/framework/inputs/inputs.h"
#include "frame/data/workspace.h"
#include "reports/framework/reportscreen.h"

namespace sp::reports {

// Every column of ctm, one row per selected customer, by customer code.
class BirthdayReport {
 public:
  static constexpr char kName[] = "pbirth";  // its form id
  static constexpr char kLayout[] = "rpbirth";
  // The month box's number: a blank or unreadable text counts as 0.
  static int monthNumber(const QString& month);
  // With rows, nTotpage holds the page count of rpbirth over them (a layout that cannot be
  // rendered fails the run with the runtime's message).
  static ReportOutput run(frame::Workspace& ws, const BirthdaySelection& s);
};

}  // namespace sp::reports
