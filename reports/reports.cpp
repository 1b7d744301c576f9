/*
 * Brings the registration of the report screens together in one call, each group of reports adding
 * its own screens through its own function.
 */
#include "reports/reports.h"

#include "reports/customers/birthdays.h"
#include "reports/customers/periodreceipts.h"
#include "reports/daily/dailyreports.h"
#include "reports/daily/empdaily.h"
#include "reports/daily/monthlyreports.h"
#include "reports/framework/reportadjust.h"
#include "reports/listings/salesdetails.h"
#include "reports/listings/salesquery.h"
#include "reports/statistics/cardweek.h"
#include "reports/statistics/goodsrankings.h"
#include "reports/statistics/rankings.h"
#include "reports/statistics/timeslots.h"

namespace sp::reports {

void registerReportsScreens() {
  // These adjust windows come from the list in reportAdjustMembers; the lines below leave the
  // details to the groups' functions.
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
