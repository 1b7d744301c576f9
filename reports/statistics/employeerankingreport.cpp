/*
 * Ranks employees by the sales of their bill lines. Lines (l) are joined to their bills (o) by
 * tradeno, as the amount and date come from the line but the employee and tax kind from the bill.
 * rankedGroups() reduces these rows to one row g per employee, which is then joined back to the
 * first line and its bill to fill the other columns. The result ends as a chart table or as rows
 * related to the sales table. Unlike the customer ranking, run() itself reads no tax or returns
 * setting.
 */
#include "reports/statistics/employeerankingreport.h"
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
#include "reports/framework/preparedtable.h"
#include "reports/framework/reportamount.h"
#include "reports/framework/selection.h"

namespace sp::reports {

using namespace sp::forms;
using db::Database;
namespace setting = frame::setting;

using namespace rankings;

// ---- psaltot

ReportOutput EmployeeRankingReport::run(frame::Workspace& ws, const RankingSelection& s) {
  ReportOutput out;
  out.layout = QLatin1String(kLayout);
  setRankingVariables(out, s, QStringLiteral("salesno"));
  const int dec = amountDecimals(out);
  Database& db = ws.db();
  const QList<db::FieldDef> opitem = tableFields(db, QStringLiteral("opitem"));
  if (opitem.isEmpty() || !db.tableDef(QStringLiteral("outp"))) {
    out.error = QStringLiteral("opitem, outp: no such table");
    return out;
  }
  QList<db::FieldDef> fields = opitem;
  fields << db::C(QStringLiteral("salesno"), 10) << db::N(QStringLiteral("taxmark"), 1, 0);
  PreparedTable t(db);
  if (!createOutput(out, t, fields)) return out;
  // The line's quantity times price (a count at both scales), by its own rate, kind 2 without tax.
  const QString qty = QStringLiteral("l.") + q(QStringLiteral("tradeqty"));
  const QString price = QStringLiteral("l.") + q(QStringLiteral("saleprice"));
  AmountTerm a;
  a.rate = QStringLiteral("l.") + q(QStringLiteral("exrate"));
  a.rateScale = decimalsOf(db, QStringLiteral("opitem"), QStringLiteral("exrate"));
  a.tax = QStringLiteral("CASE WHEN o.%1 = 2 THEN 1 ELSE 0 END").arg(q(QStringLiteral("taxmark")));
  a.decimals = dec;
  // g.net goes into the saleprice column, so amounts are produced at that column's scale.
  a.outScale = decimalsOf(db, QStringLiteral("opitem"), QStringLiteral("saleprice"));

  Selection w(db);
  w.dateRange(QStringLiteral("l.") + q(QStringLiteral("tradedate")), s.from, s.to, s.period);
  w.codeRange(QStringLiteral("o.") + q(QStringLiteral("salesno")), s.fromCode, s.toCode, s.codes);
  // Taken before rankLimit() adds its own values, as the rank limit stands after these conditions
  // in the statement.
  QVariantList binds = w.binds();
  // Lines without a bill take no part.
  const QString outpTable = db.qualified(QStringLiteral("ST"), QStringLiteral("outp"));
  const QString opitemTable = db.qualified(QStringLiteral("ST"), QStringLiteral("opitem"));
  // With scales 2 and 1, quantity 3 and price 50 are stored as 300 and 500; the product 150000 is
  // 150 at scale 3, which is why both scales go along.
  const QString rows =
      QStringLiteral("SELECT o.%1 AS k, l.\"_rowid\" AS f, %2 AS v FROM %3 l JOIN %4 o ON o.%5 = l.%5%6")
          .arg(q(QStringLiteral("salesno")),
               lineAmountSql(db, qty, decimalsOf(db, QStringLiteral("opitem"), QStringLiteral("tradeqty")), price,
                             decimalsOf(db, QStringLiteral("opitem"), QStringLiteral("saleprice")), a),
               opitemTable, outpTable, q(QStringLiteral("tradeno")), w.where());
  // The employee's first line gives the other columns, and its bill of the employee the tax kind.
  QStringList cols;
  for (const db::FieldDef& f : opitem)
    cols << (f.name == QLatin1String("saleprice") ? QStringLiteral("g.net") : QStringLiteral("r.") + q(f.name));
  // Same order as the two fields added after those of opitem.
  cols << QStringLiteral("g.k") << QStringLiteral("h.") + q(QStringLiteral("taxmark"));
  // If several bills share a tradeno, h is the lowest row among those of employee g.k, so one line
  // gives one output row with that employee's tax kind.
  const QString sql = QStringLiteral(
                          "SELECT %1 FROM (%2) g JOIN %3 r ON r.\"_rowid\" = g.f JOIN %4 h ON h.\"_rowid\" = (SELECT "
                          "MIN(x.\"_rowid\") FROM %4 x WHERE x.%5 = r.%5 AND x.%6 = g.k)%7 ORDER BY g.rk")
                          .arg(cols.join(QStringLiteral(", ")), rankedGroups(db, rows), opitemTable, outpTable,
                               q(QStringLiteral("tradeno")), q(QStringLiteral("salesno")), rankLimit(s.ranks, binds));
  if (!fillOutput(out, t, sql, binds)) return out;
  // An empty result is returned as it is, without the chart or the relation.
  if (out.rows->isEmpty()) return out;
  if (chartChosen(s.chart)) {
    chartOutput(db, out, QStringLiteral("salesno"), QStringLiteral("saleprice"), s.chart, QLatin1String(kChartLayout));
    return out;
  }
  // A failed relation drops the rows, so the caller gets no rows that lack their link to sales.
  if (!out.relate(t, QStringLiteral("sales"), QStringLiteral("sales"), QStringLiteral("salesno"), out.layout))
    out.rows.reset();
  return out;
}

}  // namespace sp::reports
