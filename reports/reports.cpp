#include "reports/reports.h"

#include "reports/dailyreports.h"
#include "reports/monthlyreports.h"
#include "reports/reportadjust.h"
#include "reports/timeslots.h"

namespace sp::reports {

void registerReportsScreens() {
  registerReportAdjustWindows(reportAdjustMembers());
  registerDailyReports();
  registerMonthlyReports();
  registerTimeSlotReports();
}

}  // namespace sp::reports
