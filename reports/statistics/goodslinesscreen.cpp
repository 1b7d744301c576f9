/*
 * Builds the three inputs of the goods sales forms (goods range, sale period, sales code range)
 * and reads them back as one selection. buildSelection() creates the controls and keeps them in
 * members; lineSelection() reads their current values, so it can be called only afterwards. A
 * derived form passes in its report info and the caption of the third input.
 */
#include "reports/statistics/goodslinesscreen.h"
#include "reports/statistics/goodsrankings.h"

#include <QGridLayout>
#include <QIntValidator>

#include "frame/menus/screens.h"
#include "frame/procedures/reportout.h"
#include "frame/settings/globals.h"
#include "frame/settings/settingscatalog.h"
#include "platform/report/chart.h"
#include "platform/report/value.h"
#include "reports/framework/reportamount.h"

namespace sp::reports {

using namespace sp::forms;
using db::Database;
namespace setting = frame::setting;

using namespace goodslines;

// ---- screens

GoodsLinesScreen::GoodsLinesScreen(ReportScreenInfo info, QString salesCaption, QWidget* parent)
    : ReportScreen(std::move(info), parent), salesCaption_(std::move(salesCaption)) {}

void GoodsLinesScreen::buildSelection() {
  goods_ = codeRange(QStringLiteral("Pchoice_w1"), QStringLiteral("貨品代號"), goodsLookup(), 22);
  searchOnRightClick(goods_, this, QStringLiteral("goodsfmt"),
                     QStringLiteral("按滑鼠二下可查詢貨品資料,按滑鼠右鍵可查詢貨品資料"));
  addRow({cell(goods_)});

  period_ = dateRange(QStringLiteral("Pchoice_x1"), QStringLiteral("銷售期間"));
  fillFromTable(period_, QStringLiteral("tradedate"), QStringLiteral("outp"));
  addRow({cell(period_)});

  // salesCaption_ is the text the derived class gave the constructor, kept because the rows are
  // built later.
  sales_ = codeRange(QStringLiteral("Pchoice_w2"), salesCaption_, salesLookup());
  addRow({cell(sales_)});
}

GoodsLineSelection GoodsLinesScreen::lineSelection() const {
  GoodsLineSelection s;
  s.fromGoods = goods_->beginValue();
  s.toGoods = goods_->endValue();
  s.from = period_->beginValue().toDate();
  s.to = period_->endValue().toDate();
  s.fromSales = sales_->beginValue();
  s.toSales = sales_->endValue();
  // Each range has its own open-end flags, kept apart from the values above.
  s.goods = openEnds(goods_);
  s.period = openEnds(period_);
  s.sales = openEnds(sales_);
  return s;
}

}  // namespace sp::reports
