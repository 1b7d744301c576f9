/*
 * Lays out a note, a formula line, a result label and a grid of keys, and turns key presses into
 * edits of the formula. The clicked keys go through press, while Return in the formula line calls
 * evaluate directly. Both ways end in calculate, whose value or message fills the result label.
 */
#include "forms/framework/controls/calculatordialog.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "forms/framework/controls/calculator.h"

namespace sp::forms {

CalculatorDialog::CalculatorDialog(const QString& note, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("calculator"));
  setWindowTitle(QStringLiteral("計算機"));
  setAccessibleName(windowTitle());
  auto* lay = new QVBoxLayout(this);
  note_ = new QLabel(note, this);
  note_->setObjectName(QStringLiteral("note"));
  note_->setAccessibleName(note);
  note_->setWordWrap(true);
  lay->addWidget(note_);
  formula_ = new QLineEdit(this);
  formula_->setObjectName(QStringLiteral("formula"));
  formula_->setAccessibleName(QStringLiteral("算式"));
  formula_->setAlignment(Qt::AlignRight);
  lay->addWidget(formula_);
  result_ = new QLabel(this);
  result_->setObjectName(QStringLiteral("result"));
  result_->setAccessibleName(QStringLiteral("結果"));
  result_->setAlignment(Qt::AlignRight);
  result_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  lay->addWidget(result_);
  auto* keys = new QGridLayout;
  // Rows and columns here are the grid positions, and the loop bounds below must match this table.
  // Each text is also the value that press receives, so a changed "=", "C" or "←" must be changed
  // there too.
  const char* rows[][4] = {
      {"7", "8", "9", "/"}, {"4", "5", "6", "*"}, {"1", "2", "3", "-"}, {"0", ".", "=", "+"}, {"(", ")", "←", "C"}};
  for (int r = 0; r < 5; ++r) {
    for (int c = 0; c < 4; ++c) {
      const QString key = QString::fromUtf8(rows[r][c]);
      auto* b = new QPushButton(key, this);
      b->setObjectName(QStringLiteral("key") + key);
      b->setAccessibleName(key == QStringLiteral("←")   ? QStringLiteral("倒退")
                           : key == QStringLiteral("C") ? QStringLiteral("清除")
                                                        : key);
      b->setAutoDefault(false);
      // Clicking a key leaves the focus and cursor in the formula line.
      b->setFocusPolicy(Qt::NoFocus);
      b->setMinimumHeight(36);
      connect(b, &QPushButton::clicked, this, [this, key] { press(key); });
      keys->addWidget(b, r, c);
    }
  }
  lay->addLayout(keys);
  connect(formula_, &QLineEdit::returnPressed, this, &CalculatorDialog::evaluate);
  setMinimumWidth(280);
}

void CalculatorDialog::press(const QString& key) {
  if (key == QStringLiteral("=")) evaluate();
  else if (key == QStringLiteral("C")) {
    formula_->clear();
    result_->clear();
  } else if (key == QStringLiteral("←")) {
    // Removes the selection if there is one, otherwise the character before the cursor.
    formula_->backspace();
  } else {
    formula_->insert(key);
  }
  // Typing can go on in the formula line wherever the focus was before the click.
  formula_->setFocus();
}

void CalculatorDialog::evaluate() {
  const CalcResult r = calculate(formula_->text());
  if (!r.ok) {
    result_->setText(r.message);
    return;
  }
  result_->setText(formula_->text().trimmed() + QStringLiteral(" = ") + r.value.toString());
  // setText leaves the cursor at the end, so pressing "*" and "4" next multiplies the result by 4.
  formula_->setText(r.value.toString());
}

}  // namespace sp::forms
