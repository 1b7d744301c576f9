#pragma once
// A line box of a touch panel that tells the panel when it takes and loses the focus (a payment
// box touched sets its mode, a quantity box left recomputes the total), and Enter as a box's
// own key.
#include <QLineEdit>
#include <functional>

class QAction;

namespace sp::pos {

class FocusBox : public QLineEdit {
  Q_OBJECT
 public:
  using QLineEdit::QLineEdit;
  std::function<void()> entered;
  std::function<void()> left;

 protected:
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
};

// Enter (either key) while `box` has the focus runs `run` in place of the key.
QAction* addEnterKey(QWidget* box, std::function<void()> run);

}  // namespace sp::pos
