/*
 * Lets the user choose a date range and reports the card bills within it per card type.
 * buildSelection() creates the range picker and keeps it in period_; selection() reads that picker
 * afresh at each call, and prepare() hands the result to CardTypeReport::run().
 */
#include "reports/statistics/cardtypescreen.h"
#include "reports/statistics/cardweek.h"

#include <algorithm>

#include "frame/menus/screens.h"
#include "frame/procedures/format.h"
#include "frame/settings/globals.h"
#include "frame/settings/settingscatalog.h"
#include "platform/report/value.h"
#include "reports/framework/reportamount.h"
#include "reports/statistics/cardtypereport.h"

namespace sp::reports {

using namespace sp::forms;
using db::Database;

using namespace cardweek;

// ---- screens

CardTypeScreen::CardTypeScreen(QWidget* parent)
    : ReportScreen({QLatin1String(kName), QStringLiteral("信用卡別刷卡統計表"), AmountDecimals::Amtdec,
                    QStringLiteral("S此期間內沒有資料")},
                   parent) {}

// selection() depends on this having run, since period_ is null before.
void CardTypeScreen::buildSelection() {
  period_ = dateRange(QStringLiteral("Pchoice_x1"), QStringLiteral("查詢日期"));
  fillFromTable(period_, QStringLiteral("tradedate"), QStringLiteral("outp"));
  addRow({cell(period_)});
}

ReportOutput CardTypeScreen::prepare() { return CardTypeReport::run(ws(), selection()); }

// Filled by position: from, to, period.
CardSelection CardTypeScreen::selection() const {
  return {period_->beginValue().toDate(), period_->endValue().toDate(), openEnds(period_)};
}

}  // namespace sp::reports
