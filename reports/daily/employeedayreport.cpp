/*
 * Totals the selected bills per employee in a single SQL statement and writes one row for each
 * into a prepared output table. run first normalises the typed times and sets the layout
 * variables, then creates the output table, and last builds the query around the condition from
 * billWindow. The columns are matched by position, so the field list and the select list must keep
 * the same order. The bound values belong to the placeholders in billWindow's text and must follow
 * their order too.
 */
#include "reports/daily/employeedayreport.h"
#include "reports/daily/empdaily.h"

#include "frame/menus/screens.h"
#include "frame/procedures/format.h"
#include "frame/settings/globals.h"
#include "frame/settings/settingscatalog.h"
#include "platform/text/big5.h"
#include "reports/framework/preparedtable.h"
#include "reports/framework/selection.h"

namespace sp::reports {

using namespace sp::forms;
using db::Database;

using namespace empdaily;

QString EmployeeDayReport::normalTime(const QString& typed) {
  const QString t = typed.trimmed();
  if (t.size() == 5) return t;
  const QChar first = t.isEmpty() ? QChar() : t.at(0);
  // QChar::isDigit also accepts digits of other scripts, hence the ASCII limit; any other first
  // character counts as 0.
  const int digit = first.isDigit() && first.unicode() < 0x80 ? first.digitValue() : 0;
  // For "8:00" the digit is 8 and mid(1, 3) is ":00", which gives "08:00". An empty text gives 0
  // and nothing after it, so "00".
  return QStringLiteral("0") + QString::number(digit) + t.mid(1, 3);
}

namespace {

void setEmployeeDayVariables(ReportOutput& out, const EmpDailySelection& s, const QString& bTime,
                             const QString& eTime) {
  out.variables.set(QStringLiteral("dBDate"), s.date);
  // In day mode the variable is still set, to an empty text, so a layout finds it in both modes.
  out.variables.set(QStringLiteral("dEdate"), s.timeMode ? QVariant(s.endDate) : QVariant(QString(QLatin1String(""))));
  out.variables.set(QStringLiteral("dBtime"), bTime);
  out.variables.set(QStringLiteral("dEtime"), eTime);
  out.variables.set(QStringLiteral("cBsalesno"), s.fromSales);
  out.variables.set(QStringLiteral("cEsalesno"), s.toSales);
  const QString& mark = frame::globals().xsysmark;
  // Two adjoining pieces of the same text: the second starts where the first ends, 265 + 10 = 275.
  out.variables.set(QStringLiteral("cname1"), text::big5Mid(mark, 265, 10));
  out.variables.set(QStringLiteral("cname2"), text::big5Mid(mark, 275, 10));
}

// The bills of the selection as a WHERE part on outp o, its values in `binds`: the day (or the
// dates of the window) and the employee range.
QString billWindow(Database& db, const EmpDailySelection& s, const QString& bTime, const QString& eTime,
                   QVariantList* binds) {
  const QString date = QStringLiteral("o.") + q(QStringLiteral("tradedate"));
  const QString time = QStringLiteral("o.") + q(QStringLiteral("tradetime"));
  Selection w(db);
  if (s.timeMode) w.dateRange(date, s.date, s.endDate);
  else w.equals(date, isoOrEmpty(s.date));
  w.codeRange(QStringLiteral("o.") + q(QStringLiteral("salesno")), s.fromSales, s.toSales, s.sales);
  QString where = w.where();
  *binds = w.binds();
  // The date range alone admits whole days; this trims the first and the last. From the 1st 08:00
  // to the 2nd 02:00, a bill of the 1st at 07:59 and one of the 2nd at 02:01 drop out, while one
  // of the 1st at 23:00 stays because neither clause concerns it. The four values are appended
  // after those of the range, in the order of their placeholders. An invalid date is bound as an
  // empty text, because a NULL could turn NOT (...) into NULL and lose rows.
  if (s.timeMode) {
    // The window's edges: the start date from its time on, the end date up to its time.
    where += QStringLiteral(" AND NOT (%1 = ? AND %2) AND NOT (%1 = ? AND %3)")
                 .arg(date, timeCompare(db, time, "<"), timeCompare(db, time, ">"));
    *binds << isoOrEmpty(s.date) << bTime << isoOrEmpty(s.endDate) << eTime;
  }

  return where;
}

}  // namespace

ReportOutput EmployeeDayReport::run(frame::Workspace& ws, const EmpDailySelection& s) {
  ReportOutput out;
  out.layout = QLatin1String(kLayout);
  const QString bTime = s.timeMode ? normalTime(s.startTime) : QString(QLatin1String(""));
  const QString eTime = s.timeMode ? normalTime(s.endTime) : QString(QLatin1String(""));
  setEmployeeDayVariables(out, s, bTime, eTime);

  Database& db = ws.db();
  const QList<db::FieldDef> outp = tableFields(db, QStringLiteral("outp"));
  // The counts a and b borrow the width and decimals of amount, so outp must define that column.
  const db::FieldDef* amount = db.tableDef(QStringLiteral("outp"))->field(QStringLiteral("amount"));
  QList<db::FieldDef> fields = outp;
  fields << db::C(QStringLiteral("salesname"), 10) << db::N(QStringLiteral("a"), amount->width, amount->decimals)
         << db::N(QStringLiteral("b"), amount->width, amount->decimals);
  PreparedTable t(db);
  if (!createOutput(out, t, fields)) return out;

  QVariantList binds;
  const QString where = billWindow(db, s, bTime, eTime, &binds);

  // Each selected bill with its number of lines (one for a bill without lines), grouped per
  // employee: the sums, the counts and the group's first bill in stored order.
  const QString outpTable = db.qualified(QStringLiteral("ST"), QStringLiteral("outp"));
  const QString opitem = db.qualified(QStringLiteral("ST"), QStringLiteral("opitem"));
  const QString sales = db.qualified(QStringLiteral("ST"), QStringLiteral("sales"));
  // The inner select has one row per bill and passes on what the grouping needs: the employee
  // code, the row id and the columns to sum.
  QStringList bill{QStringLiteral("o.%1").arg(q(QStringLiteral("salesno"))), QStringLiteral("o.\"_rowid\"")};
  QStringList group{QStringLiteral("b.%1 AS k").arg(q(QStringLiteral("salesno"))),
                    QStringLiteral("MIN(b.\"_rowid\") AS f"), QStringLiteral("COUNT(*) AS n"),
                    QStringLiteral("SUM(b.lc) AS lc")};
  for (const QString& c : kEmployeeSums) {
    bill << QStringLiteral("o.%1").arg(q(c));
    group << QStringLiteral("SUM(b.%1) AS %1").arg(q(c));
  }
  // The lines are counted in a subquery, not joined: a join would repeat a bill of 100 with three
  // lines and add 300 to the sum. An employee with that bill and one without lines gets n = 2 and
  // lc = 3 + 1 = 4.
  bill << QStringLiteral("(SELECT CASE WHEN COUNT(*) = 0 THEN 1 ELSE COUNT(*) END FROM %1 i WHERE i.%2 = o.%2) AS lc")
              .arg(opitem, q(QStringLiteral("tradeno")));
  QStringList cols;
  // Summed columns come from the group g, the others from r, the employee's bill with the lowest
  // row id.
  for (const db::FieldDef& f : outp)
    cols << (kEmployeeSums.contains(f.name) ? QStringLiteral("g.%1").arg(q(f.name))
                                            : QStringLiteral("r.%1").arg(q(f.name)));
  // The counts go into fields with amount's decimals, so they are multiplied by the stored form of
  // 1 at that scale.
  const qlonglong one = storedCount(1, amount->decimals);
  // Should a code occur more than once in sales, the limit takes the name of its first row. The
  // three expressions follow the order of salesname, a and b in the field list.
  cols << QStringLiteral("COALESCE((SELECT s.%1 FROM %2 s WHERE s.%3 = g.k ORDER BY s.\"_rowid\"%4), '')")
              .arg(q(QStringLiteral("salesname")), sales, q(QStringLiteral("salesno")), db.limit(1))
       << QStringLiteral("g.n * %1").arg(one) << QStringLiteral("g.lc * %1").arg(one);
  const QString sql =
      QStringLiteral(
          "SELECT %1 FROM (SELECT %2 FROM (SELECT %3 FROM %4 o%5) b GROUP BY b.%6) g "
          "JOIN %4 r ON r.\"_rowid\" = g.f ORDER BY %7")
          .arg(cols.join(QStringLiteral(", ")), group.join(QStringLiteral(", ")), bill.join(QStringLiteral(", ")),
               outpTable, where, q(QStringLiteral("salesno")), db.big5Order(QStringLiteral("g.k")));
  fillOutput(out, t, sql, binds);
  return out;
}

}  // namespace sp::reports
