#pragma once
#include <QDate>
#include "reports/listings/salesdetails.h"

#include "forms/framework/controls/rangepicker.h"
#include "forms/framework/inputs/inputs.h"
#include "frame/data/workspace.h"
#include "reports/framework/reportscreen.h"

namespace sp::reports {

// One row per date and shift code with bills: every column of the pair's first bill, the
// sums, then schname (empty when the shift is not on file); by date, then shift code.
class ShiftSalesReport {
 public:
  static constexpr char kName[] = "pclasssales";  // its form id
  static constexpr char kLayout[] = "rpclasssales";
  static ReportOutput run(frame::Workspace& ws, const ShiftSalesSelection& s);
};

}  // namespace sp::reports
