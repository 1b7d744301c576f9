#include "admin/admin.h"

#include "admin/setmarkscreen.h"

namespace sp::admin {

// One registration function per area, each defined beside its screens.

void registerAdminScreens() {
  registerSetmark();
}

}  // namespace sp::admin
