#pragma once
#include <QDate>
#include "reports/statistics/rankings.h"

#include "forms/framework/controls/rangepicker.h"
#include "forms/framework/inputs/inputs.h"
#include "frame/data/workspace.h"
#include "reports/framework/reportscreen.h"

namespace sp::reports {

// One row per customer with bills (or returns) in the ranges: the columns of the customer's
// first bill, tamount the net amount, tax the rank, ctmname and ctmkname of ctm (empty when
// the customer is not on file); in rank order. With a chart: the chart table instead.
class CustomerRankingReport {
 public:
  static constexpr char kName[] = "pctmtot";  // its form id
  static constexpr char kLayout[] = "rpctmtot";
  static constexpr char kChartLayout[] = "rpctmtoo";
  static ReportOutput run(frame::Workspace& ws, const RankingSelection& s);
};

}  // namespace sp::reports
