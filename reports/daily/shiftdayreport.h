#pragma once
#include <QDate>
#include "reports/daily/dailyreports.h"

#include "forms/framework/controls/rangepicker.h"
#include "forms/framework/inputs/inputs.h"
#include "frame/data/workspace.h"
#include "reports/framework/reportscreen.h"

namespace sp::reports {

// Both reports read the ordering screen's bills only (tkname "前台收銀"), and add `cashkept`, the
// cash handed over less the change: what the drawer holds.
//
// One row per shift with bills on the day: every column of the shift's first bill, its name
// (empty when the shift is not on file), the sums, A the number of bills (the shift's guests),
// B 0, cashkept and recpcount, the invoices issued (bills holding an invoice number); by shift code.
class ShiftDayReport {
 public:
  static constexpr char kName[] = "pdateclass";  // its form id
  static constexpr char kLayout[] = "rpdateclass";
  static ReportOutput run(frame::Workspace& ws, const DailySelection& s);
};

}  // namespace sp::reports
