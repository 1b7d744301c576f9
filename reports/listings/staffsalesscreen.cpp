/*
 * Lets the user choose a period, a range of employees and a range of shifts, and passes them to
 * StaffSalesReport through prepare(). The controls come from buildSelection, which has to run
 * before selection().
 */
#include "reports/listings/staffsalesscreen.h"
#include "reports/listings/salesdetails.h"

#include "frame/menus/screens.h"
#include "platform/report/value.h"
#include "reports/listings/staffsalesreport.h"

namespace sp::reports {

using namespace sp::forms;
using db::Database;

using namespace salesdetails;

ReportOutput StaffSalesScreen::prepare() { return StaffSalesReport::run(ws(), selection()); }

StaffSalesScreen::StaffSalesScreen(QWidget* parent)
    : ReportScreen({QLatin1String(kName), QStringLiteral("營業人員銷售表"), AmountDecimals::Amtdec, kMessage}, parent) {
}

void StaffSalesScreen::buildSelection() {
  period_ = dateRange(QStringLiteral("Pchoice_x1"), QStringLiteral("營業期間"));
  fillFromTable(period_, QStringLiteral("tradedate"), QStringLiteral("outp"));
  addRow({cell(period_)});
  staff_ = codeRange(QStringLiteral("Pchoice_w1"), QStringLiteral("營業人員"), salesLookup());
  addRow({cell(staff_)});
  shifts_ = codeRange(QStringLiteral("Pchoice_w2"), QStringLiteral("班別代號"), shiftLookup());
  addRow({cell(shifts_)});
}

StaffSalesSelection StaffSalesScreen::selection() const {
  // Filled by position in the order of StaffSalesSelection, where the shifts stand before the
  // staff although the form shows the staff first. The four codes are of one type, so the compiler
  // would not notice a swapped pair.
  return {period_->beginValue().toDate(),
          period_->endValue().toDate(),
          shifts_->beginValue(),
          shifts_->endValue(),
          staff_->beginValue(),
          staff_->endValue(),
          openEnds(period_),
          openEnds(shifts_),
          openEnds(staff_)};
}

}  // namespace sp::reports
