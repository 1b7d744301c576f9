#pragma once
#include <QDate>
#include "reports/daily/dailyreports.h"

#include "forms/framework/controls/rangepicker.h"
#include "forms/framework/inputs/inputs.h"
#include "frame/data/workspace.h"
#include "reports/framework/reportscreen.h"

namespace sp::reports {

// Every bill of the day within the shift range, all its columns and cashkept, by bill number;
// the layout may print the bill's customer (relation ctm by ctmno).
class SalesDayReport {
 public:
  static constexpr char kName[] = "pdatesales";  // its form id
  static constexpr char kLayout[] = "rpdatesales";
  static ReportOutput run(frame::Workspace& ws, const DailySelection& s);
};

}  // namespace sp::reports
