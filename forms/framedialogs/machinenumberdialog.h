#pragma once
// A new counter's machine number "輸入本機機台號碼" (getmachine), asked at start-up when
// database.conf gives none.
#include <QDialog>

class QLineEdit;

namespace sp::forms {

class MachineNumberDialog : public QDialog {
  Q_OBJECT
 public:
  static constexpr char kName[] = "getmachine";

  explicit MachineNumberDialog(QWidget* parent = nullptr);
  QLineEdit* numberBox() const { return box_; }

 private:
  QLineEdit* box_;
};

// The text typed, empty when abandoned (`frame::askMachineNumber` keeps it as a number).
QString askMachineNumberDialog(QWidget* parent);

}  // namespace sp::forms
