#include "admin/admin.h"

#include "admin/autondx.h"

namespace sp::admin {

// One registration function per area, each defined beside its screens.

void registerAdminScreens() {
  registerAutondx();
}

}  // namespace sp::admin
