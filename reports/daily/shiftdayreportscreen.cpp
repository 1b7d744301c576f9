/*
 * Gives the shared day-and-shift selection screen the title, date caption, amount decimals and
 * no-data message of the shift report, and leaves building and reading the controls to
 * DailyReportScreen.
 */
#include "reports/daily/shiftdayreportscreen.h"
#include "reports/daily/dailyreports.h"

#include "frame/menus/screens.h"
#include "frame/procedures/format.h"
#include "frame/settings/globals.h"
#include "platform/report/value.h"
#include "reports/daily/dailyreportscreen.h"
#include "schema/doc_totals.h"

namespace sp::reports {

using namespace sp::forms;
using db::Database;

using namespace daily;

ShiftDayReportScreen::ShiftDayReportScreen(QWidget* parent)
    : DailyReportScreen({QLatin1String(kName), QStringLiteral("每日交班日報表"), AmountDecimals::Amtdec, kMessage},
                        QStringLiteral("交班日期"), parent) {}

}  // namespace sp::reports
