/*
 * Collects what the user picks for the customer receipts report and hands it on as a
 * PeriodReceiptSelection. buildSelection creates the controls that fillDefaults and selection
 * dereference, so it has to run before either of them.
 */
#include "reports/customers/periodreceiptsscreen.h"
#include "reports/customers/periodreceipts.h"

#include "frame/menus/screens.h"
#include "platform/text/big5.h"

namespace sp::reports {

using namespace sp::forms;
using db::Database;

using namespace periodreceipts;

PeriodReceiptsScreen::PeriodReceiptsScreen(QWidget* parent)
    : ReportScreen({QLatin1String(kName), QStringLiteral("客戶期間收款明細表"), AmountDecimals::ByMode,
                    QStringLiteral("S無資料")},
                   parent) {}

void PeriodReceiptsScreen::buildSelection() {
  period_ = dateRange(QStringLiteral("Pchoice_x1"), QStringLiteral("查詢期間"));
  // The period is tied to the datadate column of cashin, the same table whose receipts the report
  // lists.
  fillFromTable(period_, QStringLiteral("datadate"), QStringLiteral("cashin"));
  addRow({cell(period_)});

  // seekctm over ctm by ctmno
  customers_ = codeRange(QStringLiteral("Pchoice_w1"), QStringLiteral("客戶代號"), KeyLookup::customer());
  customerSearchOnRightClick(customers_, this);
  addRow({cell(customers_)});

  separate_ = new CheckBox(QStringLiteral("分張列印"), {}, this);
  separate_->setObjectName(QStringLiteral("Check1"));
  separate_->setAccessibleName(QStringLiteral("分張列印"));
  addRow({cell(separate_)});
}

void PeriodReceiptsScreen::fillDefaults() { separate_->setChecked(false); }

PeriodReceiptSelection PeriodReceiptsScreen::selection() const {
  // Values that are no dates become invalid QDates here. The open ends travel beside the values,
  // since a bound alone does not tell typed input from the screen's own filling.
  PeriodReceiptSelection s;
  s.from = period_->beginValue().toDate();
  s.to = period_->endValue().toDate();
  s.fromCtm = customers_->beginValue();
  s.toCtm = customers_->endValue();
  s.separate = separate_->isChecked();
  s.period = openEnds(period_);
  s.customers = openEnds(customers_);
  return s;
}

}  // namespace sp::reports
