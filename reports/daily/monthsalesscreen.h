/*
 * Declares the screen of the monthly sales report, which runs MonthSalesReport on the current
 * selection when prepare is called.
 */
#pragma once
#include <QDate>
#include "reports/daily/monthlyreports.h"

#include "forms/framework/controls/rangepicker.h"
#include "frame/data/workspace.h"
#include "reports/daily/monthsalesreport.h"
#include "reports/framework/reportscreen.h"

namespace sp::reports {

class MonthSalesScreen : public ReportScreen {
  Q_OBJECT
 public:
  // Same text as MonthSalesReport::kName; keep the two equal.
  static constexpr char kName[] = "pmonthsales";
  explicit MonthSalesScreen(QWidget* parent = nullptr);
  forms::CodeRangePicker* shiftRange() const { return shifts_; }
  forms::RangePicker* period() const { return period_; }
  MonthSelection selection() const;
  ReportOutput prepare() override { return MonthSalesReport::run(ws(), selection()); }

 protected:
  void buildSelection() override;

 private:
  // Both pickers are null until buildSelection has run.
  forms::CodeRangePicker* shifts_ = nullptr;
  forms::RangePicker* period_ = nullptr;
};

}  // namespace sp::reports
