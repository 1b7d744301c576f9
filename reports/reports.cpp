#include "reports/reports.h"

#include "reports/reportadjust.h"

namespace sp::reports {

void registerReportsScreens() {
  registerReportAdjustWindows(reportAdjustMembers());
}

}  // namespace sp::reports
