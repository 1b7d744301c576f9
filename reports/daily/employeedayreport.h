#pragma once
#include <QDate>
#include "reports/daily/empdaily.h"

#include "forms/framework/controls/rangepicker.h"
#include "forms/framework/inputs/inputs.h"
#include "frame/data/workspace.h"
#include "reports/framework/reportscreen.h"

namespace sp::reports {

// One row per employee code with bills in the selection, by code: every column of the
// employee's first bill, the sums, salesname (empty when the code is not in sales), a the
// number of bills and b the number of their lines, a bill without lines counting one.
class EmployeeDayReport {
 public:
  static constexpr char kName[] = "pdatesales1";  // its form id
  static constexpr char kLayout[] = "rpdatesales1";
  static ReportOutput run(frame::Workspace& ws, const EmpDailySelection& s);
  // A typed time as it is compared: "8:00" -> "08:00", "8" -> "08", "" -> "00"; a
  // five-character text stays as it is.
  static QString normalTime(const QString& typed);
};

}  // namespace sp::reports
