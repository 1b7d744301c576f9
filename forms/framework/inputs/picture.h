#pragma once
#include <QLabel>
#include <QWidget>

namespace sp::forms {

// A picture that answers a double-click (the goods photo beside a document's lines).
class Picture : public QLabel {
  Q_OBJECT
 public:
  explicit Picture(QWidget* parent = nullptr) : QLabel(parent) {}
 signals:
  void doubleClicked();

 protected:
  void mouseDoubleClickEvent(QMouseEvent* e) override;
};

}  // namespace sp::forms
