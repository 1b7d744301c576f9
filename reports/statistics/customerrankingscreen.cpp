/*
 * Sets up the customer ranking form by passing its title, message, captions and customer lookup to
 * RankingScreen; the class itself adds no inputs.
 */
#include "reports/statistics/customerrankingscreen.h"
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

// Both brace lists are filled by position. The empty QString() stands where the employee ranking
// passes its chart caption, and the two closing flags are the reverse of that form's.
CustomerRankingScreen::CustomerRankingScreen(QWidget* parent)
    : RankingScreen(
          {QLatin1String(kName), QStringLiteral("客戶銷售排名表"), AmountDecimals::ByMode, QStringLiteral("W無此資料"),
           false, false, QStringLiteral("prtseter2")},
          {QStringLiteral("客戶代號"), QStringLiteral("銷售期間"), QString(), KeyLookup::customer(), true, false},
          parent) {}

}  // namespace sp::reports
