#pragma once
// The rules of the maintenance console "參數設定管理系統": run instead of the program when the
// marker file sysinit.exe lies in the program folder. After the administrator password it
// changes single characters of the ten flag strings, the values the settings file keeps,
// the temporary folder and the page-range prompt, runs registered maintenance commands
// and tests a server connection. Every saved change is logged; no password is shown or
// logged.
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "frame/data/sqlchannel.h"

class QWidget;

namespace sp::frame {

inline constexpr char kConsoleMarker[] = "sysinit.exe";
inline constexpr char kConsoleCaption[] = "參數設定管理系統";
inline constexpr int kConsoleRows = 20;
inline constexpr int kConsoleColumns = 70;
inline constexpr int kConsolePasswordTries = 3;
inline constexpr int kConsoleLastPosition = 400;  // positions 401 to 500 are not offered

enum class ConsoleEnd {
  Finished,   // key 0, or an empty variable or server name: the marker is erased
  Refused,    // the administrator password failed three times: the marker stays
  Abandoned,  // nobody there to type (an unattended run): the marker stays
};

QString consoleMarkerPath();  // sysinit.exe in the program folder

// ---- the rules; each shows its own message ("訊息視窗")

// The flag string of an option key: 1 to 9, 0 for "A" (the tenth); -1 for any other key.
int consoleFlagString(QChar key);
// A character that takes one byte in a flag string: printable ASCII, the blank included.
bool consoleSingleByte(QChar ch);
// The character now at a position of a flag string (a blank inside a Chinese character).
QChar consoleFlagChar(int string, int pos);
// Puts one single-byte character at position 1..400, saves the settings and logs it.
bool consoleSetFlag(int string, int pos, QChar ch);

// The variable setter reaches only values the settings file keeps, never the rights,
// the signed-in user or any password.
bool consoleVariableAllowed(const QString& name);
// The value offered for editing (text trimmed and filled to 40); nullopt when refused.
std::optional<QString> consoleVariableText(const QString& name);
// Sets it from the typed text (trimmed), saves the settings and logs it.
bool consoleSetVariable(const QString& name, const QString& typed);

// The administrator password typed at the console; a refusal is logged ("密碼錯", on the
// last of the tries "密碼錯EXIT").
bool consolePasswordMatches(const QString& typed, bool lastTry);

bool consoleSetTempPath(const QString& typed);
bool consolePagePick();  // position 78 of the first string becomes "1"
// Opens a connection with the typed login into _xconnectionid (an earlier one is
// closed) and says whether it worked; nothing is saved.
int consoleSqlTest(const SqlLogin& login);

// ---- the command runner: registered commands only, never an interpreter or a shell

// A command gets the words after its name and returns a note to show (empty: none).
using ConsoleCommand = std::function<QString(const QStringList& args)>;
void registerConsoleCommand(const QString& name, const QString& help, ConsoleCommand run);
void unregisterConsoleCommand(const QString& name);
QStringList consoleCommandNames();
// The first word names the command (any case); an unknown name is refused with a
// message. False when nothing ran.
bool runConsoleCommand(const QString& line);

// Runs the console window (`forms::ZqToolWindow`) until it ends; Abandoned when no window can
// be shown.
ConsoleEnd zqtool(QWidget* parent = nullptr);

}  // namespace sp::frame
