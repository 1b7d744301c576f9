/*
 * Base for screens that select goods lines by goods, period and employee. A derived screen calls
 * buildSelection() first and then adds its own rows below. The range pointers start null, so
 * lineSelection() and the accessors are for use after the controls have been built.
 */
#pragma once
#include <QDate>
#include "reports/statistics/goodsrankings.h"

#include "forms/framework/controls/rangepicker.h"
#include "forms/framework/inputs/inputs.h"
#include "frame/data/workspace.h"
#include "reports/framework/reportscreen.h"

namespace sp::reports {

// The selection both share: goods, period and employee ranges.
class GoodsLinesScreen : public ReportScreen {
  Q_OBJECT
 public:
  GoodsLinesScreen(ReportScreenInfo info, QString salesCaption, QWidget* parent = nullptr);
  forms::CodeRangePicker* goodsRange() const { return goods_; }
  forms::RangePicker* period() const { return period_; }
  forms::CodeRangePicker* salesRange() const { return sales_; }
  GoodsLineSelection lineSelection() const;

 protected:
  void buildSelection() override;

 private:
  QString salesCaption_;  // the employee range's caption, without " 從"
  forms::CodeRangePicker* goods_ = nullptr;
  forms::RangePicker* period_ = nullptr;
  forms::CodeRangePicker* sales_ = nullptr;
};

}  // namespace sp::reports
