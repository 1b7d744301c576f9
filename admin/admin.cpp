#include "admin/admin.h"

#include "admin/phrasescreen.h"

namespace sp::admin {

// One registration function per area, each defined beside its screens.

void registerAdminScreens() {
  registerPhraseScreens();
}

}  // namespace sp::admin
