/*
 * Connects the ranking form to its report: prepare() passes the inherited selection() and the
 * workspace to EmployeeRankingReport::run().
 */
#pragma once
#include <QDate>
#include "reports/statistics/rankings.h"

#include "forms/framework/controls/rangepicker.h"
#include "forms/framework/inputs/inputs.h"
#include "frame/data/workspace.h"
#include "reports/framework/reportscreen.h"
#include "reports/statistics/employeerankingreport.h"
#include "reports/statistics/rankingscreen.h"

namespace sp::reports {

class EmployeeRankingScreen : public RankingScreen {
  Q_OBJECT
 public:
  // Same text as EmployeeRankingReport::kName; the constructor hands this one to the base.
  static constexpr char kName[] = "psaltot";
  explicit EmployeeRankingScreen(QWidget* parent = nullptr);
  ReportOutput prepare() override { return EmployeeRankingReport::run(ws(), selection()); }
};

}  // namespace sp::reports
