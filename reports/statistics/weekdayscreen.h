/*
 * Declares the screen that collects the goods range and period for the weekday report.
 */
#pragma once
#include <QDate>
#include "reports/statistics/cardweek.h"

#include "forms/framework/controls/rangepicker.h"
#include "frame/data/workspace.h"
#include "reports/framework/reportscreen.h"

namespace sp::reports {

class WeekdayScreen : public ReportScreen {
  Q_OBJECT
 public:
  static constexpr char kName[] = "pweek";
  explicit WeekdayScreen(QWidget* parent = nullptr);
  forms::CodeRangePicker* goodsRange() const { return goods_; }
  forms::RangePicker* period() const { return period_; }
  WeekSelection selection() const;
  // Defined in the source file, so this header does not need the report class.
  ReportOutput prepare() override;

 protected:
  void buildSelection() override;
  void fillDefaults() override;

 private:
  // Both stay null until buildSelection() creates them.
  forms::CodeRangePicker* goods_ = nullptr;
  forms::RangePicker* period_ = nullptr;
};

}  // namespace sp::reports
