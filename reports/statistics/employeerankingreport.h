#pragma once
#include <QDate>
#include "reports/statistics/rankings.h"

#include "forms/framework/controls/rangepicker.h"
#include "forms/framework/inputs/inputs.h"
#include "frame/data/workspace.h"
#include "reports/framework/reportscreen.h"

namespace sp::reports {

// One row per employee code of the bills whose lines fall in the period: the columns of the
// employee's first line, the bill's salesno and taxmark, saleprice the amount; stored in rank
// order, related to sales by salesno. With a chart: the chart table instead.
class EmployeeRankingReport {
 public:
  static constexpr char kName[] = "psaltot";  // its form id
  static constexpr char kLayout[] = "rpsaltot";
  static constexpr char kChartLayout[] = "rpsaltoo";
  static ReportOutput run(frame::Workspace& ws, const RankingSelection& s);
};

}  // namespace sp::reports
