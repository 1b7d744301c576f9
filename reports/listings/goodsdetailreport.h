#pragma once
#include <QDate>
#include "reports/listings/salesquery.h"

#include "forms/framework/controls/rangepicker.h"
#include "forms/framework/inputs/inputs.h"
#include "frame/data/workspace.h"
#include "reports/framework/reportscreen.h"

class QMenu;

namespace sp::reports {

// The lines of the period: dtgno, tradeno, ctmno, goodno, tradeqty, curtype, saleprice, the
// goods' kindno, goodname, model, size1 and unit (empty when not on file) and tradedate; by
// category, goods and date. A category, brand or model keeps only goods on file that match.
class GoodsDetailReport {
 public:
  static constexpr char kName[] = "pdayogk";  // its form id
  static constexpr char kLayout[] = "rpdayogk";
  static ReportOutput run(frame::Workspace& ws, const GoodsDetailSelection& s);
};

}  // namespace sp::reports
