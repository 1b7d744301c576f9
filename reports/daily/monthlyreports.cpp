/*
 * Registers the monthly sales screen under its form id, which makes it available to the report
 * framework.
 */
#include "reports/daily/monthlyreports.h"

#include "frame/menus/screens.h"
#include "platform/report/value.h"
#include "reports/daily/monthsalesscreen.h"

namespace sp::reports {

using namespace sp::forms;

void registerMonthlyReports() { registerReportScreen<MonthSalesScreen>(QLatin1String(MonthSalesScreen::kName)); }

}  // namespace sp::reports
