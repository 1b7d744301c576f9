/*
 * Declares a report screen that holds code ranges for shift, cashier and goods, a period and an
 * order choice, and hands out the controls through accessors. The three overrides are reached
 * through ReportScreen, with selection() as the typed form of what the user chose.
 */
#pragma once
#include <QDate>
#include "reports/listings/salesdetails.h"

#include "forms/framework/controls/rangepicker.h"
#include "forms/framework/inputs/inputs.h"
#include "frame/data/workspace.h"
#include "reports/framework/reportscreen.h"

namespace sp::reports {

class GoodsSalesScreen : public ReportScreen {
  Q_OBJECT
 public:
  static constexpr char kName[] = "pgoodsales";
  explicit GoodsSalesScreen(QWidget* parent = nullptr);
  forms::CodeRangePicker* shiftRange() const { return shifts_; }
  forms::CodeRangePicker* cashierRange() const { return staff_; }
  forms::CodeRangePicker* goodsRange() const { return goods_; }
  forms::OptionGroup* order() const { return order_; }
  forms::RangePicker* period() const { return period_; }
  GoodsSalesSelection selection() const;
  ReportOutput prepare() override;

 protected:
  void buildSelection() override;
  void fillDefaults() override;

 private:
  // These stay null until set, and the accessors return them unchecked.
  forms::CodeRangePicker* shifts_ = nullptr;
  forms::CodeRangePicker* staff_ = nullptr;
  forms::CodeRangePicker* goods_ = nullptr;
  forms::OptionGroup* order_ = nullptr;
  forms::RangePicker* period_ = nullptr;
};

}  // namespace sp::reports
