#pragma once
// The confirm and quit buttons at the foot of the sales document's dialogs: "確定" and "放棄",
// shown as their pictures when the program folder has them.
#include <utility>

class QHBoxLayout;
class QWidget;

namespace sp::forms {
class CommandButton;
}

namespace sp::sales {

// Adds both to the row (Command1, Command2) and returns them.
std::pair<forms::CommandButton*, forms::CommandButton*> addConfirmQuit(QWidget* parent, QHBoxLayout* row);

}  // namespace sp::sales
