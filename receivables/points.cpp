/*
 * Calls the registration function of each points screen, then registers the report adjust windows
 * for the two screens that print lists.
 */
#include "receivables/points.h"

#include "receivables/chkctmpointwindow.h"
#include "receivables/chkpreoutwindow.h"
#include "receivables/pctmpointscreen.h"
#include "receivables/ppointioscreen.h"
#include "receivables/wzptmarkwindow.h"
#include "reports/reportadjust.h"

namespace sp::receivables {

void registerPointsScreens() {
  registerWzptmark();
  registerPpointio();
  registerPctmpoint();
  registerChkctmpoint();
  registerChkpreout();
  // scr_ppointio and scr_pctmpoint: layout, hook program and export program of each list.
  reports::ReportAdjust movements;
  movements.screen = QStringLiteral("ppointio");
  movements.layouts = {QStringLiteral("rppointio")};
  reports::ReportAdjust balances;
  balances.screen = QStringLiteral("pctmpoint");
  // Same layout name that PctmpointScreen prints with; the two literals must change together.
  balances.layouts = {QStringLiteral("rpctmpoint")};
  reports::registerReportAdjustWindows({movements, balances});
}

}  // namespace sp::receivables
