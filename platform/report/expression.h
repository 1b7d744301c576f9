#pragma once
// The expression language of report layouts, the spreadsheet report, chart data and the
// points formula. (The sales lines' arithmetic formulas have an exact evaluator of their own.)
// It only reads: fields of the current row (and of related rows), named variables
// handed over by the caller, literals and the functions in a FunctionRegistry.
// Nothing outside runs: no macro expansion, no file or shell access.
//
// Syntax (xBase flavoured, case-insensitive names):
//   literals   12  12.50  'text'  "text"  [text]  .T.  .F.  .NULL.  {^2024-05-31}  {}
//   names      goodno   goods.goodname   goods->goodname   m.nTotpage
//   operators  + - * / % ^ **   = == <> != # < <= > >= $   AND OR NOT .AND. .OR. .NOT. !
//   calls      IIF(cond, a, b)  ALLTRIM(x)  TRANSFORM(n, '999,999.99') ...
// Numbers are exact sp::db::Decimal values throughout.
#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include "platform/report/datasource.h"
#include "platform/report/functionregistry.h"
#include "platform/report/value.h"
#include "platform/report/variables.h"

namespace sp::report {

// Thrown by functions and operators while evaluating; Expression::evaluate turns it into a message.
struct EvalError {
  QString message;
};

struct EvalContext {
  const DataSource* source = nullptr;
  int row = -1;
  const std::vector<Relation>* relations = nullptr;
  const Variables* locals = nullptr;     // looked up first (report variables, page numbers)
  const Variables* variables = nullptr;  // the caller's named values
  DateStyle dateStyle = DateStyle::Roc;
  QDate today;  // DATE(); the current date when invalid

  QDate currentDate() const { return today.isValid() ? today : QDate::currentDate(); }
  int relatedRow(int relation) const;  // cached per row

 private:
  mutable int cachedRow_ = -2;
  mutable std::vector<int> related_;
};

// What names an expression may use, checked when it is compiled.
struct CompileScope {
  const DataSource* source = nullptr;
  QString sourceAlias;  // alias.field of the main source, if it has one
  const std::vector<Relation>* relations = nullptr;
  const Variables* variables = nullptr;         // caller's values known now
  QStringList runtimeNames;                     // names that only exist while running (report variables, _PAGENO)
  bool allowUnknownNames = false;               // look unknown names up at run time instead of refusing them
  const FunctionRegistry* functions = nullptr;  // null: FunctionRegistry::shared()
};

struct Node;

class Expression {
 public:
  Expression();
  ~Expression();
  Expression(const Expression&);
  Expression& operator=(const Expression&);

  // On failure returns an invalid expression and a message naming the fault.
  static Expression compile(const QString& text, const CompileScope& scope, QString* error);

  bool isValid() const { return root_ != nullptr; }
  const QString& text() const { return text_; }
  QVariant evaluate(const EvalContext& ctx, QString* error) const;
  QVariant evaluateOrThrow(const EvalContext& ctx) const;  // throws EvalError
  // The value when evaluate gives a number, found without a QVariant for each step; nullopt
  // when it gives anything else or fails (evaluate then says which).
  std::optional<Decimal> evaluateNumber(const EvalContext& ctx) const;
  // True when the expression names `name` (a field or variable), case-insensitive.
  bool usesName(const QString& name) const;
  // The column when the expression is one plain field of the main source, else -1.
  int plainField() const;
  // True when the expression writes a number as text (STR, TRANSFORM with a digit picture,
  // GETCOMMA, seen through trims and pads and through an IIF whose other branch is blank): its
  // result, read back by shownNumber(), is that number as printed.
  bool writesNumber() const;

 private:
  std::shared_ptr<const Node> root_;
  QString text_;
};

// Compile-and-run in one call, for formulas kept as text (points).
QVariant evaluateText(const QString& text, const Variables& variables, QString* error,
                      const FunctionRegistry* functions = nullptr);

}  // namespace sp::report
