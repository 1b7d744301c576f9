/*
 * Produces the shift sales list: bills are filtered, grouped by date and shift, and joined back to
 * one bill per group for the columns that are not summed. The field list, the selected columns and
 * the grouped subquery are built in step, then fillOutput runs the query. A last step looks at the
 * shift range once more against the period alone.
 */
#include "reports/listings/shiftsalesreport.h"
#include "reports/listings/salesdetails.h"

#include "frame/menus/screens.h"
#include "platform/report/value.h"
#include "reports/framework/preparedtable.h"
#include "reports/framework/selection.h"

namespace sp::reports {

using namespace sp::forms;
using db::Database;

using namespace salesdetails;

ReportOutput ShiftSalesReport::run(frame::Workspace& ws, const ShiftSalesSelection& s) {
  ReportOutput out;
  out.layout = QLatin1String(kLayout);
  setPeriod(out, s.from, s.to);
  setCodes(out, "cBschno", "cEschno", s.fromShift, s.toShift);
  Database& db = ws.db();
  const QList<db::FieldDef> outp = tableFields(db, QStringLiteral("outp"));
  QList<db::FieldDef> fields = outp;
  // schname comes last in the fields and in cols; the fallback keeps both lists the same length
  // when possch does not define it.
  fields << fieldOf(db, "possch", "schname", db::C(QStringLiteral("schname"), 20));
  Selection w(db);
  w.dateRange(col("o", "tradedate"), s.from, s.to, s.period);
  w.codeRange(col("o", "schno"), s.fromShift, s.toShift, s.shifts);
  // One group per date and shift: the sums, every other column from its first bill in stored order.
  QStringList group{QStringLiteral("o.%1 AS k1").arg(q(QStringLiteral("tradedate"))),
                    QStringLiteral("o.%1 AS k2").arg(q(QStringLiteral("schno"))),
                    QStringLiteral("MIN(o.\"_rowid\") AS f")};
  // Each sum keeps the name of its column, which is how outpColumns finds it under g.
  for (const QString& c : kShiftDaySums) group << QStringLiteral("SUM(o.%1) AS %1").arg(q(c));
  QStringList cols = outpColumns(outp, "r", kShiftDaySums);
  cols << nameOf("p", "schname");
  // Two bills of one date and shift, with _rowid 4 and 9 and amounts 100 and 50, give one row:
  // amount 150, the unsummed columns from bill 4.
  const QString sql =
      QStringLiteral(
          "SELECT %1 FROM (SELECT %2 FROM %3 o%4 GROUP BY o.%5, o.%6) g JOIN %3 r ON r.\"_rowid\" = g.f%7 "
          "ORDER BY g.k1, %8")
          .arg(cols.join(QStringLiteral(", ")), group.join(QStringLiteral(", ")), st(db, "outp"), w.where(),
               q(QStringLiteral("tradedate")), q(QStringLiteral("schno")),
               firstRowJoin(db, "possch", "p", "schno", "g.k2"), db.big5Order(QStringLiteral("g.k2")));
  PreparedTable t(db);
  fillOutput(out, t, fields, sql, w.binds());
  // A separate selection is needed because w already carries the shift range.
  Selection period(db);
  period.dateRange(col("o", "tradedate"), s.from, s.to, s.period);
  explainOutsideShifts(db, out, s.shifts, period);
  return out;
}

}  // namespace sp::reports
