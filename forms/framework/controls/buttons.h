#pragma once
// The plain button of the library (scmdbtn) and the guarded buttons of the bars: a
// guarded button is hidden and disabled for good once the rights deny its position.
#include <QPushButton>
#include <utility>

#include "forms/framework/controls/commandbutton.h"
#include "forms/framework/controls/guardedbutton.h"
#include "forms/framework/screens/rights.h"

class QHBoxLayout;

namespace sp::forms {

// One button of a bar: object name, caption with its access letter, tooltip, icon from the jpg
// folder and the right it needs.
struct BarButtonDef {
  const char* member;
  const char* caption;
  char letter;
  const char* tip;
  const char* icon;
  int right;
};
GuardedButton* makeBarButton(const BarButtonDef& def, QWidget* parent);

// The confirm and quit buttons at the foot of a dialog: "確定" and "放棄" (their pictures when
// the program folder has them), added to the row in that order.
std::pair<CommandButton*, CommandButton*> addConfirmQuit(QWidget* parent, QHBoxLayout* row,
                                                         const char* okName = "Command1",
                                                         const char* quitName = "Command2");

}  // namespace sp::forms
