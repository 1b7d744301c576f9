#include "admin/admin.h"

namespace sp::admin {

// One registration function per area, each defined beside its screens.

void registerAdminScreens() {
}

}  // namespace sp::admin
