#include "reports/reports.h"

#include "reports/birthdays.h"
#include "reports/dailyreports.h"
#include "reports/monthlyreports.h"
#include "reports/periodreceipts.h"
#include "reports/reportadjust.h"

namespace sp::reports {

void registerReportsScreens() {
  registerReportAdjustWindows(reportAdjustMembers());
  registerDailyReports();
  registerMonthlyReports();
  registerPeriodReceiptReports();
  registerBirthdayReports();
}

}  // namespace sp::reports
