#pragma once
#include <QDate>
#include "reports/customers/periodreceipts.h"

#include "forms/framework/controls/rangepicker.h"
#include "forms/framework/inputs/inputs.h"
#include "frame/data/workspace.h"
#include "reports/framework/reportscreen.h"

namespace sp::reports {

// Every receipt of cashin in the selection with all its columns and the customer's ctmname
// (empty when the customer is not on file); the layouts may print the related customer and
// currency rows.
class PeriodReceiptsReport {
 public:
  static constexpr char kName[] = "pdayci";       // its form id
  static constexpr char kLayout[] = "rpdayci";    // 分張列印
  static constexpr char kLayout2[] = "rpdayci2";  // one list
  static ReportOutput run(frame::Workspace& ws, const PeriodReceiptSelection& s);
};

}  // namespace sp::reports
