/*
 * Asks for a goods range and a period and runs the weekday report on them. buildSelection()
 * creates the two range controls, which fillDefaults() and selection() then use without a check,
 * so it has to come first.
 */
#include "reports/statistics/weekdayscreen.h"
#include "reports/statistics/cardweek.h"

#include <algorithm>

#include "frame/menus/screens.h"
#include "frame/procedures/format.h"
#include "frame/settings/globals.h"
#include "frame/settings/settingscatalog.h"
#include "platform/report/value.h"
#include "reports/framework/reportamount.h"
#include "reports/statistics/weekdayreport.h"

namespace sp::reports {

using namespace sp::forms;
using db::Database;

using namespace cardweek;

WeekdayScreen::WeekdayScreen(QWidget* parent)
    : ReportScreen(
          {QLatin1String(kName), QStringLiteral("星期別營業比較分析表"), AmountDecimals::Amtdec, QString(), true},
          parent) {}

void WeekdayScreen::buildSelection() {
  goods_ = codeRange(QStringLiteral("Pchoice_w1"), QStringLiteral("貨品代號"), goodsLookup(), 20);
  addRow({cell(goods_)});

  period_ = dateRange(QStringLiteral("Pchoice_x1"), QStringLiteral("銷貨期間"));
  addRow({cell(period_)});
}

// Both ends start as today, so an untouched screen reports a single day; the goods range is left
// as it was built.
void WeekdayScreen::fillDefaults() {
  period_->beginBox()->setRangeValue(frame::globals().xtoday);
  period_->endBox()->setRangeValue(frame::globals().xtoday);
}

ReportOutput WeekdayScreen::prepare() { return WeekdayReport::run(ws(), selection()); }

// Copies the values as entered. An empty or unreadable date becomes an invalid QDate, and
// openEnds() passes on separately which ends of each range are open.
WeekSelection WeekdayScreen::selection() const {
  WeekSelection s;
  s.fromGood = goods_->beginValue();
  s.toGood = goods_->endValue();
  s.from = period_->beginValue().toDate();
  s.to = period_->endValue().toDate();
  s.goods = openEnds(goods_);
  s.period = openEnds(period_);
  return s;
}

}  // namespace sp::reports
