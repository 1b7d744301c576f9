/*
 * Asks for the slot mode, the sort order, a goods range and a period, and turns the answers into
 * the TimeSlotSelection that the report runs on. buildSelection() creates the controls,
 * fillDefaults() sets their starting values and selection() reads them back, so the controls must
 * exist before either of the other two is called.
 */
#include "reports/statistics/timeslotscreen.h"
#include "reports/statistics/timeslots.h"

#include "frame/menus/screens.h"
#include "frame/settings/globals.h"
#include "frame/settings/settingscatalog.h"
#include "platform/report/value.h"
#include "reports/framework/reportamount.h"

namespace sp::reports {

using namespace sp::forms;
using db::Database;

using namespace timeslots;

// ---- screen

TimeSlotScreen::TimeSlotScreen(QWidget* parent)
    : ReportScreen({QLatin1String(kName), QStringLiteral("貨品時段別統計報表"), AmountDecimals::Amtdec,
                    QStringLiteral("S查無資料"), true},
                   parent) {}

void TimeSlotScreen::buildSelection() {
  // The captions follow the order of the Mode values, Meals = 1 and Hours = 2, which setValue()
  // and value() work with.
  mode_ = new OptionGroup({QStringLiteral("五段式"), QStringLiteral("24段式")}, {}, this);
  mode_->setObjectName(QStringLiteral("Opkey1"));
  mode_->setTitle(QStringLiteral("統計方式"));
  mode_->setAccessibleName(QStringLiteral("統計方式"));
  addRow({cell(mode_)});

  // Same rule for Order: by slot is 1, by goods is 2.
  order_ = new OptionGroup({QStringLiteral("依時段"), QStringLiteral("依貨號")}, {}, this);
  order_->setObjectName(QStringLiteral("Opkey2"));
  order_->setTitle(QStringLiteral("排序方式"));
  order_->setAccessibleName(QStringLiteral("排序方式"));
  addRow({cell(order_)});

  goods_ = codeRange(QStringLiteral("Pchoice_w1"), QStringLiteral("貨品代號"), goodsLookup(), 22);
  addRow({cell(goods_)});

  period_ = dateRange(QStringLiteral("Pchoice_x1"), QStringLiteral("銷貨期間"));
  addRow({cell(period_)});
}

void TimeSlotScreen::fillDefaults() {
  mode_->setValue(TimeSlotSelection::Meals);
  order_->setValue(TimeSlotSelection::BySlot);
  // Today only, not every day on file.
  const db::TableDef* outp = db::Registry::instance().table(QStringLiteral("outp"));
  // Without outp in the registry the boxes keep their own type, but still get today's date.
  const db::FieldDef* date = outp ? outp->field(QStringLiteral("tradedate")) : nullptr;
  for (RangeBox* b : {period_->beginBox(), period_->endBox()}) {
    if (date) b->setType(*date);
    b->setRangeValue(frame::globals().xtoday);
  }
}

TimeSlotSelection TimeSlotScreen::selection() const {
  TimeSlotSelection s;
  // Only the value of the second option selects it; whatever else the group returns counts as the
  // first.
  s.mode = mode_->value() == TimeSlotSelection::Hours ? TimeSlotSelection::Hours : TimeSlotSelection::Meals;
  s.order = order_->value() == TimeSlotSelection::ByGoods ? TimeSlotSelection::ByGoods : TimeSlotSelection::BySlot;
  s.fromGoods = goods_->beginValue();
  s.toGoods = goods_->endValue();
  // A value that is no date gives an invalid QDate, which at the start of the period means from
  // the first day on file.
  s.from = period_->beginValue().toDate();
  s.to = period_->endValue().toDate();
  s.goods = openEnds(goods_);
  s.period = openEnds(period_);
  return s;
}

}  // namespace sp::reports
