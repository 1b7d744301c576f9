#pragma once
// The window of the maintenance console "參數設定管理系統" (`frame::zqtool`): a console of
// 20 lines of 70 columns, the administrator password first, then the option keys. The rules
// it runs are those of frame/startup/zqtool.h.
#include <QDialog>
#include <QString>
#include <functional>

#include "frame/startup/zqtool.h"

class QIntValidator;
class QLabel;
class QLineEdit;

namespace sp::forms {

using frame::ConsoleEnd;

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
  QWidget* makeEntryLine(int cw);
  void makeSqlLines(int cw);
  void connectEntries();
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
  QWidget* sqlLines_;
  QLineEdit* server_;
  QLineEdit* dbc_;
  QLineEdit* uid_;
  QLineEdit* pwd_;
  QLineEdit* sqlField_ = nullptr;  // the field of the connection test taking the keys
  QLabel* clock_;
  QIntValidator* positions_;
};

// Runs the console window until it ends (what `frame::zqtool` opens).
ConsoleEnd runConsoleWindow(QWidget* parent);

// Called with the window once it shows (tests type into it here). When it returns with
// the console still open and the messages are answered by a sink (nobody at the
// screen), the console ends as abandoned, so that such a run never waits.
using ConsoleDriver = std::function<void(ZqToolWindow&)>;
void setConsoleDriver(ConsoleDriver driver);

}  // namespace sp::forms
