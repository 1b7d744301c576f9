#include "reports/reports.h"

#include "reports/birthdays.h"
#include "reports/cardweek.h"
#include "reports/dailyreports.h"
#include "reports/empdaily.h"
#include "reports/goodsrankings.h"
#include "reports/monthlyreports.h"
#include "reports/periodreceipts.h"
#include "reports/rankings.h"
#include "reports/reportadjust.h"
#include "reports/salesdetails.h"
#include "reports/salesquery.h"
#include "reports/timeslots.h"

namespace sp::reports {

void registerReportsScreens() {
  registerReportAdjustWindows(reportAdjustMembers());
  registerDailyReports();
  registerMonthlyReports();
  registerEmpDailyReports();
  registerSalesDetailReports();
  registerTimeSlotReports();
  registerPeriodReceiptReports();
  registerBirthdayReports();
  registerSalesQueryReports();
  registerCardWeekReports();
  registerRankingReports();
  registerGoodsRankingReports();
}

}  // namespace sp::reports
