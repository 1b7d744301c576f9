#pragma once
#include <QDate>
#include "reports/listings/salesdetails.h"

#include "forms/framework/controls/rangepicker.h"
#include "forms/framework/inputs/inputs.h"
#include "frame/data/workspace.h"
#include "reports/framework/reportscreen.h"

namespace sp::reports {

// One row per bill: every column of outp, salesname and schname; by date, bill number, shift.
class StaffSalesReport {
 public:
  static constexpr char kName[] = "psales";  // its form id
  static constexpr char kLayout[] = "rpsales";
  static ReportOutput run(frame::Workspace& ws, const StaffSalesSelection& s);
};

}  // namespace sp::reports
