/*
 * Holds the conditions, variables and messages that the two daily reports have in common, and
 * registers their screens. Both the report query and the explanation of an empty result start from
 * billsOfDay, so they agree on what a bill of the day is; dailyWhere then adds the shift range.
 */
#include "reports/daily/dailyreports.h"

#include "frame/menus/screens.h"
#include "frame/procedures/format.h"
#include "frame/settings/globals.h"
#include "platform/report/value.h"
#include "reports/daily/salesdayreportscreen.h"
#include "reports/daily/shiftdayreportscreen.h"
#include "reports/framework/selection.h"
#include "schema/doc_totals.h"

namespace sp::reports {

using namespace sp::forms;
using db::Database;

using namespace daily;

namespace {

// The ordering screen's bills of the day: a back-office document of the same day is no guest
// and no money of the drawer.
Selection billsOfDay(Database& db, const DailySelection& s, const QString& prefix) {
  Selection w(db);
  w.equals(prefix + q(QStringLiteral("tradedate")), s.date.isValid() ? s.date.toString(Qt::ISODate) : QString());
  w.equals(prefix + q(QStringLiteral("tkname")), QString::fromUtf8(schema::kBillSource));
  return w;
}

}  // namespace

namespace daily {

QString q(const QString& name) { return Database::quote(name); }

Selection dailyWhere(Database& db, const DailySelection& s, const QString& prefix) {
  Selection w = billsOfDay(db, s, prefix);
  w.codeRange(prefix + q(QStringLiteral("schno")), s.fromShift, s.toShift, s.shifts);
  return w;
}

// Leaves the shift condition out on purpose: with it, bills of the day that lie outside the typed
// shifts could not be found.
void explainEmpty(Database& db, ReportOutput& out, const DailySelection& s) {
  explainOutsideShifts(db, out, s.shifts, billsOfDay(db, s, QStringLiteral("o.")));
}

// The expression comes back without parentheses. It fits as a whole select column, but a factor
// put in front of it would apply to the cash alone.
QString cashKept(const QString& cash, const QString& change) { return QStringLiteral("%1 - %2").arg(cash, change); }

void setDailyVariables(ReportOutput& out, const DailySelection& s) {
  out.variables.set(QStringLiteral("dDate"), s.date);
  out.variables.set(QStringLiteral("cBschno"), s.fromShift);
  out.variables.set(QStringLiteral("cEschno"), s.toShift);
}

}  // namespace daily

void registerDailyReports() {
  registerReportScreen<ShiftDayReportScreen>(QLatin1String(ShiftDayReportScreen::kName));
  registerReportScreen<SalesDayReportScreen>(QLatin1String(SalesDayReportScreen::kName));
}

}  // namespace sp::reports
