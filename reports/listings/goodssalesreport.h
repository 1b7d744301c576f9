#pragma once
#include <QDate>
#include "reports/listings/salesdetails.h"

#include "forms/framework/controls/rangepicker.h"
#include "forms/framework/inputs/inputs.h"
#include "frame/data/workspace.h"
#include "reports/framework/reportscreen.h"

namespace sp::reports {

// One row per sales line whose bill is on file: saleprice, tradeqty, every column of the
// bill, schname, goodno and goodname of the goods master (empty when the goods is not on
// file), salesname; in the chosen order.
class GoodsSalesReport {
 public:
  static constexpr char kName[] = "pgoodsales";  // its form id
  static constexpr char kLayout[] = "rpgoodsales";
  static ReportOutput run(frame::Workspace& ws, const GoodsSalesSelection& s);
};

}  // namespace sp::reports
