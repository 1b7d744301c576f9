#include "admin/admin.h"

#include "admin/autondxscreen.h"
#include "admin/backupscreen.h"
#include "admin/changelogbrowser.h"
#include "admin/optionalrightsdialog.h"
#include "admin/phrases/phrasescreen.h"
#include "admin/setmarkscreen.h"
#include "admin/usermarkscreen.h"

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
