#pragma once
// The plain button of the library (scmdbtn) and the guarded buttons of the bars: a
// guarded button is hidden and disabled for good once the rights deny its position.
#include <QPushButton>
#include <utility>

#include "forms/framework/rights.h"

class QHBoxLayout;

namespace sp::forms {

// The edit states a button can act in: every state, while the inputs are open (a picker that
// fills a field), only while adding (a picker of the new record's key), only while browsing
// (a window over the stored record).
enum class ActsIn { Always, Input, Adding, Browsing };
bool canAct(ActsIn when, EditState s);

class CommandButton : public QPushButton {
  Q_OBJECT
 public:
  // caption shown, with an access letter after it (underlined) when one is given.
  explicit CommandButton(const QString& caption = QStringLiteral("Command1"), QWidget* parent = nullptr,
                         QChar accessLetter = QChar());
  QString caption() const { return caption_; }
  Q_INVOKABLE void setCaption(const QString& caption);

  // A button that cannot act in a state is disabled in it: from now on it follows the edit
  // state of its form set (at once when it has one, then at every change of state).
  // `available` false: what it opens is not part of this build or this store (a window not
  // registered), so it stays disabled in every state.
  void setActsIn(ActsIn when, bool available = true);
  ActsIn actsIn() const { return acts_; }
  // Called by the form set as its state changes; a button acting always is left alone.
  void followState(EditState s);

 private:
  QString caption_;
  QChar letter_;
  ActsIn acts_ = ActsIn::Always;
  bool available_ = true;
};

class GuardedButton : public CommandButton {
  Q_OBJECT
 public:
  // right: the position of puserright the button needs (0: none).
  GuardedButton(const QString& caption, QChar accessLetter, int right, QWidget* parent = nullptr);
  int right() const { return right_; }
  // The entry test: with rights on and the position denied, disabled and hidden for good.
  bool checkRight();
  bool denied() const { return denied_; }
  // Switched on or off by the bar's button codes; a denied button stays off and hidden.
  void setSwitch(bool on);
  bool switchedOn() const { return on_; }
  // Hidden for good whatever the rights (the adjust button under adjusthide).
  void hideForGood();

 protected:
  void focusInEvent(QFocusEvent* e) override;

 private:
  int right_ = 0;
  bool denied_ = false;
  bool on_ = true;
};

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
