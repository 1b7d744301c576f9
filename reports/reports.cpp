#include "reports/reports.h"

#include "reports/dailyreports.h"
#include "reports/monthlyreports.h"
#include "reports/reportadjust.h"
#include "reports/salesquery.h"

namespace sp::reports {

void registerReportsScreens() {
  registerReportAdjustWindows(reportAdjustMembers());
  registerDailyReports();
  registerMonthlyReports();
  registerSalesQueryReports();
}

}  // namespace sp::reports
