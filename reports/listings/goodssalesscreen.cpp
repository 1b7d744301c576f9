/*
 * Collects the shift, staff and goods ranges, the sort order and the period for the goods sales
 * listing. buildSelection creates the controls, fillDefaults sets the starting order, and
 * prepare() passes a fresh selection() to GoodsSalesReport::run.
 */
#include "reports/listings/goodssalesscreen.h"
#include "reports/listings/salesdetails.h"

#include "frame/menus/screens.h"
#include "platform/report/value.h"
#include "reports/listings/goodssalesreport.h"

namespace sp::reports {

using namespace sp::forms;
using db::Database;

using namespace salesdetails;

ReportOutput GoodsSalesScreen::prepare() { return GoodsSalesReport::run(ws(), selection()); }

GoodsSalesScreen::GoodsSalesScreen(QWidget* parent)
    : ReportScreen({QLatin1String(kName), QStringLiteral("期間貨品銷貨明細表"), AmountDecimals::Amtdec, kMessage},
                   parent) {}

void GoodsSalesScreen::buildSelection() {
  shifts_ = codeRange(QStringLiteral("Pchoice_w1"), QStringLiteral("班別代號"), shiftLookup());
  addRow({cell(shifts_)});
  staff_ = codeRange(QStringLiteral("Pchoice_w2"), QStringLiteral("收銀代號"), salesLookup());
  addRow({cell(staff_)});
  goods_ = codeRange(QStringLiteral("Pchoice_w3"), QStringLiteral("貨品代號"), goodsLookup(), 22);
  addRow({cell(goods_)});
  // The order of these captions is a contract with the report, which uses the option's number to
  // index its sort keys; moving a caption means moving its key too.
  order_ = optionGroup(
      this, QStringLiteral("Opkey1"),
      {QStringLiteral("依日期"), QStringLiteral("依收銀員"), QStringLiteral("依班別"), QStringLiteral("依貨品")});
  addRow({cell(order_, QStringLiteral("排序方式"))});
  period_ = dateRange(QStringLiteral("Pchoice_x1"), QStringLiteral("營業期間"));
  fillFromTable(period_, QStringLiteral("tradedate"), QStringLiteral("outp"));
  addRow({cell(period_)});
}

// Starts on date order, the same order the report falls back to for a number out of range.
void GoodsSalesScreen::fillDefaults() { order_->setValue(1); }

GoodsSalesSelection GoodsSalesScreen::selection() const {
  GoodsSalesSelection s;
  s.from = period_->beginValue().toDate();
  s.to = period_->endValue().toDate();
  s.fromShift = shifts_->beginValue();
  s.toShift = shifts_->endValue();
  s.fromStaff = staff_->beginValue();
  s.toStaff = staff_->endValue();
  s.fromGoods = goods_->beginValue();
  s.toGoods = goods_->endValue();
  s.order = order_->value();
  // Each range hands over its open ends beside its two values, because the report gives all three
  // to one filter. Crossing them would, for example, apply the shift range's open ends to the
  // staff codes.
  s.period = openEnds(period_);
  s.shifts = openEnds(shifts_);
  s.staff = openEnds(staff_);
  s.goods = openEnds(goods_);
  return s;
}

}  // namespace sp::reports
