/*
 * Produces the goods ranking as either a table related to goods or a chart made from the same
 * rows. run() and statement() take their rules from the same two functions, so the statement that
 * is timed is the one a run executes.
 */
#include "reports/statistics/goodsrankreport.h"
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

ReportOutput GoodsRankReport::run(frame::Workspace& ws, const GoodsRankSelection& s) {
  ReportOutput out;
  out.layout = QLatin1String(kLayout);
  setLineVariables(out, s);
  out.variables.set(QStringLiteral("nRanks"), report::number(db::Decimal(s.ranks)));
  out.variables.set(QStringLiteral("cRankby"), s.byQuantity ? QStringLiteral("依數量") : QStringLiteral("依金額"));
  Database& db = ws.db();
  PreparedTable t(db);
  // The order of the test matters: out.rows is looked at only after a successful fill. A failed or
  // empty run returns here, still with the table layout.
  if (!fillGrouped(out, t, db, s, rankLineRules(), rankGroupRules(s)) || out.rows->isEmpty()) return out;
  // Any value outside 1 to 11, such as 12, prints the table.
  if (s.chart >= 1 && s.chart <= 11) {
    // The chart always shows the amounts, in the order the rows are printed.
    out.rows = chartTable(*out.rows, s.chart, &out.error);
    out.layout = QLatin1String(kChartLayout);
    return out;
  }
  // Without the goods relation the rows are dropped, so the table is not printed with its goods
  // data absent.
  if (!out.relate(t, QStringLiteral("goods"), QStringLiteral("goods"), QStringLiteral("goodno"), out.layout))
    out.rows.reset();
  return out;
}

// Only builds the text and fills no table. *binds is overwritten, not appended to, and must not be
// null.
QString GoodsRankReport::statement(db::Database& db, const GoodsRankSelection& s, QVariantList* binds) {
  registerAmountFunction(db);
  const Sql sql = groupedSql(db, s, rankLineRules(), rankGroupRules(s));
  *binds = sql.binds;
  return sql.text;
}

}  // namespace sp::reports
