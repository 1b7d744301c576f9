/*
 * Lists the bills of one day and shift range one by one, with a computed column for the cash kept.
 * The output table is created first, then filled by the query, then related to the customers, and
 * each failure ends the run or clears the rows before a later step can rely on them.
 */
#include "reports/daily/salesdayreport.h"
#include "reports/daily/dailyreports.h"

#include "frame/menus/screens.h"
#include "frame/procedures/format.h"
#include "frame/settings/globals.h"
#include "platform/report/value.h"
#include "reports/framework/preparedtable.h"
#include "reports/framework/selection.h"
#include "schema/doc_totals.h"

namespace sp::reports {

using namespace sp::forms;
using db::Database;

using namespace daily;

ReportOutput SalesDayReport::run(frame::Workspace& ws, const DailySelection& s) {
  ReportOutput out;
  out.layout = QLatin1String(kLayout);
  setDailyVariables(out, s);
  Database& db = ws.db();
  const QList<db::FieldDef> outp = tableFields(db, QStringLiteral("outp"));
  const db::FieldDef* cash = db.tableDef(QStringLiteral("outp"))->field(QStringLiteral("cashpay"));
  QList<db::FieldDef> fields = outp;
  // Appended last, so its expression must also be the last select column. Cash of 1000 with 250
  // returned gives 750.
  fields << db::N(QStringLiteral("cashkept"), cash->width, cash->decimals);
  PreparedTable t(db);
  if (!createOutput(out, t, fields)) return out;
  QStringList cols;
  for (const db::FieldDef& f : outp) cols << QStringLiteral("o.") + q(f.name);
  cols << cashKept(QStringLiteral("o.") + q(QStringLiteral("cashpay")),
                   QStringLiteral("o.") + q(QStringLiteral("retcash")));
  const Selection w = dailyWhere(db, s, QStringLiteral("o."));
  // The row id settles the order of bills whose numbers sort as equal.
  const QString sql =
      QStringLiteral("SELECT %1 FROM %2 o%3 ORDER BY %4, o.\"_rowid\"")
          .arg(cols.join(QStringLiteral(", ")), db.qualified(QStringLiteral("ST"), QStringLiteral("outp")), w.where(),
               db.big5Order(QStringLiteral("o.") + q(QStringLiteral("tradeno"))));
  // Leaving here keeps a failed query from being explained as a day without matching bills.
  if (!fillOutput(out, t, sql, w.binds())) return out;
  // If the customer relation cannot be set up, the rows are dropped rather than handed on without
  // it.
  if (!out.relate(t, QStringLiteral("ctm"), QStringLiteral("ctm"), QStringLiteral("ctmno"), out.layout))
    out.rows.reset();
  explainEmpty(db, out, s);
  return out;
}

}  // namespace sp::reports
