#pragma once
// The program's shared state: the ten flag strings, company identity, paths,
// working date, signed-in user and rights, data groups and the decimal and mask
// variables the screens share. One object, reset by init(1) and released by init(0).
#include <QDate>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>

#include "frame/settings/settings.h"

namespace sp::frame {

// How dates are shown and typed, chosen by setting 31 of the first string.
enum class DateMode {
  Roc,  // Republic of China year (four digits), month, day with "." : 0113.05.20
  Mdy,  // "1": 05/20/2024
  Ymd,  // "2": 2024/05/20
  Dmy,  // "3": 20/05/2024
};
DateMode dateModeFromSetting(const QString& datemode);
// The one-character setting value of a mode ("0" for the Republic of China calendar).
QString dateModeSetting(DateMode mode);

enum class LoadType {
  Shutdown = 0,   // end of the run: give everything back
  Startup = 1,    // once at start: declare, restore the settings, create the working folders
  Workspace = 2,  // a screen with its own data workspace sets its environment
};

enum class InitStatus {
  Ready,
  ConsoleRequested,  // the marker file sysinit.exe exists: run the maintenance console, then end
};

inline constexpr int kFlagLength = 500;
inline constexpr int kRightsPads = 60;
inline constexpr int kRightsEntries = 30;
inline constexpr qint64 kDefaultFormRgb = 14215660;  // red 236, green 233, blue 216
inline constexpr char kProgramVersion[] = "05.07.0077";
inline constexpr char kNoShift[] = "NOSHOW";
inline constexpr char kDefaultDataGroup[] = "DBUSER";

struct Globals {
  // The ten flag strings, 500 characters each after init (1st .. 9th, 10th).
  QString xsysmark, xsysmark2, xsysmark3, xsysmark4, xsysmark5, xsysmark6, xsysmark7, xsysmark8, xsysmark9, xsysmark0;
  // Snapshot of the flag strings for the settings comparison (chksysMark).
  QString ysysmark, ysysmark2, ysysmark3, ysysmark4, ysysmark5, ysysmark6, ysysmark7, ysysmark8, ysysmark9, ysysmark0;

  // Company identity.
  QString xtitle, xaddress, xtel, xfax, xmail, xip, xetitle, xeaddress1, xeaddress2, xeaddress3;

  QString xtemppath;    // temporary folder, ending with a separator
  QString xsyspath;     // the program's own folder list for the search path
  qint64 xformrgb = 0;  // back colour of every screen, red + 256*green + 65536*blue
  QString xoldverno;    // version at which the data were last brought up to date
  QString xverno;       // version of the program

  QString xnowuser;       // code of the signed-in user (never saved)
  QString xnowpwd;        // password of the SQL channel (never saved)
  int xconnectionid = 0;  // handle of the SQL channel's connection, 0 = none
  QDate xtoday;           // working date of the whole run
  QString xtfile;         // a scratch table name in the temporary folder
  QString xalias;         // the last bare name made by tempfile
  QString xsethelp;       // help source that was set before the run

  // Rights matrix [pad][entry], 1-based through rights()/setRights(); empty = all rights.
  std::array<std::array<QString, kRightsEntries>, kRightsPads> xur{};
  // Rights by function number: column 2 the function number, column 4 the rights string.
  QList<QStringList> xurt;

  QString xdtglist = kDefaultDataGroup;
  QString xnowdtgno = kDefaultDataGroup;
  int xdtgmark = 0;

  int xncostmark = 1, xnpricemark = 1, xnqtymark = 1;
  int xposmark = 0;
  QString xsysidkey;
  QString xschno = kNoShift;
  QString xlogin_time;

  // Decimal digits (one-character text) and input masks the screens set when they open.
  QString cqtydec, cpridec, camodec, cbomdec;
  QString cqtypic, cpripic, camopic, cbompic;
  QString cname1, cname2, cname3, cname4, cname5;
  QString ctradeno;

  // Declared for the screens that keep them; nothing in the frame reads them.
  QString xuserright, xchoice, xcolor1, xcolor2, xtitleno, xtextfile, xbeginno, xendno, xservername, xdbcname, xsysname,
      xdirpath, xusername, xlibverno;

  // Variables the shared procedures share with their callers.
  int nchoice = 0;      // result of the last msgbox (6 is Yes)
  QString ctablename;   // table that openfile/openonly open
  int nTotpage = 0;     // page count of a print
  QString lcPagescope;  // page range chosen in the page-range picker

  // Environment chosen by init from the settings.
  DateMode dateMode = DateMode::Roc;
  bool statusBarShown = false;
  bool nullBlank = false;  // null values shown as empty text

  // Named values of the settings file that belong to no variable above (other
  // subsystems keep their own settings here); saved back with the rest.
  QMap<QString, StoredValue> extras;

  // Flag string by its name: 1 .. 9, and 0 for the tenth. nullptr for any other number.
  QString* flagString(int n);
  const QString* flagString(int n) const;
  QString* snapshotString(int n);

  // Rights string of menu pad `pad`, entry `entry` (both from 1); empty when out of range.
  QString rights(int pad, int entry) const;
  bool setRights(int pad, int entry, const QString& rights);
  void clearRights();

  // Every global by its name as the settings file and the maintenance console know
  // it ("_xtitle"; case does not matter). Unknown names live in `extras`.
  std::optional<StoredValue> variable(const QString& name) const;
  // False when the value's type does not fit a known variable.
  bool setVariable(const QString& name, const StoredValue& value);
};

Globals& globals();

// Names ("_xsysmark", lower case) of the globals the settings file keeps, in file order.
QStringList persistentVariableNames();
// Every global the frame declares (kept or not), by name.
bool isKnownVariable(const QString& name);
bool isPersistentVariable(const QString& name);

// The folder that holds sysinit.ovl and the working folders; the current folder
// until set.
QString programFolder();
void setProgramFolder(const QString& folder);
// The temporary folder _xtemppath as a folder box offers it: relative to the program folder when
// it lies inside it ("temp/"), else whole; the platform's separators, one at the end.
QString temporaryFolderShown();
// A file or folder shipped with the program (rpt, prg, SMP, menuitem.txt): beside the executable
// in a build folder, under the prefix's share/storepos once installed. What a program folder
// lacks is read from there, so a site's own copy always wins.
QString shippedFolder(const QString& name);
// The program's own version (the project's), as --version and the About box show it.
QString packageVersion();

// Work the engine side does for init: closing databases (everyFile when setting 39
// of the first string is "1") and the data-access environment of a workspace.
using InitHook = std::function<void(LoadType type, bool everyFile)>;
void setInitHook(InitHook hook);

// Load type 1 at start, 2 by a screen with its own workspace, 0 at shut-down.
// `newProgramFolder` (load type 1): the settings file is missing by nature, which is not said.
InitStatus init(LoadType type, bool newProgramFolder = false);

// What the start program sets after init(1): phraselist on, the version, the cost,
// price and quantity marks, the program's folder list, the run key, the data groups
// and the shift.
void startProgramDefaults();

// The fill rule: string 1 is blank-filled (or cut) to 500; strings 2..10 that are
// empty or blank first become 400 "0". Widths count Big5 bytes.
void fillFlagStrings(Globals& g);

// True (the menu entry is denied) only when login is on and the rights string of
// [pad, entry] begins with "0".
bool isgetright(int pad, int entry);

}  // namespace sp::frame
