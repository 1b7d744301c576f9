#pragma once
#include <QDate>
#include "reports/statistics/goodsrankings.h"

#include "forms/framework/controls/rangepicker.h"
#include "forms/framework/inputs/inputs.h"
#include "frame/data/workspace.h"
#include "reports/framework/reportscreen.h"

namespace sp::reports {

// One row per goods category (gkindno: the kindno of the line's goods, blank when the goods
// are not on file), saleprice and tradeqty summed; by category.
class GoodsKindReport {
 public:
  static constexpr char kName[] = "pgktot";  // its form id
  static constexpr char kLayout[] = "rpgktot";
  static ReportOutput run(frame::Workspace& ws, const GoodsLineSelection& s);
};

}  // namespace sp::reports
