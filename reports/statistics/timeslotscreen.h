/*
 * Declares the selection screen of the time slot report, which passes the user's choices straight
 * to TimeSlotReport::run().
 */
#pragma once
#include <QDate>
#include "reports/statistics/timeslots.h"

#include "forms/framework/controls/rangepicker.h"
#include "forms/framework/inputs/inputs.h"
#include "frame/data/workspace.h"
#include "reports/framework/reportscreen.h"
#include "reports/statistics/timeslotreport.h"

namespace sp::reports {

class TimeSlotScreen : public ReportScreen {
  Q_OBJECT
 public:
  static constexpr char kName[] = "pterp";
  explicit TimeSlotScreen(QWidget* parent = nullptr);
  forms::OptionGroup* modeGroup() const { return mode_; }
  forms::OptionGroup* orderGroup() const { return order_; }
  forms::CodeRangePicker* goodsRange() const { return goods_; }
  forms::RangePicker* period() const { return period_; }
  TimeSlotSelection selection() const;
  // The controls are read afresh at each call, so a changed choice takes effect on the next run.
  ReportOutput prepare() override { return TimeSlotReport::run(ws(), selection()); }

 protected:
  void buildSelection() override;
  void fillDefaults() override;

 private:
  // Null until buildSelection() has run; until then the accessors return null and selection() must
  // not be called.
  forms::OptionGroup* mode_ = nullptr;
  forms::OptionGroup* order_ = nullptr;
  forms::CodeRangePicker* goods_ = nullptr;
  forms::RangePicker* period_ = nullptr;
};

}  // namespace sp::reports
