#pragma once
// A key of the payment panel pospay (PayPanel).
#include <QPushButton>

namespace sp::pos {

// A touch key drawn by the panel itself, its caption as its accessible name.
class PayKey : public QPushButton {
  Q_OBJECT
 public:
  PayKey(const QString& caption, QWidget* parent);
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent*) override;
};

}  // namespace sp::pos
