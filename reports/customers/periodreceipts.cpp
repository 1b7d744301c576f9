/*
 * Registers the period receipts screen under its kName and provides the identifier quoting helper
 * that the report's SQL is built with.
 */
#include "reports/customers/periodreceipts.h"

#include "frame/menus/screens.h"
#include "platform/text/big5.h"
#include "reports/customers/periodreceiptsscreen.h"

namespace sp::reports {

using namespace sp::forms;
using db::Database;

using namespace periodreceipts;

namespace periodreceipts {

QString q(const QString& name) { return Database::quote(name); }

}  // namespace periodreceipts

void registerPeriodReceiptReports() {
  registerReportScreen<PeriodReceiptsScreen>(QLatin1String(PeriodReceiptsScreen::kName));
}

}  // namespace sp::reports
