#pragma once
// A key of the ordering screen (OrderingScreen::addKey).
#include <QPushButton>

namespace sp::pos {

// A key of the screen: says when it is enabled or disabled, for the panels that repeat it.
class ScreenKey : public QPushButton {
  Q_OBJECT
 public:
  using QPushButton::QPushButton;
 signals:
  void enabledChanged(bool enabled);

 protected:
  void changeEvent(QEvent* e) override;
};

}  // namespace sp::pos
