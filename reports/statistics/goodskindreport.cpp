/*
 * Totals sales lines per goods category by choosing the rules and leaving the query to
 * fillGrouped().
 */
#include "reports/statistics/goodskindreport.h"
#include "reports/statistics/goodsrankings.h"

#include <QGridLayout>
#include <QIntValidator>

#include "frame/menus/screens.h"
#include "frame/procedures/reportout.h"
#include "frame/settings/globals.h"
#include "frame/settings/settingscatalog.h"
#include "platform/report/chart.h"
#include "platform/report/value.h"
#include "reports/framework/preparedtable.h"
#include "reports/framework/reportamount.h"

namespace sp::reports {

using namespace sp::forms;
using db::Database;
namespace setting = frame::setting;

using namespace goodslines;

ReportOutput GoodsKindReport::run(frame::Workspace& ws, const GoodsLineSelection& s) {
  ReportOutput out;
  out.layout = QLatin1String(kLayout);
  setLineVariables(out, s);
  Database& db = ws.db();
  // Only kindColumn is set; the other grouping rules stay at their defaults.
  GroupRules gr;
  gr.kindColumn = true;
  PreparedTable t(db);
  // fillGrouped() writes into out, so run() returns out whatever the outcome.
  fillGrouped(out, t, db, s, lineRules(true), gr);
  return out;
}

}  // namespace sp::reports
