#pragma once
// The small fixtures of the ordering screen's main window: the adjust icon, with which an
// administrator edits the screen's hook file in place, and the rules of the welcome bell.
#include <QString>

namespace sp::forms {
class FormSet;
}

namespace sp::pos {

inline constexpr char kMsgAdjustNotAllowed[] = "W本功能未授權,請洽資訊管理人員";

// The adjust icon is there when the marker file sysinit.set is in the program folder.
bool adjustIconShown();
// With login on, the adjust right (position 7 of the screen's rights string) "0" refuses.
bool adjustAllowed(const QString& userRight);
// The adjust icon's touch: the rights rule, then the screen's hook file in the text window;
// what is kept is checked against the screen before it is stored (a faulty text opens again at
// its fault, the stored file unchanged); a missing file is reported.
void adjustHook(forms::FormSet& screen);
// Edits a hook file in the text window until its text passes the screen's check (stored then,
// true) or the editor is left; compileMessage is shown before each check, faultMessage when a
// check fails (the text opens again at its fault, the stored file unchanged).
bool editHookFile(forms::FormSet& screen, const QString& path, const QString& compileMessage,
                  const QString& faultMessage);
// The path the hook file has or would have (prg/Scr_<name> of the program folder).
QString hookPathOf(const forms::FormSet& screen);

// The welcome bell is shown when speakicon is "1".
bool bellShown();

}  // namespace sp::pos
