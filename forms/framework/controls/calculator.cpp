/*
 * Evaluates an arithmetic formula given as text and finds an installed desktop calculator.
 * calculate rejects foreign characters first, then evaluates each divisor alone to catch zero, and
 * last evaluates the full formula. Each refusal returns ok false with a message for the user.
 */
#include "forms/framework/controls/calculator.h"

#include <QStandardPaths>

#include "platform/report/expression.h"

namespace sp::forms {

namespace {

const QString kAllowed = QStringLiteral("0123456789.+-*/() ");

// The operand right after the "/" at `slash`: signs, then a number or a parenthesised group.
QString divisorAfter(const QString& f, int slash) {
  // Blanks and signs before the operand are skipped, so "5/ -2.5*4" yields "2.5"; the sign does
  // not matter for a test against zero.
  int i = slash + 1;
  while (i < f.size() && (f[i] == QLatin1Char(' ') || f[i] == QLatin1Char('+') || f[i] == QLatin1Char('-'))) ++i;
  if (i >= f.size()) return {};
  if (f[i] == QLatin1Char('(')) {
    int depth = 0;
    for (int j = i; j < f.size(); ++j) {
      // Depth counts nested parentheses, so "((1+2)*3)" is returned whole and not cut at its first
      // ")".
      if (f[j] == QLatin1Char('(')) ++depth;
      else if (f[j] == QLatin1Char(')') && --depth == 0) return f.mid(i, j - i + 1);
    }
    return {};
  }
  int j = i;
  while (j < f.size() && (f[j].isDigit() || f[j] == QLatin1Char('.'))) ++j;
  return f.mid(i, j - i);
}

// The formula through the report evaluator, with no names and no functions.
CalcResult evaluateArithmetic(const QString& formula) {
  // An empty registry shared by all calls; the scope keeps only its address.
  static const report::FunctionRegistry none;
  report::CompileScope scope;
  scope.functions = &none;
  QString err;
  const report::Expression e = report::Expression::compile(formula, scope, &err);
  if (!e.isValid()) return {false, {}, QStringLiteral("算式有誤,請重新輸入")};
  report::EvalContext ctx;
  const QVariant v = e.evaluate(ctx, &err);
  // Evaluation can fail after a successful compile, so the error text and the result type are both
  // checked.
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
    const QString divisor = divisorAfter(f, i);
    if (divisor.isEmpty()) return {false, {}, QStringLiteral("算式有誤,請重新輸入")};
    const CalcResult d = evaluateArithmetic(divisor);
    // The divisor's own failure is passed on with its message, before its unset value could be
    // taken for zero.
    if (!d.ok) return d;
    if (d.value.isZero()) return {false, {}, QStringLiteral("除數不可為零")};
  }
  return evaluateArithmetic(f);
}

QString desktopCalculator() {
  for (const char* p : {"gnome-calculator", "kcalc", "galculator", "mate-calc", "qalculate-gtk", "xcalc"}) {
    // findExecutable returns an empty string for a program that is not installed, and the loop
    // then tries the next name.
    const QString exe = QStandardPaths::findExecutable(QLatin1String(p));
    if (!exe.isEmpty()) return exe;
  }
  return {};
}

}  // namespace sp::forms
