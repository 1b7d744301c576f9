#pragma once
// The main menu mmenu: seven pads of the back office. Each bar opens its screen with
// a fixed pair (pad, entry), its coordinates in the rights matrix; a bar is disabled
// while its screen is open, when the signed-in user lacks the right to open it, or
// when its screen is not part of this build.
#include <QList>
#include <QObject>
#include <QString>
#include <functional>

#include "frame/menus/screens.h"

class QAction;
class QMainWindow;
class QMenu;
class QMenuBar;

namespace sp::frame {

struct MenuEntry {
  enum class Kind {
    Screen,          // opens `target` with `pair`
    Procedure,       // runs the procedure `target` ("menupos", "menuexit")
    List,            // a second-level list of `children`
    AlwaysDisabled,  // shown, never selectable
    Separator,
  };
  Kind kind = Kind::Screen;
  QString caption;
  QString target;
  MenuPair pair;
  QList<MenuEntry> children;
};

struct MenuPad {
  QString caption;
  QList<MenuEntry> entries;  // separators included, in order
};

// The seven pads, every entry and separator in order.
const QList<MenuPad>& mainMenuPads();
// Every entry that opens a screen or runs a procedure, lists flattened, in menu order.
QList<MenuEntry> mainMenuCommands();
// The entry that opens `screen`, or nullptr.
const MenuEntry* menuEntryForScreen(const QString& screen);

inline constexpr char kOrderingScreen[] = "output3";
inline constexpr char kShiftLoginScreen[] = "class";

// The enable rule of one entry, evaluated now: open screens, the rights matrix and
// whether the screens of this build include the entry's screen.
bool menuEntryEnabled(const MenuEntry& entry);

// The ordering bar: the shift login when login is on and no shift is chosen yet,
// otherwise the ordering screen with 3, 1.
void menupos();
// The exit bar: logs "離開系統" when the change log is on, then ends the run.
void menuexit();

// Ends the event loop and so the run. The start-up installs what that means; until
// then it quits the application's loop.
void endRun();
void setEndRunHandler(std::function<void()> handler);

}  // namespace sp::frame

// The menu bar object has its own header; this one brings it.
#include "frame/menus/mainmenu.h"
