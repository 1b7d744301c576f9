/*
 * Builds the shift report of one day as a single grouped query: the bills are narrowed by day,
 * source and shift range, gathered per shift code, and written into a prepared table whose columns
 * are outp's own plus five computed ones. The layout name and the variables go into the output
 * first, so an early return still carries them. The column list, the select list and the bound
 * values are built apart and must agree in order.
 */
#include "reports/daily/shiftdayreport.h"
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

ReportOutput ShiftDayReport::run(frame::Workspace& ws, const DailySelection& s) {
  ReportOutput out;
  out.layout = QLatin1String(kLayout);
  setDailyVariables(out, s);
  Database& db = ws.db();
  const QList<db::FieldDef> outp = tableFields(db, QStringLiteral("outp"));
  const db::FieldDef* amount = db.tableDef(QStringLiteral("outp"))->field(QStringLiteral("amount"));
  QList<db::FieldDef> fields = outp;
  // These five are filled by position from `extra` below, so adding or moving one here needs the
  // same change there.
  fields << db::C(QStringLiteral("schname"), 20) << db::N(QStringLiteral("a"), amount->width, amount->decimals)
         << db::N(QStringLiteral("b"), amount->width, amount->decimals)
         << db::N(QStringLiteral("cashkept"), amount->width, amount->decimals)
         << db::N(QStringLiteral("recpcount"), amount->width, amount->decimals);
  PreparedTable t(db);
  if (!createOutput(out, t, fields)) return out;
  // One group per shift code: the sums, the counts, and the group's first bill by stored order.
  const Selection w = dailyWhere(db, s, QStringLiteral("o."));
  const QString possch = db.qualified(QStringLiteral("ST"), QStringLiteral("possch"));
  // Counts are multiplied by what storedCount gives for one at amount's decimals, since their
  // columns are declared with amount's width and decimals.
  const QString one = QString::number(storedCount(1, amount->decimals));
  const QStringList extra{
      QStringLiteral("COALESCE((SELECT p.%1 FROM %2 p WHERE p.%3 = g.k ORDER BY p.\"_rowid\"%4), '')")
          .arg(q(QStringLiteral("schname")), possch, q(QStringLiteral("schno")), db.limit(1)),
      QStringLiteral("g.n * ") + one, QStringLiteral("0"),
      cashKept(QStringLiteral("g.") + q(QStringLiteral("cashpay")),
               QStringLiteral("g.") + q(QStringLiteral("retcash"))),
      QStringLiteral("g.recps * ") + one};
  // An invoice issued is a bill that holds its number (the earlier pages of a long ticket are voided).
  const QStringList counts{QStringLiteral("SUM(CASE WHEN TRIM(COALESCE(o.%1, '')) <> '' THEN 1 ELSE 0 END) AS recps")
                               .arg(q(QStringLiteral("recpno")))};
  const QString sql =
      groupedSelect(db, QStringLiteral("outp"), outp, QStringLiteral("schno"), kShiftSums, w, extra, true, counts);
  // The binds belong to the placeholders inside sql, so both have to come from the same w.
  fillOutput(out, t, sql, w.binds());
  explainEmpty(db, out, s);
  return out;
}

}  // namespace sp::reports
