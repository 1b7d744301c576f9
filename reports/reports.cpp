#include "reports/reports.h"

#include "reports/dailyreports.h"
#include "reports/monthlyreports.h"
#include "reports/rankings.h"
#include "reports/reportadjust.h"

namespace sp::reports {

void registerReportsScreens() {
  registerReportAdjustWindows(reportAdjustMembers());
  registerDailyReports();
  registerMonthlyReports();
  registerRankingReports();
}

}  // namespace sp::reports
