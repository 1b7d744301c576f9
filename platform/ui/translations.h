#pragma once
// Qt's own windows (the file, folder, print and colour dialogs, the standard buttons) in the
// store's language, whatever the computer's.
#include <QString>

namespace sp::ui {

// Loads Qt's Traditional Chinese translations (qtbase_zh_TW from Qt's translations folder) into the
// running application, once. False when they are not installed (the dialogs then stay in English).
bool installQtTranslations();
// Where they are looked for.
QString qtTranslationsFile();

}  // namespace sp::ui
