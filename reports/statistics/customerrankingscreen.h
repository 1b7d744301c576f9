/*
 * Connects the ranking form to its report: prepare() passes the inherited selection() and the
 * workspace to CustomerRankingReport::run().
 */
#pragma once
#include <QDate>
#include "reports/statistics/rankings.h"

#include "forms/framework/controls/rangepicker.h"
#include "forms/framework/inputs/inputs.h"
#include "frame/data/workspace.h"
#include "reports/framework/reportscreen.h"
#include "reports/statistics/customerrankingreport.h"
#include "reports/statistics/rankingscreen.h"

namespace sp::reports {

class CustomerRankingScreen : public RankingScreen {
  Q_OBJECT
 public:
  // Same text as CustomerRankingReport::kName; the constructor hands this one to the base.
  static constexpr char kName[] = "pctmtot";
  explicit CustomerRankingScreen(QWidget* parent = nullptr);
  ReportOutput prepare() override { return CustomerRankingReport::run(ws(), selection()); }
};

}  // namespace sp::reports
