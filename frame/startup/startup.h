#pragma once
// The start program: prepares the settings and globals, connects the databases, builds
// the search path, brings the data up to the program's version, sets up the main window,
// keeps the change log, installs the main menu, signs the user in, opens the front
// picture menu and runs the one event loop; then shuts down.
#include <QChar>
#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "frame/startup/databaseconfig.h"
#include "platform/db/database.h"

class QWidget;

namespace sp::frame {

struct Globals;
class MainWindow;
class MainMenu;
class FrontMenu;

// ---- program folder and connection

// --home, else the environment variable STOREPOS_HOME, else the user's application data folder.
QString resolveProgramFolder(const QString& homeArgument);

// ---- search path

// Where the drive letters and the root of the program's drive of older paths lie:
// STOREPOS_ROOT (default "/") and STOREPOS_ROOT_<letter> (default STOREPOS_ROOT).
struct PathRoots {
  QString programDrive = QStringLiteral("/");
  QMap<QChar, QString> drives;  // upper-case letter -> folder
  static PathRoots fromEnvironment();
  QString drive(QChar letter) const;
};

// A path as the settings write it ("\zqtools\prg", "D:\tirel\data", "data") made a path
// of this system: "/" separators, roots in place of drive letters, relative to `base`.
QString mapLegacyPath(const QString& path, const PathRoots& roots, const QString& base);

// The run's search path in order: the tool folders, the program's folder list _xsyspath,
// then the data folders of the linked inventory, invoice and accounting programs.
QStringList buildSearchPath(const Globals& g, const PathRoots& roots, const QString& programFolder);
QStringList searchPath();
void setSearchPath(const QStringList& folders);
// A file named without a folder: the program folder, then the search path; empty when not found.
QString findOnSearchPath(const QString& name);

// The three linked data folders (empty unless linked): inventory, invoice, accounting.
QStringList linkedDataFolders(const Globals& g);

// The databases the link settings give to another program's data: ST and CK by `stlink`, TAX by
// `taxlink`, GA by `acclink`; on SQLite opened from the linked folder (the settings' path made a
// path of this system), on a server from the schema [link] names. false with the message when a
// link is on without its folder or schema; unlinked databases stay this program's own.
bool applyLinks(DatabaseConfig* config, const Globals& g, const PathRoots& roots, const QString& programFolder,
                QString* error);
// Whether the database belongs to a linked program, by the settings or by the open connection.
bool linkedDatabase(const QString& database, const db::Database* db = nullptr);

// ---- data

// The version of the program that last brought the data up to date, kept with the data (in ST,
// unless ST is linked: then empty), so that a new counter on the same data finds it there.
QString storedDataVersion(db::Database& db);
bool storeDataVersion(db::Database& db, const QString& version);

// True when no table of ST exists yet: a first start.
bool databaseIsEmpty(db::Database& db);
// Whether a database of the connection holds a table of its definitions (a linked one too).
bool databaseHoldsTables(db::Database& db, const QString& database);
// Where a database of the connection lies, as the messages name it: its file on SQLite, the
// server database and schema on PostgreSQL.
QString databaseLocation(const db::Database& db, const QString& database);
// The databases of this build that hold no table yet, in building order (TAX, GA, ST, CK);
// TAX never while it is linked (`taxlink` "1").
QStringList databasesWithoutTables(db::Database& db);
// Runs the builders of the databases that hold no table, in building order; a database with
// tables is never rebuilt. false with the failing database and the engine's error.
bool buildDatabases(db::Database& db, const std::function<void(const QString&)>& status, QString* error);

enum class VersionStep {
  NotDue,   // the data are at the program's version
  Updated,  // brought up to date; the version is saved
  Refused,  // the user answered No: the program ends
  Failed,   // the databases could not be built: the program ends
};
// Due when the stored data version is missing or differs, or when a database has no tables.
// Asks; data of another version are brought up to date on the structure maintenance screen
// (with login on, only after the administrator or a user with the right to it has signed in,
// `signedIn` is then set true: that sign-in holds for the run), and the version is stored only when a
// structure update there succeeded. A first start, and databases this build added, are built
// empty directly.
// A new store (no database holds a table and the settings know of no data) is built without a
// question and said once ("已建立新門市資料庫"; with `newProgramFolder` also that the settings are
// the defaults).
VersionStep dataVersionStep(db::Database& db, bool* signedIn = nullptr, bool newProgramFolder = false);

// The structure maintenance screen reports a structure update that ended with
// "S資料結構更新完成"; the version step waits for one before it stores the version.
void noteStructureUpdated();

// storepos --create-data DIR: builds the databases of DIR that hold no table (GA, ST, CK in that
// order), the builders' status lines to `status`. 0 on success; 2 when every database of DIR
// already holds tables; 1 on any other failure.
int createDataFolder(const QString& dir, const std::function<void(const QString&)>& status, QString* error = nullptr);

// The parameter editor, opened by name when a link cannot be opened at start-up.
inline constexpr char kSettingsEditorScreen[] = "setmark";

// A machine number: at most 10 Big5 bytes, as the setting holds.
inline constexpr int kMachineNumberWidth = 10;
// The typed number as kept: trimmed, cut to kMachineNumberWidth bytes.
QString machineNumberText(const QString& typed);
// Asks a new counter's machine number (`forms::MachineNumberDialog`, handed over through
// frame/menus/framedialogs.h): the number as kept, empty when abandoned or when nothing can ask.
QString askMachineNumber(QWidget* parent = nullptr);

// A row of the run in the change log ("進入系統", "離開系統", "密碼錯EXIT").
void logRunEvent(const QString& event);

// ---- the run's mark

// A file of the program folder that holds the process id while a run is on; a clean shut-down
// takes it away, so that one left behind tells the next start that the last run broke off.
inline constexpr char kRunMarkFile[] = "running.pid";
// Writes this run's mark; false when the mark of an earlier run that is no longer running was
// still there (a mark of a run still going counts as clean).
bool markRun(const QString& programFolder);
// Takes this run's mark away (another run's stays).
void unmarkRun(const QString& programFolder);
// SQLite: `PRAGMA quick_check` of each of the connection's own databases; the damaged ones with
// what the engine found ("ST: ..."). Nothing on PostgreSQL, whose server recovers by itself.
QStringList quickCheckDatabases(db::Database& db);

// ---- the run

struct StartOptions {
  QString home;        // --home
  QString screenshot;  // --screenshot FILE: saves a picture of the main window once started, then ends
};

class StartUp {
 public:
  enum class Outcome {
    Running,  // signed in: the event loop follows
    Ended,    // refused data update, abandoned login or the maintenance console: no event loop
    Failed,   // settings folder or databases unusable
  };

