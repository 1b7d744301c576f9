/*
 * Builds the shift and period pickers of the monthly sales report and reads them back as a
 * MonthSelection; selection relies on buildSelection having created both.
 */
#include "reports/daily/monthsalesscreen.h"
#include "reports/daily/monthlyreports.h"

#include "frame/menus/screens.h"
#include "platform/report/value.h"

namespace sp::reports {

using namespace sp::forms;

MonthSalesScreen::MonthSalesScreen(QWidget* parent)
    : ReportScreen({QLatin1String(kName), QStringLiteral("每月銷售月報表"), AmountDecimals::Amtdec,
                    QStringLiteral("S此期間內沒有資料")},
                   parent) {}

void MonthSalesScreen::buildSelection() {
  shifts_ = codeRange(QStringLiteral("Pchoice_w1"), QStringLiteral("班別代號"), shiftLookup());
  addRow({cell(shifts_)});

  period_ = dateRange(QStringLiteral("Pchoice_x1"), QStringLiteral("營業期間"));
  // The period is tied to tradedate of outp, the column the report filters and groups by.
  fillFromTable(period_, QStringLiteral("tradedate"), QStringLiteral("outp"));
  addRow({cell(period_)});
}

MonthSelection MonthSalesScreen::selection() const {
  MonthSelection s;
  s.from = period_->beginValue().toDate();
  s.to = period_->endValue().toDate();
  s.fromShift = shifts_->beginValue();
  s.toShift = shifts_->endValue();
  // Passed on separately, because the bounds do not show whether an end was typed or filled in.
  s.period = openEnds(period_);
  s.shifts = openEnds(shifts_);
  return s;
}

}  // namespace sp::reports
