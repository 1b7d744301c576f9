#include "reports/reports.h"

namespace sp::reports {

void registerReportsScreens() {
}

}  // namespace sp::reports
