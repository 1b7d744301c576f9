/*
 * Works out typed arithmetic, looks for a calculator program on the desktop, and provides a small
 * keypad dialog. The dialog's keys edit one formula line; "=" or Return passes its text to
 * calculate. That function filters the characters, tests each divisor for zero and only then
 * evaluates the whole formula. Failures travel back as a CalcResult with ok false and a message,
 * which the dialog shows in place of a result.
 */
#include "forms/framework/calculator.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

#include "platform/report/expression.h"

namespace sp::forms {

namespace {

// Letters and quotes are missing on purpose: with this filter no name, function call or text
// literal can reach the evaluator.
const QString kAllowed = QStringLiteral("0123456789.+-*/() ");

// The operand right after the "/" at `slash`: signs, then a number or a parenthesised group.
QString divisorAfter(const QString& f, int slash) {
  // For "8/-(1+1)*3" with slash 1, the sign at 2 is skipped, the group opens at 3 and closes at 7,
  // and "(1+1)" is returned. Dropping the sign is harmless because the caller only tests the
  // operand for zero.
  int i = slash + 1;
  while (i < f.size() && (f[i] == QLatin1Char(' ') || f[i] == QLatin1Char('+') || f[i] == QLatin1Char('-'))) ++i;
  if (i >= f.size()) return {};
  if (f[i] == QLatin1Char('(')) {
    int depth = 0;
    for (int j = i; j < f.size(); ++j) {
      if (f[j] == QLatin1Char('(')) ++depth;
      else if (f[j] == QLatin1Char(')') && --depth == 0) return f.mid(i, j - i + 1);
    }
    // A group that is never closed gives an empty string, which calculate reports as a faulty
    // formula.
    return {};
  }
  int j = i;
  while (j < f.size() && (f[j].isDigit() || f[j] == QLatin1Char('.'))) ++j;
  return f.mid(i, j - i);
}

// The formula through the report evaluator, with no names and no functions.
CalcResult evaluateArithmetic(const QString& formula) {
  // Static, so the empty registry is built once and outlives the scope that points to it.
  static const report::FunctionRegistry none;
  report::CompileScope scope;
  scope.functions = &none;
  QString err;
  const report::Expression e = report::Expression::compile(formula, scope, &err);
  if (!e.isValid()) return {false, {}, QStringLiteral("算式有誤,請重新輸入")};
  report::EvalContext ctx;
  const QVariant v = e.evaluate(ctx, &err);
  // The type is checked too, since value<db::Decimal>() on another type would quietly give a
  // default value.
  if (!err.isEmpty() || v.typeId() != qMetaTypeId<db::Decimal>())
    return {false, {}, QStringLiteral("算式有誤,請重新輸入")};
  return {true, v.value<db::Decimal>(), {}};
}

}  // namespace

CalcResult calculate(const QString& formula) {
  const QString f = formula.trimmed();
  if (f.isEmpty()) return {false, {}, QStringLiteral("請輸入算式")};
  for (QChar c : f)
    if (!kAllowed.contains(c)) return {false, {}, QStringLiteral("算式只能有數字、+ - * / 及括號")};
  // The evaluator gives 0 for a division by zero, as xBase does; a calculator refuses it.
  for (int i = f.indexOf(QLatin1Char('/')); i >= 0; i = f.indexOf(QLatin1Char('/'), i + 1)) {
    // Every slash is visited, nested ones included: in "1/(1+4/(3-3))" the first divisor comes to
    // 1 and passes, and the second, "(3-3)", is refused.
    const QString divisor = divisorAfter(f, i);
    if (divisor.isEmpty()) return {false, {}, QStringLiteral("算式有誤,請重新輸入")};
    const CalcResult d = evaluateArithmetic(divisor);
    if (!d.ok) return d;
    if (d.value.isZero()) return {false, {}, QStringLiteral("除數不可為零")};
  }
  return evaluateArithmetic(f);
}

QString desktopCalculator() {
  // The order is the preference: the first program found on the search path wins, and its full
  // path is returned.
  for (const char* p : {"gnome-calculator", "kcalc", "galculator", "mate-calc", "qalculate-gtk", "xcalc"}) {
    const QString exe = QStandardPaths::findExecutable(QLatin1String(p));
    if (!exe.isEmpty()) return exe;
  }
  return {};
}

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
  // Created without a parent; addLayout below hands it to the dialog's layout.
  auto* keys = new QGridLayout;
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
      // Buttons in a QDialog are auto-default, so without this Return in the formula line would
      // also click a key.
      b->setAutoDefault(false);
      b->setFocusPolicy(Qt::NoFocus);
      b->setMinimumHeight(36);
      // The key is captured by value because the loop variable is gone when the click comes.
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
    formula_->backspace();
  } else {
    // Inserts at the cursor and replaces selected text, so keys can also correct the middle of a
    // formula.
    formula_->insert(key);
  }
  formula_->setFocus();
}

void CalculatorDialog::evaluate() {
  const CalcResult r = calculate(formula_->text());
  if (!r.ok) {
    // The formula is left as typed so that the user can correct it.
    result_->setText(r.message);
    return;
  }
  // Must come before the formula is overwritten, as it still reads the old text: "2+3" is shown to
  // the left of the equals sign.
  result_->setText(formula_->text().trimmed() + QStringLiteral(" = ") + r.value.toString());
  formula_->setText(r.value.toString());
}

}  // namespace sp::forms
