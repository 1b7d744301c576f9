#pragma once
// The small calculator of this program, opened by the help bar when the desktop has none.
#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;

namespace sp::forms {

class CalculatorDialog : public QDialog {
  Q_OBJECT
 public:
  // note: which calculator this is, shown at its top.
  CalculatorDialog(const QString& note, QWidget* parent = nullptr);
  QLineEdit* formulaEdit() const { return formula_; }
  QLabel* resultLabel() const { return result_; }
  QLabel* noteLabel() const { return note_; }
  // "=": the result replaces the formula, so that the next key goes on from it.
  void evaluate();

 private:
  void press(const QString& key);
  QLabel* note_;
  QLineEdit* formula_;
  QLabel* result_;
};

}  // namespace sp::forms
