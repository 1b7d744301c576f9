#include "admin/admin.h"

#include "admin/pbackup.h"

namespace sp::admin {

// One registration function per area, each defined beside its screens.

void registerAdminScreens() {
  registerBackupScreens();
}

}  // namespace sp::admin
