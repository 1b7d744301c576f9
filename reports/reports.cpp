#include "reports/reports.h"

#include "reports/dailyreports.h"
#include "reports/monthlyreports.h"
#include "reports/reportadjust.h"
#include "reports/salesdetails.h"

namespace sp::reports {

void registerReportsScreens() {
  registerReportAdjustWindows(reportAdjustMembers());
  registerDailyReports();
  registerMonthlyReports();
  registerSalesDetailReports();
}

}  // namespace sp::reports
