#pragma once
// pdayci "客戶期間收款明細表": the cash receipts of a period and a customer range, one row per
// receipt, by customer code and then receipt date, on separate sheets per customer or not.
#include <QDate>

#include "forms/framework/controls/rangepicker.h"
#include "forms/framework/inputs/inputs.h"
#include "frame/data/workspace.h"
#include "reports/framework/reportscreen.h"

namespace sp::reports {

struct PeriodReceiptSelection {
  QDate from, to;   // an invalid "from": from the first receipt on file
  QString fromCtm;  // blank: from the lowest code
  QString toCtm;
  bool separate = false;  // 分張列印: one customer a sheet (rpdayci), else rpdayci2
  OpenEnds period{}, customers{};
};

void registerPeriodReceiptReports();

// The pieces its classes share.
namespace periodreceipts {
QString q(const QString& name);
}  // namespace periodreceipts

}  // namespace sp::reports
