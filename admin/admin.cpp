#include "admin/admin.h"

#include "admin/phrasescreen.h"
#include "admin/setmarkscreen.h"
#include "admin/usermark.h"
#include "admin/usermark2.h"

namespace sp::admin {

// One registration function per area, each defined beside its screens.

void registerAdminScreens() {
  registerPhraseScreens();
  registerRightsDialogs();
  registerUsermark();
  registerSetmark();
}

}  // namespace sp::admin
