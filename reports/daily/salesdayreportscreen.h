/*
 * Declares the daily sales screen, which takes its panel and selection from DailyReportScreen and
 * adds the report to run.
 */
#pragma once
#include <QDate>
#include "reports/daily/dailyreports.h"

#include "forms/framework/controls/rangepicker.h"
#include "forms/framework/inputs/inputs.h"
#include "frame/data/workspace.h"
#include "reports/daily/dailyreportscreen.h"
#include "reports/daily/salesdayreport.h"
#include "reports/framework/reportscreen.h"

namespace sp::reports {

class SalesDayReportScreen : public DailyReportScreen {
  Q_OBJECT
 public:
  // Repeats SalesDayReport::kName and serves as the key under which registerDailyReports registers
  // the screen.
  static constexpr char kName[] = "pdatesales";
  explicit SalesDayReportScreen(QWidget* parent = nullptr);
  ReportOutput prepare() override { return SalesDayReport::run(ws(), selection()); }
};

}  // namespace sp::reports
