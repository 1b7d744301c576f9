#include "reports/reports.h"

#include "reports/cardweek.h"
#include "reports/dailyreports.h"
#include "reports/monthlyreports.h"
#include "reports/reportadjust.h"

namespace sp::reports {

void registerReportsScreens() {
  registerReportAdjustWindows(reportAdjustMembers());
  registerDailyReports();
  registerMonthlyReports();
  registerCardWeekReports();
}

}  // namespace sp::reports
