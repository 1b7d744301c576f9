#include "reports/reports.h"

#include "reports/dailyreports.h"
#include "reports/reportadjust.h"

namespace sp::reports {

void registerReportsScreens() {
  registerReportAdjustWindows(reportAdjustMembers());
  registerDailyReports();
}

}  // namespace sp::reports
