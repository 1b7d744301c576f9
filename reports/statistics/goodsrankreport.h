#pragma once
#include <QDate>
#include "reports/statistics/goodsrankings.h"

#include "forms/framework/controls/rangepicker.h"
#include "forms/framework/inputs/inputs.h"
#include "frame/data/workspace.h"
#include "reports/framework/reportscreen.h"

namespace sp::reports {

// One row per goods code: the columns of one line of the goods (the group's first), saleprice
// the net amount, tradeqty the net quantity, line_no the rank, the taxmark and salesno of that
// line's bill; related to goods by goodno. A chart kind gives the chart table instead.
class GoodsRankReport {
 public:
  static constexpr char kName[] = "pogtot";  // its form id
  static constexpr char kLayout[] = "rpogtot";
  static constexpr char kChartLayout[] = "rpogtoto";
  static ReportOutput run(frame::Workspace& ws, const GoodsRankSelection& s);
  // The SELECT that fills the prepared table, with its bound values (for timing it alone).
  static QString statement(db::Database& db, const GoodsRankSelection& s, QVariantList* binds);
};

}  // namespace sp::reports
