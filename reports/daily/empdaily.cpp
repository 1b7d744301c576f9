/*
 * Supplies the small SQL helpers of the employee daily report and registers its screen.
 */
#include "reports/daily/empdaily.h"

#include "frame/menus/screens.h"
#include "frame/procedures/format.h"
#include "frame/settings/globals.h"
#include "frame/settings/settingscatalog.h"
#include "platform/text/big5.h"
#include "reports/daily/empdailyscreen.h"

namespace sp::reports {

using namespace sp::forms;
using db::Database;

using namespace empdaily;

namespace empdaily {

QString q(const QString& name) { return Database::quote(name); }

// An invalid date gives an empty text that is not null, since a NULL operand would make an SQL
// comparison neither true nor false.
QString isoOrEmpty(const QDate& d) { return d.isValid() ? d.toString(Qt::ISODate) : QString(QLatin1String("")); }

QString timeCompare(const Database& db, const QString& column, const char* op) {
  // Either form contains exactly one placeholder, so the caller must bind one time per call, in
  // order.
  return db.isSqlite()
             ? QStringLiteral("%1 COLLATE BIG5 %2 ?").arg(column, QLatin1String(op))
             : QStringLiteral("public.sp_big5(%1) %2 public.sp_big5(CAST(? AS TEXT))").arg(column, QLatin1String(op));
}

}  // namespace empdaily

void registerEmpDailyReports() { registerReportScreen<EmpDailyScreen>(QLatin1String(EmpDailyScreen::kName)); }

}  // namespace sp::reports
