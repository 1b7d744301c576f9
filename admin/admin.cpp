#include "admin/admin.h"

#include "admin/autondx.h"
#include "admin/pbackup.h"
#include "admin/phrasescreen.h"
#include "admin/pstlog.h"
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
  registerChangeLogBrowser();
  registerBackupScreens();
  registerAutondx();
}

}  // namespace sp::admin
