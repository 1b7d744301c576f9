/*
 * Totals the outp bills by day for a period and a shift range, and supplies the screen that asks
 * for both. The screen's selection() packs the pickers' values into a MonthSelection, which run()
 * turns into report variables, a grouped query and a filled output table. buildSelection() must
 * have created the pickers before selection() reads them.
 */
#include "reports/monthlyreports.h"

#include "frame/menus/screens.h"
#include "platform/report/value.h"

namespace sp::reports {

using namespace sp::forms;

ReportOutput Pmonthsales::run(frame::Workspace& ws, const MonthSelection& s) {
  ReportOutput out;
  out.layout = QLatin1String(kLayout);
  // Set before any database work, so an early return still carries the chosen ranges.
  out.variables.set(QStringLiteral("dBdate"), s.from);
  out.variables.set(QStringLiteral("dEdate"), s.to);
  out.variables.set(QStringLiteral("cBschno"), s.fromShift);
  out.variables.set(QStringLiteral("cEschno"), s.toShift);
  db::Database& db = ws.db();
  const QList<db::FieldDef> outp = tableFields(db, QStringLiteral("outp"));
  PreparedTable t(db);
  if (!createOutput(out, t, outp)) return out;
  Selection w(db);
  // The conditions name their columns through the alias o, which the grouped select has to give
  // outp.
  w.dateRange(QStringLiteral("o.") + db::Database::quote(QStringLiteral("tradedate")), s.from, s.to, s.period);
  w.codeRange(QStringLiteral("o.") + db::Database::quote(QStringLiteral("schno")), s.fromShift, s.toShift, s.shifts);
  // Stored dates (yyyy-MM-dd) sort as dates.
  const QString sql =
      groupedSelect(db, QStringLiteral("outp"), outp, QStringLiteral("tradedate"), kDaySums, w, {}, false);
  fillOutput(out, t, sql, w.binds());
  // A second selection with the dates alone: explainOutsideShifts gets the period without the
  // shift condition that w carries.
  Selection period(db);
  period.dateRange(QStringLiteral("o.") + db::Database::quote(QStringLiteral("tradedate")), s.from, s.to, s.period);
  explainOutsideShifts(db, out, s.shifts, period);
  return out;
}

MonthSalesScreen::MonthSalesScreen(QWidget* parent)
    : ReportScreen({QLatin1String(kName), QStringLiteral("每月銷售月報表"), AmountDecimals::Amtdec,
                    QStringLiteral("S此期間內沒有資料")},
                   parent) {}

void MonthSalesScreen::buildSelection() {
  shifts_ = codeRange(QStringLiteral("Pchoice_w1"), QStringLiteral("班別代號"), shiftLookup());
  addRow({cell(shifts_)});

  period_ = dateRange(QStringLiteral("Pchoice_x1"), QStringLiteral("營業期間"));
  fillFromTable(period_, QStringLiteral("tradedate"), QStringLiteral("outp"));
  addRow({cell(period_)});
}

MonthSelection MonthSalesScreen::selection() const {
  MonthSelection s;
  s.from = period_->beginValue().toDate();
  s.to = period_->endValue().toDate();
  s.fromShift = shifts_->beginValue();
  s.toShift = shifts_->endValue();
  // The open ends travel beside the values, and both go into the range conditions.
  s.period = openEnds(period_);
  s.shifts = openEnds(shifts_);
  return s;
}

void registerMonthlyReports() { registerReportScreen<MonthSalesScreen>(QLatin1String(MonthSalesScreen::kName)); }

}  // namespace sp::reports
