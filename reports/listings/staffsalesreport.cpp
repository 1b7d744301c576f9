/*
 * Produces the staff sales list, one row per bill, with the names of its employee and shift looked
 * up by code. Nothing is grouped, so the bill columns come straight from outp under the alias o.
 */
#include "reports/listings/staffsalesreport.h"
#include "reports/listings/salesdetails.h"

#include "frame/menus/screens.h"
#include "platform/report/value.h"
#include "reports/framework/preparedtable.h"
#include "reports/framework/selection.h"

namespace sp::reports {

using namespace sp::forms;
using db::Database;

using namespace salesdetails;

ReportOutput StaffSalesReport::run(frame::Workspace& ws, const StaffSalesSelection& s) {
  ReportOutput out;
  out.layout = QLatin1String(kLayout);
  setPeriod(out, s.from, s.to);
  setCodes(out, "cBschno", "cEschno", s.fromShift, s.toShift);
  setCodes(out, "cBsalesno", "cEsalesno", s.fromStaff, s.toStaff);
  Database& db = ws.db();
  const QList<db::FieldDef> outp = tableFields(db, QStringLiteral("outp"));
  QList<db::FieldDef> fields = outp;
  // salesname and then schname, the order in which cols takes them below.
  fields << fieldOf(db, "sales", "salesname", db::C(QStringLiteral("salesname"), 10))
         << fieldOf(db, "possch", "schname", db::C(QStringLiteral("schname"), 20));
  Selection w(db);
  w.dateRange(col("o", "tradedate"), s.from, s.to, s.period);
  w.codeRange(col("o", "schno"), s.fromShift, s.toShift, s.shifts);
  w.codeRange(col("o", "salesno"), s.fromStaff, s.toStaff, s.staff);
  QStringList cols = outpColumns(outp, "o");
  cols << nameOf("s", "salesname") << nameOf("p", "schname");
  // The two name joins go in at %3 and %4, ahead of the WHERE clause at %5, as SQL requires. Each
  // matches one row at most, so the number of bills does not change. The closing _rowid settles
  // ties, which keeps the order the same from run to run.
  const QString sql =
      QStringLiteral("SELECT %1 FROM %2 o%3%4%5 ORDER BY o.%6, %7, %8, o.\"_rowid\"")
          .arg(cols.join(QStringLiteral(", ")), st(db, "outp"),
               firstRowJoin(db, "sales", "s", "salesno", col("o", "salesno")),
               firstRowJoin(db, "possch", "p", "schno", col("o", "schno")), w.where(), q(QStringLiteral("tradedate")),
               db.big5Order(col("o", "tradeno")), db.big5Order(col("o", "schno")));
  PreparedTable t(db);
  fillOutput(out, t, fields, sql, w.binds());
  return out;
}

}  // namespace sp::reports
