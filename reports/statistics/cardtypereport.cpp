#include "reports/statistics/cardtypereport.h"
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

ReportOutput CardTypeReport::run(frame::Workspace& ws, const CardSelection& s) {
  ReportOutput out;
  out.layout = QLatin1String(kLayout);
  out.variables.set(QStringLiteral("dBdate"), s.from);
  out.variables.set(QStringLiteral("dEdate"), s.to);
  Database& db = ws.db();
  const QList<db::FieldDef> outp = tableFields(db, QStringLiteral("outp"));
  QList<db::FieldDef> fields = outp;
  fields << db::C(QStringLiteral("cdname"), 10) << db::N(QStringLiteral("a"), 8, 0);
  PreparedTable t(db);
  if (!createOutput(out, t, fields)) return out;
  Selection w(db);
  w.dateRange(QStringLiteral("o.") + q(QStringLiteral("tradedate")), s.from, s.to, s.period);
  // A bill paid by card is one with a card number, whatever its card amount. SQLite's text order
  // passes over trailing blanks: a number of blanks alone is no number there without a TRIM.
  const QString where =
      w.where() + (w.where().isEmpty() ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ")) +
      (db.isSqlite() ? QStringLiteral("o.%1 <> ''") : QStringLiteral("TRIM(COALESCE(o.%1, '')) <> ''"))
          .arg(q(QStringLiteral("crdno")));
  QStringList cols;
  for (const db::FieldDef& f : outp)
    cols << (f.name == QLatin1String("crdpay") ? QStringLiteral("g.%1") : QStringLiteral("r.%1")).arg(q(f.name));
  QStringList names;
  for (int type = 1; type <= 5; ++type)
    names << QStringLiteral("WHEN %1 THEN %2").arg(type).arg(literal(kCardNames[type - 1]));
  cols << QStringLiteral("CASE g.k %1 ELSE '' END").arg(names.join(QLatin1Char(' '))) << QStringLiteral("g.n");
  // One group per card type; the other columns from the type's first bill in stored order.
  const QString table = db.qualified(QStringLiteral("ST"), QStringLiteral("outp"));
  const QString sql = QStringLiteral(
                          "SELECT %1 FROM (SELECT o.%2 AS k, MIN(o.\"_rowid\") AS f, COUNT(*) AS n, SUM(o.%3) AS %3 "
                          "FROM %4 o%5 GROUP BY o.%2) g JOIN %4 r ON r.\"_rowid\" = g.f ORDER BY g.k")
                          .arg(cols.join(QStringLiteral(", ")), q(QStringLiteral("cardtype")),
                               q(QStringLiteral("crdpay")), table, where);
  fillOutput(out, t, sql, w.binds());
  return out;
}

}  // namespace sp::reports
