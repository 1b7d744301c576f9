#pragma once
#include <QDate>
#include "reports/statistics/cardweek.h"

#include "forms/framework/controls/rangepicker.h"
#include "frame/data/workspace.h"
#include "reports/framework/reportscreen.h"

namespace sp::reports {

// One row per card type among the bills of the period that carry a card number, by card type:
// every column of the type's first bill, crdpay summed, cdname its name and a the bill count.
// Nothing is converted or rounded: crdpay is summed as stored.
class CardTypeReport {
 public:
  static constexpr char kName[] = "ptotcard";  // its form id
  static constexpr char kLayout[] = "rptotcard";
  static ReportOutput run(frame::Workspace& ws, const CardSelection& s);
};

}  // namespace sp::reports
