#pragma once
#include <QLabel>

class QHideEvent;
class QShowEvent;
class QTimer;

namespace sp::forms {

// runboy: the small running figure shown while an output runs (drawn here, frame by frame).
class RunningFigure : public QLabel {
  Q_OBJECT
 public:
  explicit RunningFigure(QWidget* parent = nullptr);
  int frame() const { return frame_; }

 protected:
  void showEvent(QShowEvent* e) override;
  void hideEvent(QHideEvent* e) override;

 private:
  void draw();
  QTimer* timer_;
  int frame_ = 0;
};

}  // namespace sp::forms
