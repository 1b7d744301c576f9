#pragma once
#include <QDate>
#include "reports/listings/salesdetails.h"

#include "forms/framework/controls/rangepicker.h"
#include "forms/framework/inputs/inputs.h"
#include "frame/data/workspace.h"
#include "reports/framework/reportscreen.h"

namespace sp::reports {

// One row per bill with a card amount (crdpay not 0) of the chosen kind: every column of outp
// and cdname; by date.
class CardSalesReport {
 public:
  static constexpr char kName[] = "pcard";  // its form id
  static constexpr char kLayout[] = "rpcard";
  static ReportOutput run(frame::Workspace& ws, const CardSalesSelection& s);
};

}  // namespace sp::reports
