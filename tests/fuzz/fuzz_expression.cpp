// The expression evaluator: any text compiles or is refused with a message, and whatever
// compiles evaluates to a value or an error message over rows of every column type.
#include <QDateTime>

#include "fuzzsupport.h"
#include "platform/db/decimal.h"
#include "platform/report/datasource.h"
#include "platform/report/expression.h"
#include "platform/report/value.h"

namespace {

using namespace sp::report;
using sp::db::Decimal;

// Compiles arbitrary text as a report expression and evaluates it over three fixed rows that cover
// each column type. The tables, the relation and the named values are built once and shared by all
// inputs, read only through a const reference. Compilation comes first and decides which names are
// known, then each row supplies its values through an EvalContext. A refusal or an evaluation
// error is an accepted outcome, but a refusal must say why. Finally the same text goes through the
// one-call form, which sees named values only.
QVariant num(const char* s) { return QVariant::fromValue(*Decimal::parse(QString::fromLatin1(s))); }

// relations points at goods inside the same object, so a copied World would still refer to the
// tables of the first one.
struct World {
  MemoryDataSource lines{{{QStringLiteral("goodno"), ColumnType::Text, 10},
                          {QStringLiteral("qty"), ColumnType::Number, 10, 2},
                          {QStringLiteral("amount"), ColumnType::Number, 14, 4},
                          {QStringLiteral("tradedate"), ColumnType::Date},
                          {QStringLiteral("stamp"), ColumnType::DateTime},
                          {QStringLiteral("taxmark"), ColumnType::Logical},
                          {QStringLiteral("rem"), ColumnType::Memo}}};
  MemoryDataSource goods{{{QStringLiteral("goodno"), ColumnType::Text, 10},
                          {QStringLiteral("goodname"), ColumnType::Text, 40},
                          {QStringLiteral("price"), ColumnType::Number, 12, 2}}};
  std::vector<Relation> relations;
  Variables variables;
  Variables locals;

  World() {
    // The goodno matches the single goods row, so the relation finds a partner here. The amount is
    // negative and the date is a leap day.
    lines.addRow({QStringLiteral("A001"), num("3.5"), num("-12345678901.2345"), QDate(2024, 2, 29),
                  QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59)), true, QStringLiteral("備註\r\n第二行")});
    // No goods row has this code, so the relation finds nothing. Zero, invalid dates and an empty
    // memo stand beside the smallest amount that four decimals can hold.
    lines.addRow({QStringLiteral("中文碼"), num("0"), num("0.0001"), QDate(), QDateTime(), false, QString()});
    lines.addRow({});  // all null
    goods.addRow({QStringLiteral("A001"), QStringLiteral("紅茶"), num("35")});
    relations.emplace_back(QStringLiteral("goods"), &goods, QStringLiteral("goodno"), QStringLiteral("goodno"));
    variables.set(QStringLiteral("nTotpage"), num("12"));
    variables.set(QStringLiteral("cTitle"), QStringLiteral("銷貨單"));
    variables.set(QStringLiteral("dToday"), QDate(2024, 5, 31));
    variables.set(QStringLiteral("lFlag"), true);
    locals.set(QStringLiteral("_PAGENO"), 3);
    locals.set(QStringLiteral("nSum"), num("99999999999999.99"));
  }
};

const World& world() {
  // Built on the first call, which the initializer makes, and kept until the process ends.
  static const World w;
  return w;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  sp::fuzz::ensureApp(false);
  (void)world();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const char* target = "expression";
  const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
  const World& w = world();
  CompileScope scope;
  scope.source = &w.lines;
  scope.sourceAlias = QStringLiteral("opitem");
  scope.relations = &w.relations;
  scope.variables = &w.variables;
  // These two are set only in locals, which the scope does not receive, so the compiler has to be
  // told their names. Their values arrive later through ctx.locals.
  scope.runtimeNames = {QStringLiteral("_PAGENO"), QStringLiteral("nSum")};
  QString err;
  Expression e = Expression::compile(text, scope, &err);
  if (!e.isValid()) {
    FUZZ_CHECK(target, !err.isEmpty(), QStringLiteral("a refusal without its message"));
    // Names looked up at run time, as the spreadsheet report does.
    scope.allowUnknownNames = true;
    // Emptied so that the message of the first attempt is not taken for one of the second.
    err.clear();
    e = Expression::compile(text, scope, &err);
    if (!e.isValid()) return 0;
  }
  (void)e.plainField();
  (void)e.usesName(QStringLiteral("qty"));
  for (int row = 0; row < w.lines.rowCount(); ++row) {
    EvalContext ctx;
    ctx.source = &w.lines;
    ctx.row = row;
    ctx.relations = &w.relations;
    ctx.locals = &w.locals;
    ctx.variables = &w.variables;
    // Row 1 uses one date style and rows 0 and 2 the other, so both are run for each expression
    // that evaluates.
    ctx.dateStyle = row == 1 ? DateStyle::Iso : DateStyle::Roc;
    // A fixed day makes an input give the same result whenever it is run again.
    ctx.today = QDate(2024, 12, 31);
    err.clear();
    const QVariant v = e.evaluate(ctx, &err);
    // A value that came with an error is not printed, and the next row is still tried.
    if (!err.isEmpty()) continue;
    // The forms a field object prints the value in.
    (void)toText(v, ctx.dateStyle);
    (void)transform(v, QStringLiteral("@Z 999,999,999.99"), ctx.dateStyle);
  }
  // The points formula: compiled and run in one call over named values only.
  err.clear();
  (void)evaluateText(text, w.variables, &err);
  return 0;
}
