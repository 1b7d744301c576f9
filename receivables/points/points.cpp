/*
 * Runs the registration of the five points screens, then describes the two printable lists by
 * screen name and layout and hands both to the report adjust registration together.
 */
#include "receivables/points/points.h"

#include "receivables/points/chkctmpointwindow.h"
#include "receivables/points/chkpreoutwindow.h"
#include "receivables/points/pctmpointscreen.h"
#include "receivables/points/ppointioscreen.h"
#include "receivables/points/wzptmarkwindow.h"
#include "reports/framework/reportadjust.h"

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
  // Must stay equal to kLayout in the screen's source, the layout that is actually printed.
  balances.layouts = {QStringLiteral("rpctmpoint")};
  reports::registerReportAdjustWindows({movements, balances});
}

}  // namespace sp::receivables
