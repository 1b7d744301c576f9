#include "admin/admin.h"

#include "admin/usermark2.h"

namespace sp::admin {

// One registration function per area, each defined beside its screens.

void registerAdminScreens() {
  registerRightsDialogs();
}

}  // namespace sp::admin
