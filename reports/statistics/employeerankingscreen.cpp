/*
 * Sets up the employee ranking form: RankingScreen gets the title, the message for an empty
 * result, the captions and the employee lookup, and this class adds no inputs itself.
 */
#include "reports/statistics/employeerankingscreen.h"
#include "reports/statistics/rankings.h"

#include <sqlite3.h>
#include <QGridLayout>
#include <QIntValidator>
#include <QRadioButton>

#include "frame/menus/screens.h"
#include "frame/procedures/reportout.h"
#include "frame/settings/globals.h"
#include "frame/settings/settingscatalog.h"
#include "platform/report/chart.h"
#include "platform/report/value.h"
#include "reports/framework/reportamount.h"
#include "reports/statistics/rankingscreen.h"

namespace sp::reports {

using namespace sp::forms;
using db::Database;
namespace setting = frame::setting;

using namespace rankings;

// The entries are positional. This form has a chart caption where the customer ranking leaves an
// empty one, and ends with false, true where that form ends with true, false.
EmployeeRankingScreen::EmployeeRankingScreen(QWidget* parent)
    : RankingScreen({QLatin1String(kName), QStringLiteral("員工銷售排名列印"), AmountDecimals::ByMode,
                     QStringLiteral("W查無資料"), false, false, QStringLiteral("prtseter2")},
                    {QStringLiteral("員工代號"), QStringLiteral("查詢期間"), QStringLiteral("圖表選擇"), salesLookup(),
                     false, true},
                    parent) {}

}  // namespace sp::reports
