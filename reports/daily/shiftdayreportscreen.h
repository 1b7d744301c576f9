/*
 * Joins the shared daily selection panel to the shift report: prepare() reads the controls afresh
 * on each call and hands the resulting selection, with the screen's workspace, to
 * ShiftDayReport::run.
 */
#pragma once
#include <QDate>
#include "reports/daily/dailyreports.h"

#include "forms/framework/controls/rangepicker.h"
#include "forms/framework/inputs/inputs.h"
#include "frame/data/workspace.h"
#include "reports/daily/dailyreportscreen.h"
#include "reports/daily/shiftdayreport.h"
#include "reports/framework/reportscreen.h"

namespace sp::reports {

class ShiftDayReportScreen : public DailyReportScreen {
  Q_OBJECT
 public:
  static constexpr char kName[] = "pdateclass";
  explicit ShiftDayReportScreen(QWidget* parent = nullptr);
  ReportOutput prepare() override { return ShiftDayReport::run(ws(), selection()); }
};

}  // namespace sp::reports
