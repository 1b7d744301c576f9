#pragma once
#include "forms/framework/controls/commandbutton.h"
#include "forms/framework/screens/rights.h"

namespace sp::forms {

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

}  // namespace sp::forms
