#pragma once
// The frame's own windows (the login form, a new counter's machine number, the maintenance
// console and the help window) are made above the frame, where the form builder lies. The layer
// that makes them hands them over once at start-up (`forms::installFrameDialogs()`); the frame's
// procedures `getpass`, `askMachineNumber`, `zqtool` and `showHelp` open them through this.
#include <QString>
#include <functional>

#include "frame/messages/help.h"
#include "frame/startup/zqtool.h"

class QWidget;

namespace sp::db {
class Database;
}

namespace sp::frame {

struct FrameDialogs {
  // The login form, modal: true when a user signed in.
  std::function<bool(db::Database&, QWidget* parent)> login;
  // The machine number typed, empty when abandoned.
  std::function<QString(QWidget* parent)> machineNumber;
  // The maintenance console, run until it ends.
  std::function<ConsoleEnd(QWidget* parent)> console;
  // The help window showing one topic, modal.
  std::function<void(const HelpTopic&, QWidget* parent)> help;
};

void setFrameDialogs(FrameDialogs dialogs);
const FrameDialogs& frameDialogs();

}  // namespace sp::frame
