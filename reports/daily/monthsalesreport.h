#pragma once
#include <QDate>
#include "reports/daily/monthlyreports.h"

#include "forms/framework/controls/rangepicker.h"
#include "frame/data/workspace.h"
#include "reports/framework/reportscreen.h"

namespace sp::reports {

// One row per date: every column of the day's first bill, the four sums over the day's bills.
class MonthSalesReport {
 public:
  static constexpr char kName[] = "pmonthsales";  // its form id
  static constexpr char kLayout[] = "rpmonthsales";
  static ReportOutput run(frame::Workspace& ws, const MonthSelection& s);
};

}  // namespace sp::reports
