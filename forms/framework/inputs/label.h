/*
 * A QLabel whose caption can also be set by name through Qt's meta-object system, and which
 * signals double-clicks.
 */
#pragma once
#include <QLabel>
#include <QWidget>

namespace sp::forms {

// slabel: the plain label.
class Label : public QLabel {
  Q_OBJECT
 public:
  explicit Label(const QString& caption = QStringLiteral("欄位說明"), QWidget* parent = nullptr);
  Q_INVOKABLE void setCaption(const QString& caption);
 signals:
  void doubleClicked();

 protected:
  void mouseDoubleClickEvent(QMouseEvent* e) override;
};

}  // namespace sp::forms
