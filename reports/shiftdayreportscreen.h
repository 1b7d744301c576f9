/*
 * Runs the shift-day report from the daily report form: prepare() passes the workspace and
 * whatever the inherited selection() returns at that moment to ShiftDayReport::run(), and the
 * class adds no state of its own.
 */
#pragma once
#include <QDate>
#include "reports/dailyreports.h"

#include "forms/framework/inputs.h"
#include "forms/framework/rangepicker.h"
#include "frame/data/workspace.h"
#include "reports/dailyreportscreen.h"
#include "reports/reportscreen.h"
#include "reports/shiftdayreport.h"

namespace sp::reports {

class ShiftDayReportScreen : public DailyReportScreen {
  Q_OBJECT
 public:
  static constexpr char kName[] = "pdateclass";
  explicit ShiftDayReportScreen(QWidget* parent = nullptr);
  ReportOutput prepare() override { return ShiftDayReport::run(ws(), selection()); }
};

}  // namespace sp::reports
