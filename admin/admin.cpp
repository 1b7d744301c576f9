#include "admin/admin.h"

#include "admin/pstlog.h"

namespace sp::admin {

// One registration function per area, each defined beside its screens.

void registerAdminScreens() {
  registerChangeLogBrowser();
}

}  // namespace sp::admin