  explicit StartUp(StartOptions options = {});
  ~StartUp();
  StartUp(const StartUp&) = delete;
  StartUp& operator=(const StartUp&) = delete;

  // Everything before the event loop.
  Outcome start();
  // start(), the event loop when signed in, the shut-down; the program's exit code.
  int run();
  // Closes the databases, releases the globals and leaves the window plain. Once.
  void shutdown();

  MainWindow* mainWindow() const { return window_.get(); }
  MainMenu* menu() const { return menu_; }
  FrontMenu* frontMenu() const { return front_; }
  bool signedIn() const { return signedIn_; }

 private:
  // `offerCorrection`: a link that cannot be opened offers the settings editor.
  bool connect(bool offerCorrection = true);
  // After a failed opening with links set: the settings editor on no data, to correct the link.
  void offerLinkCorrection();
  // A new program folder over data already built and at this version: its own settings file.
  // false when the user gave no machine number (the program ends).
  bool joinAsCounter(const QString& tillno);
  // After a run that broke off: the quick check of the data, and what to do about damage.
  void checkAfterBrokenRun();
  // ST without tables while other databases hold data, or while the settings know of data: says
  // so with where it is and offers the restore (or, after the data link was prepared, the
  // settings editor) before anything is made; builds only when the user chooses so. false when
  // the program is to end.
  bool mainDatabaseStep();
  // The restore screen over the open connection, after the sign-in its right needs.
  void restoreStep();
  // A damaged local file that keeps the data from opening: offered to be moved into `bak` so
  // that the restore can put a copy in its place. true when the restore screen was opened.
  bool offerDamagedRestore(const db::Database::DamagedFile& damaged, const db::ConnectionSettings& settings);
  // The settings editor on a scratch connection (the data are not to be touched).
  void openSettingsEditorAside();
  // The maintenance console in place of the run; the marker goes when it was ended by its keys.
  Outcome runConsole();
  void setUpWindow();
  void changeLogStep();
  void scheduleScreenshot();

  StartOptions options_;
  std::unique_ptr<MainWindow> window_;
  MainMenu* menu_ = nullptr;
  FrontMenu* front_ = nullptr;
  bool signedIn_ = false;
  bool newFolder_ = false;       // no settings file before this start
  QString markFolder_;           // the program folder that holds this run's mark
  bool restoreOffered_ = false;  // the start went to the restore instead of the run
  QString configTillno_;         // the machine number database.conf gives a new counter
  bool shutDown_ = false;
  int exitCode_ = 0;
};

}  // namespace sp::frame
