/*
 * Fills an output table with the cash receipts of a date and customer range, one row per receipt
 * with the customer's name added. run() sets the layout and its variables, looks up the heading
 * name, runs one statement with the conditions from Selection, and last relates the rows to ctm
 * and currency, a step it skips when there are none.
 */
#include "reports/customers/periodreceiptsreport.h"
#include "reports/customers/periodreceipts.h"

#include "frame/menus/screens.h"
#include "platform/text/big5.h"
#include "reports/framework/preparedtable.h"
#include "reports/framework/selection.h"

namespace sp::reports {

using namespace sp::forms;
using db::Database;

using namespace periodreceipts;

ReportOutput PeriodReceiptsReport::run(frame::Workspace& ws, const PeriodReceiptSelection& s) {
  ReportOutput out;
  out.layout = QLatin1String(s.separate ? kLayout : kLayout2);
  out.variables.set(QStringLiteral("lcBdayno"), s.from);
  out.variables.set(QStringLiteral("lcEdayno"), s.to);
  out.variables.set(QStringLiteral("lcBctmno"), s.fromCtm);
  out.variables.set(QStringLiteral("lcEctmno"), s.toCtm);
  out.variables.set(QStringLiteral("lChk"), s.separate);
  Database& db = ws.db();
  const QString ctm = db.qualified(QStringLiteral("ST"), QStringLiteral("ctm"));
  // The fourth argument is the text %1 itself, which leaves a new place marker in the result for
  // the code expression; the lookup below puts a ? there for binding.
  const QString nameOf =
      QStringLiteral("COALESCE((SELECT m.%1 FROM %2 m WHERE m.%3 = %4 ORDER BY m.\"_rowid\"%5), '')")
          .arg(q(QStringLiteral("ctmname")), ctm, q(QStringLiteral("ctmno")), QStringLiteral("%1"), db.limit(1));

  // The heading's name: only a customer whose code is exactly the "from" code.
  QString name;
  const QString fromCode = s.fromCtm.trimmed();
  // A blank start code runs no query and leaves the heading name empty; an unknown code gives the
  // same through COALESCE.
  if (!fromCode.isEmpty()) {
    const QVariant v = db.scalar(QStringLiteral("SELECT %1").arg(nameOf.arg(QStringLiteral("?"))), {fromCode});
    name = text::rtrim(v.toString());
  }
  out.variables.set(QStringLiteral("lcCtmname"), name);

  const QList<db::FieldDef> cashin = tableFields(db, QStringLiteral("cashin"));
  QList<db::FieldDef> fields = cashin;
  const db::FieldDef* ctmname = db.tableDef(QStringLiteral("ctm"))->field(QStringLiteral("ctmname"));
  fields << db::C(QStringLiteral("ctmname"), ctmname ? ctmname->width : 50);
  PreparedTable t(db);
  if (!createOutput(out, t, fields)) return out;
  QStringList cols;
  for (const db::FieldDef& f : cashin) cols << QStringLiteral("c.") + q(f.name);
  // The left joins keep a receipt whose code has no customer, with an empty name. mf has one row
  // per code, so a code stored at customer rows 3 and 8 takes the name of row 3 and does not
  // double the receipt.
  cols << QStringLiteral("COALESCE(m.%1, '')").arg(q(QStringLiteral("ctmname")));
  // The name of each code's first customer row, found once for the table, not again every receipt.
  const QString names =
      QStringLiteral(
          " LEFT JOIN (SELECT x.%1 AS k, MIN(x.\"_rowid\") AS f FROM %2 x GROUP BY x.%1) mf ON mf.k = c.%1 "
          "LEFT JOIN %2 m ON m.\"_rowid\" = mf.f")
          .arg(q(QStringLiteral("ctmno")), ctm);
  Selection w(db);
  w.dateRange(QStringLiteral("c.") + q(QStringLiteral("datadate")), s.from, s.to, s.period);
  w.codeRange(QStringLiteral("c.") + q(QStringLiteral("ctmno")), s.fromCtm, s.toCtm, s.customers);
  // _rowid at the end keeps receipts of one customer and day in stored order.
  const QString sql =
      QStringLiteral("SELECT %1 FROM %2 c%3%4 ORDER BY %5, c.%6, c.\"_rowid\"")
          .arg(cols.join(QStringLiteral(", ")), db.qualified(QStringLiteral("ST"), QStringLiteral("cashin")), names,
               w.where(), db.big5Order(QStringLiteral("c.") + q(QStringLiteral("ctmno"))),
               q(QStringLiteral("datadate")));
  if (!fillOutput(out, t, sql, w.binds())) return out;
  if (out.rows->isEmpty()) return out;
  // If either relation fails the rows are dropped; the second is not tried after a first failure.
  if (!out.relate(t, QStringLiteral("ctm"), QStringLiteral("ctm"), QStringLiteral("ctmno"), out.layout) ||
      !out.relate(t, QStringLiteral("currency"), QStringLiteral("currency"), QStringLiteral("curtype")))
    out.rows.reset();
  return out;
}

}  // namespace sp::reports
