/*
 * Sets up the category sales form by giving GoodsLinesScreen its title, message and sales caption;
 * the inputs come from that base.
 */
#include "reports/statistics/goodskindscreen.h"
#include "reports/statistics/goodsrankings.h"

#include <QGridLayout>
#include <QIntValidator>

#include "frame/menus/screens.h"
#include "frame/procedures/reportout.h"
#include "frame/settings/globals.h"
#include "frame/settings/settingscatalog.h"
#include "platform/report/chart.h"
#include "platform/report/value.h"
#include "reports/framework/reportamount.h"
#include "reports/statistics/goodslinesscreen.h"

namespace sp::reports {

using namespace sp::forms;
using db::Database;
namespace setting = frame::setting;

using namespace goodslines;

// The caption labels the third range, which the base's buildSelection() creates later from its
// stored copy.
GoodsKindScreen::GoodsKindScreen(QWidget* parent)
    : GoodsLinesScreen({QLatin1String(kName), QStringLiteral("貨品類別銷售統計表"), AmountDecimals::ByMode, kMessage},
                       QStringLiteral("業務代號"), parent) {}

}  // namespace sp::reports
