#pragma once
// The maintenance console "參數設定管理系統": run instead of the program when the marker
// file sysinit.exe lies in the program folder. After the administrator password it
// changes single characters of the ten flag strings, the values the settings file keeps,
// the temporary folder and the page-range prompt, runs registered maintenance commands
// and tests a server connection. Every saved change is logged; no password is shown or
// logged.
#include <QDialog>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "frame/sqlchannel.h"

class QIntValidator;
class QLabel;
class QLineEdit;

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

// ---- the window

class OneKeyEdit;

class ZqToolWindow : public QDialog {
  Q_OBJECT
 public:
  enum class Stage { Password, Menu, FlagPosition, FlagChar, VariableName, VariableValue, Command, TempPath, Sql };

  explicit ZqToolWindow(QWidget* parent = nullptr);
  ~ZqToolWindow() override;

  Stage stage() const { return stage_; }
  bool ended() const { return ended_; }
  ConsoleEnd end() const { return end_; }
  void finish(ConsoleEnd how);

  // The entry that takes the keys now.
  QLineEdit* currentEntry() const;
  QLineEdit* choiceEntry() const;
  QString promptText() const;  // the prompt beside the choice entry
  QString screenText() const;  // every line of the window, top to bottom

  void reject() override;  // Escape leaves an option, never the console

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  void showMenu(QChar shown);
  void redraw();
  void ask(Stage stage, const QString& prompt, const QString& value, int maxLength, int cells);
  void choose(QChar key);
  void enterPrompt();
  void typedInPrompt(QChar ch);
  void enterPassword();
  void nextSqlField(QLineEdit* from);
  void runSqlTest();

  Stage stage_ = Stage::Password;
  bool ended_ = false;
  ConsoleEnd end_ = ConsoleEnd::Abandoned;
  int failures_ = 0;
  int string_ = 1;    // flag string of the editor
  int position_ = 1;  // position of the editor
  QString variable_;
  QString lastCommand_;

  QLabel* menu_;
  QLabel* choiceLabel_;
  OneKeyEdit* choice_;
  QLabel* promptLabel_;
  QLineEdit* prompt_;
  OneKeyEdit* charEntry_;
  QWidget* sqlLine1_;
  QWidget* sqlLine2_;
  QLineEdit* server_;
  QLineEdit* dbc_;
  QLineEdit* uid_;
  QLineEdit* pwd_;
  QLineEdit* sqlField_ = nullptr;  // the field of the connection test taking the keys
  QLabel* clock_;
  QIntValidator* positions_;
};

// Called with the window once it shows (tests type into it here). When it returns with
// the console still open and the messages are answered by a sink (nobody at the
// screen), the console ends as abandoned, so that such a run never waits.
using ConsoleDriver = std::function<void(ZqToolWindow&)>;
void setConsoleDriver(ConsoleDriver driver);

// Runs the console until it ends.
ConsoleEnd zqtool(QWidget* parent = nullptr);

}  // namespace sp::frame
