/*
 * Totals the bills of a period and shift range per day and stores the result in a table with
 * outp's own columns. The same selection values feed the layout variables, the query and the final
 * check for bills outside the shifts.
 */
#include "reports/daily/monthsalesreport.h"
#include "reports/daily/monthlyreports.h"

#include "frame/menus/screens.h"
#include "platform/report/value.h"
#include "reports/framework/preparedtable.h"
#include "reports/framework/selection.h"

namespace sp::reports {

using namespace sp::forms;

ReportOutput MonthSalesReport::run(frame::Workspace& ws, const MonthSelection& s) {
  ReportOutput out;
  out.layout = QLatin1String(kLayout);
  out.variables.set(QStringLiteral("dBdate"), s.from);
  out.variables.set(QStringLiteral("dEdate"), s.to);
  out.variables.set(QStringLiteral("cBschno"), s.fromShift);
  out.variables.set(QStringLiteral("cEschno"), s.toShift);
  db::Database& db = ws.db();
  const QList<db::FieldDef> outp = tableFields(db, QStringLiteral("outp"));
  PreparedTable t(db);
  if (!createOutput(out, t, outp)) return out;
  // The condition's placeholders and w.binds() belong together, so both are taken from this one
  // object.
  Selection w(db);
  w.dateRange(QStringLiteral("o.") + db::Database::quote(QStringLiteral("tradedate")), s.from, s.to, s.period);
  w.codeRange(QStringLiteral("o.") + db::Database::quote(QStringLiteral("schno")), s.fromShift, s.toShift, s.shifts);
  // Stored dates (yyyy-MM-dd) sort as dates.
  const QString sql =
      groupedSelect(db, QStringLiteral("outp"), outp, QStringLiteral("tradedate"), kDaySums, w, {}, false);
  fillOutput(out, t, sql, w.binds());
  // A second condition with the period alone: the check looks for bills outside the shift range,
  // which w would already have excluded.
  Selection period(db);
  period.dateRange(QStringLiteral("o.") + db::Database::quote(QStringLiteral("tradedate")), s.from, s.to, s.period);
  explainOutsideShifts(db, out, s.shifts, period);
  return out;
}

}  // namespace sp::reports
