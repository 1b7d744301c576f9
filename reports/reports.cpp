#include "reports/reports.h"

#include "reports/dailyreports.h"
#include "reports/goodsrankings.h"
#include "reports/monthlyreports.h"
#include "reports/reportadjust.h"

namespace sp::reports {

void registerReportsScreens() {
  registerReportAdjustWindows(reportAdjustMembers());
  registerDailyReports();
  registerMonthlyReports();
  registerGoodsRankingReports();
}

}  // namespace sp::reports
