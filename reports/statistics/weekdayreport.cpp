/*
 * Compares the weekdays by sales value, number of bills and days sold on, always as seven rows.
 * run() builds one SQL statement around the set of chosen lines: one branch sums it per weekday,
 * another strings together the days of the month, and both are joined to a fixed list of weekday
 * names. The conditions of the Selection enter only that first set, so both branches see the same
 * lines.
 */
#include "reports/statistics/weekdayreport.h"
#include "reports/statistics/cardweek.h"

#include <algorithm>

#include "frame/menus/screens.h"
#include "frame/procedures/format.h"
#include "frame/settings/globals.h"
#include "frame/settings/settingscatalog.h"
#include "platform/report/value.h"
#include "reports/framework/preparedtable.h"
#include "reports/framework/reportamount.h"
#include "reports/framework/selection.h"

namespace sp::reports {

using namespace sp::forms;
using db::Database;

using namespace cardweek;

namespace {

void setWeekVariables(ReportOutput& out, const WeekSelection& s) {
  out.variables.set(QStringLiteral("cBgoodno"), s.fromGood);
  out.variables.set(QStringLiteral("cEgoodno"), s.toGood);
  out.variables.set(QStringLiteral("dBdate"), s.from);
  out.variables.set(QStringLiteral("dEdate"), s.to);
}

}  // namespace

ReportOutput WeekdayReport::run(frame::Workspace& ws, const WeekSelection& s) {
  ReportOutput out;
  out.layout = QLatin1String(kLayout);
  // Set before the table check, so the chosen ranges are in the output even on an error.
  setWeekVariables(out, s);
  Database& db = ws.db();
  const db::TableDef* lines = db.tableDef(QStringLiteral("opitem"));
  const db::TableDef* bills = db.tableDef(QStringLiteral("outp"));
  if (!lines || !bills) {
    out.error = QStringLiteral("opitem/outp: no such table");
    return out;
  }
  const db::FieldDef* qty = lines->field(QStringLiteral("tradeqty"));
  const db::FieldDef* price = lines->field(QStringLiteral("saleprice"));
  const db::FieldDef* rate = bills->field(QStringLiteral("exrate"));
  // The same order as the columns of the final SELECT.
  const QList<db::FieldDef> fields{db::C(QStringLiteral("weekname"), 10),
                                   db::C(QStringLiteral("dateitem"), kDateItemWidth),
                                   db::N(QStringLiteral("amount"), 14, 4), db::N(QStringLiteral("scount"), 5, 0)};
  PreparedTable t(db);
  if (!createOutput(out, t, fields)) return out;
  Selection w(db);
  w.codeRange(QStringLiteral("i.") + q(QStringLiteral("goodno")), s.fromGood, s.toGood, s.goods);
  w.dateRange(QStringLiteral("o.") + q(QStringLiteral("tradedate")), s.from, s.to, s.period);
  const QString date = QStringLiteral("o.") + q(QStringLiteral("tradedate"));

  // Each line's value: quantity × price × rate, rounded on its own.
  AmountTerm v;
  v.rate = QStringLiteral("o.") + q(QStringLiteral("exrate"));
  v.rateScale = rate->decimals;
  v.decimals = frame::setting::number(frame::setting::amtdec);
  // As many decimals as the amount column holds.
  v.outScale = 4;

  // Numbers 0 to 6 stand for Monday to Sunday and must agree with what weekdaySql() returns. Only
  // the first SELECT names its columns, as a UNION takes the names from there: 0 AS k, then plain
  // 1, 2 and so on. Left joins from this list keep a weekday without bills, with amount and count
  // 0.
  QStringList days;
  for (int d = 0; d < 7; ++d)
    days << (d == 0 ? QStringLiteral("SELECT 0 AS k, %1 AS name") : QStringLiteral("SELECT %1, %2").arg(d))
                .arg(literal(kWeekNames[d]));
  // Used as a window function ordered by date, so each day's row holds the list up to that day.
  // For days 3, 10 and 17 the running sum of length + 1, less 1, gives 1, 4 and 7, and 7 is the
  // length of "3,10,17". The latest row within the width wins: twenty two-digit days take 59
  // characters and fit, a twenty-first would need 62. Days are distinct by full date, so a period
  // over two months can show the same day number twice.
  const QString concat = db.isSqlite() ? QStringLiteral("group_concat(e, ',')") : QStringLiteral("string_agg(e, ',')");
  // ln: the length of the list up to a day; the list keeps the days that fit whole.
  const QString sql =
      QStringLiteral(
          "WITH l AS (SELECT i.%1 AS t, %2 AS d, %3 AS wd, %4 AS v FROM %5 i JOIN %6 o ON o.%1 = i.%1%7 AND %2 <> ''), "
          "x AS (SELECT wd, d, e, SUM(LENGTH(e) + 1) OVER (PARTITION BY wd ORDER BY d) - 1 AS ln, "
          "%8 OVER (PARTITION BY wd ORDER BY d) AS list "
          "FROM (SELECT DISTINCT wd, d, CAST(CAST(substr(d, 9, 2) AS INTEGER) AS TEXT) AS e FROM l) u), "
          "y AS (SELECT wd, list, ROW_NUMBER() OVER (PARTITION BY wd ORDER BY d DESC) AS rn FROM x WHERE ln <= %9) "
          "SELECT w.name, COALESCE(y.list, ''), COALESCE(a.amount, 0), COALESCE(a.cnt, 0) "
          "FROM (%10) w "
          "LEFT JOIN (SELECT wd, SUM(v) AS amount, COUNT(DISTINCT t) AS cnt FROM l GROUP BY wd) a ON a.wd = w.k "
          "LEFT JOIN y ON y.wd = w.k AND y.rn = 1 "
          "ORDER BY w.k")
          .arg(q(QStringLiteral("tradeno")), date, weekdaySql(db, date),
               lineAmountSql(db, QStringLiteral("i.") + q(QStringLiteral("tradeqty")), qty->decimals,
                             QStringLiteral("i.") + q(QStringLiteral("saleprice")), price->decimals, v),
               db.qualified(QStringLiteral("ST"), QStringLiteral("opitem")),
               db.qualified(QStringLiteral("ST"), QStringLiteral("outp")), w.where(), concat)
          .arg(kDateItemWidth)
          .arg(days.join(QStringLiteral(" UNION ALL ")));
  // A bill counts once however many of its lines match, and not at all when none lies in the goods
  // range.
  fillOutput(out, t, sql, w.binds());
  return out;
}

}  // namespace sp::reports
