#pragma once
#include <QDate>
#include "reports/listings/salesquery.h"

#include "forms/framework/controls/rangepicker.h"
#include "forms/framework/inputs/inputs.h"
#include "frame/data/workspace.h"
#include "reports/framework/reportscreen.h"

class QMenu;

namespace sp::reports {

// The line list: every column of opitem (recpno the document's), then the document's tax,
// salesno, remark, recpno1, amount and tamount, the three totals only on the document's last
// line in the list, by date, document and stored order. The document list: every column of
// outp, by date. A category keeps the rows whose customer is on file with that category.
class SalesQueryReport {
 public:
  static constexpr char kName[] = "pdayoa";  // its form id
  static constexpr char kLayout[] = "rpdayoa";
  static constexpr char kTotalsLayout[] = "rpdayoat";
  static ReportOutput run(frame::Workspace& ws, const SalesQuerySelection& s);
};

}  // namespace sp::reports
