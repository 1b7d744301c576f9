#include "admin/admin.h"

#include "admin/usermark.h"

namespace sp::admin {

// One registration function per area, each defined beside its screens.

void registerAdminScreens() {
  registerUsermark();
}

}  // namespace sp::admin
