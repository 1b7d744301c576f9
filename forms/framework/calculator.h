#pragma once
// The calculator of the help bar: the desktop's own when one is installed, else the small
// calculator of this program, which works out an arithmetic formula exactly with the report
// evaluator's numbers.
#include <QDialog>
#include <QString>

#include "platform/db/decimal.h"

class QLabel;
class QLineEdit;

namespace sp::forms {

struct CalcResult {
  bool ok = false;
  db::Decimal value;
  QString message;  // why the formula was refused
};

// Numbers, + - * /, parentheses and blanks; a division by zero is refused.
CalcResult calculate(const QString& formula);

// The desktop calculator program found on this computer; empty when there is none.
QString desktopCalculator();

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
