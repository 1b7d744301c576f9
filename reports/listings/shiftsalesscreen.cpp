/*
 * Lets the user choose a period and a range of shifts and passes them to ShiftSalesReport.
 * buildSelection must have made both controls before selection() reads them, and prepare() joins
 * the two halves.
 */
#include "reports/listings/shiftsalesscreen.h"
#include "reports/listings/salesdetails.h"

#include "frame/menus/screens.h"
#include "platform/report/value.h"
#include "reports/listings/shiftsalesreport.h"

namespace sp::reports {

using namespace sp::forms;
using db::Database;

using namespace salesdetails;

// ---- screens

ReportOutput ShiftSalesScreen::prepare() { return ShiftSalesReport::run(ws(), selection()); }

ShiftSalesScreen::ShiftSalesScreen(QWidget* parent)
    : ReportScreen(
          {QLatin1String(kName), QStringLiteral("班別銷售明細表"), AmountDecimals::Amtdec, kMessage, false, true},
          parent) {}

void ShiftSalesScreen::buildSelection() {
  period_ = dateRange(QStringLiteral("Pchoice_x1"), QStringLiteral("營業期間"));
  fillFromTable(period_, QStringLiteral("tradedate"), QStringLiteral("outp"));
  addRow({cell(period_)});
  shifts_ = codeRange(QStringLiteral("Pchoice_w1"), QStringLiteral("班別代號"), shiftLookup());
  addRow({cell(shifts_)});
}

ShiftSalesSelection ShiftSalesScreen::selection() const {
  // The values fill the struct by position: dates, shift codes, then the open ends of each.
  // Members of the same type can be swapped without a compile error, so keep to the order of
  // ShiftSalesSelection.
  return {period_->beginValue().toDate(),
          period_->endValue().toDate(),
          shifts_->beginValue(),
          shifts_->endValue(),
          openEnds(period_),
          openEnds(shifts_)};
}

}  // namespace sp::reports
