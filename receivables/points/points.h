#pragma once
// The points submenu's screens: wzptmark, ppointio, pctmpoint, chkctmpoint, chkpreout and the
// adjust windows of the two lists.

namespace sp::receivables {

void registerPointsScreens();

}  // namespace sp::receivables
