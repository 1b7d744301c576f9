/*
 * Turns xBase-style expression text into a tree of Nodes and works that tree out against a row,
 * its related tables and named variables. Expression::compile hands the text to Parser, which cuts
 * it into tokens first and then builds the tree, resolving fields and functions on the way. eval
 * walks the tree for a general value, while numberOf is a shorter path for numbers that must give
 * the same answers. Faults travel as EvalError exceptions up to the Expression methods, which turn
 * them into messages, except evaluateOrThrow, which lets them pass. Compiled nodes hold column and
 * relation indexes, so the EvalContext must carry the same source and relations as the
 * CompileScope did.
 */
#include "platform/report/expression.h"

#include <QDateTime>
#include <QTime>
#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/text/big5.h"

namespace sp::report {

// ---------------------------------------------------------------- Variables

namespace {

// The key of a name: its lower case. A report sets the same few names for every row: their keys
// are kept rather than made again each time.
QString keyOf(const QString& name) {
  // A name that is ASCII without capitals is its own key and skips the cache. Other names, Chinese
  // ones included, go through the table below.
  if (std::all_of(name.begin(), name.end(), [](QChar c) { return c.unicode() < 0x80 && !(c >= u'A' && c <= u'Z'); }))
    return name;
  // One table per thread, so it needs no lock.
  thread_local QHash<QString, QString> keys;
  auto it = keys.constFind(name);
  if (it != keys.constEnd()) return *it;
  // Emptied once it has grown past 1024 names, so that a caller inventing names cannot make it
  // grow without end. The keys are simply made again on demand.
  if (keys.size() > 1024) keys.clear();
  return *keys.insert(name, name.toLower());
}

}  // namespace

void Variables::set(const QString& name, const QVariant& value) { setKeyed(keyOf(name), name, value); }

// For a caller that already holds the key. The key must be what keyOf(name) gives, otherwise get()
// will not find the value.
void Variables::setKeyed(const QString& key, const QString& name, const QVariant& value) {
  auto it = values_.find(key);
  if (it == values_.end()) {
    values_.insert(key, Entry{name, value});
    return;
  }
  // The latest spelling replaces the earlier one, so setting "Total" and then "TOTAL" leaves one
  // entry that names() lists as "TOTAL".
  it->name = name;
  it->value = value;
}

QVariant Variables::get(const QString& name, bool* found) const {
  auto it = values_.constFind(keyOf(name));
  // found separates a name that is absent from one that holds a null value, as both return an
  // empty QVariant.
  if (found) *found = it != values_.constEnd();
  return it == values_.constEnd() ? QVariant() : it->value;
}

QStringList Variables::names() const {
  QStringList out;
  for (const Entry& e : values_) out << e.name;
  return out;
}

// Finds the row of a related table that belongs to the current main row. The key lookup runs once
// per relation and row, however many expressions ask. A negative result means that there is no
// such relation, key column or matching row.
int EvalContext::relatedRow(int relation) const {
  if (!relations || relation < 0 || relation >= static_cast<int>(relations->size())) return -1;
  if (cachedRow_ != row) {
    // -3 marks a relation not yet looked up for this row, as distinct from -1, a lookup that had
    // no key column. The cache is dropped on a change of row number alone, so swapping the source
    // or relations of a context while staying on the same row would return old results.
    related_.assign(relations->size(), -3);
    cachedRow_ = row;
  }
  // A reference into the cache, so assigning r below also stores the result.
  int& r = related_[relation];
  if (r == -3) {
    const Relation& rel = (*relations)[relation];
    int keyCol = source ? source->columnIndex(rel.mainKeyColumn()) : -1;
    r = keyCol < 0 ? -1 : rel.find(source->value(row, keyCol));
  }
  return r;
}

// ---------------------------------------------------------------- tree

enum class Op { Add, Sub, Mul, Div, Mod, Pow, Eq, ExactEq, Ne, Lt, Le, Gt, Ge, Contains, And, Or };

// One step of a compiled expression. Which members count depends on kind: Const uses value, Field
// uses index, RelField uses relation and index, Binary uses op, and Call uses call and builtin.
// name serves lookup, messages and the questions asked about a tree.
struct Node {
  enum Kind { Const, Field, RelField, Var, Neg, Not, Binary, Call, Iif };
  Kind kind = Const;
  QVariant value;
  // For a Var this is a flag and not a column: -1 lets eval fall back to a field of that name, 0
  // forbids it.
  int index = -1;     // column
  int relation = -1;  // relation index
  QString name;
  Op op = Op::Add;
  Function call;  // a copy, so that replacing a function later leaves compiled expressions whole
  // A built-in the number path below computes itself (never one a registry replaced).
  enum class Builtin { None, Round, Val };
  Builtin builtin = Builtin::None;
  // Operands from left to right. An Iif has exactly three: condition, value when true, value when
  // false.
  std::vector<std::unique_ptr<Node>> kids;
};

namespace {

// The single way out for faults in compiling and evaluating. compile, evaluate and evaluateNumber
// catch EvalError; evaluateOrThrow passes it to its caller.
[[noreturn]] void fail(const QString& message) { throw EvalError{message}; }

constexpr int kMaxText = sp::text::kMaxTextLength;

// Every text the evaluator builds is checked against the limit before it is made.
void checkLength(long long length, const QString& what) {
  // The length comes in as long long, so callers must widen before they add or multiply; a sum
  // that had wrapped in int would pass the test.
  if (length > kMaxText) fail(QStringLiteral("文字長度超過 %1 個字元:%2").arg(kMaxText).arg(what));
}

[[noreturn]] void numberOverflow() { fail(QStringLiteral("運算結果超出數值範圍")); }

QString typeName(const QVariant& v) {
  switch (typeOf(v)) {
    case ValueType::Null: return QStringLiteral("空值");
    case ValueType::Text: return QStringLiteral("文字");
    case ValueType::Number: return QStringLiteral("數值");
    case ValueType::Date: return QStringLiteral("日期");
    case ValueType::DateTime: return QStringLiteral("日期時間");
    case ValueType::Logical: return QStringLiteral("邏輯");
  }
  return {};
}

[[noreturn]] void mismatch(const QString& what, const QVariant& a, const QVariant& b) {
  fail(QStringLiteral("運算式資料型態不符:%1 (%2, %3)").arg(what, typeName(a), typeName(b)));
}

// Conditions take logical values. Null counts as false, and numbers or texts are refused instead
// of being read as zero or blank.
bool truthy(const QVariant& v) {
  ValueType t = typeOf(v);
  if (t == ValueType::Logical) return v.toBool();
  if (t == ValueType::Null) return false;
  fail(QStringLiteral("運算式資料型態不符:需要邏輯值,得到%1").arg(typeName(v)));
}

// Negative places round to tens, hundreds ...; past the digits a number has, to 0.
Decimal roundTo(const Decimal& d, int places) { return d.rounded(places); }

// Counts and positions: taken in 64 bits and held within int, so that no later sum wraps.
int clampedInt(const Decimal& d) {
  // For example 3000000000 becomes 2147483647, where a plain cast to int would give an unrelated
  // number.
  return static_cast<int>(
      std::clamp<long long>(d.toLongLong(), std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// VAL: the leading number of the text, as xBase reads it ("12abc" is 12).
Decimal leadingNumber(const QString& text) {
  const QString s = text.trimmed();
  int i = 0;
  // A sign is taken just at the front, so "12-3" stops at the second sign and leaves "12". The
  // scan lets through several dots or commas; what they mean is left to Decimal::fromString. Text
  // without a leading number hands it an empty string.
  if (i < s.size() && (s[i] == QLatin1Char('-') || s[i] == QLatin1Char('+'))) ++i;
  while (i < s.size() && (s[i].isDigit() || s[i] == QLatin1Char('.') || s[i] == QLatin1Char(','))) ++i;
  return Decimal::fromString(s.left(i));
}

Decimal power(const Decimal& base, const Decimal& exp) {
  // Whole exponents from -64 to 64 are multiplied out in decimals, without binary rounding errors.
  // Others go through double and keep 10 places.
  if (exp.truncated(0) == exp && exp.abs() <= Decimal(64)) {
    long long n = exp.toLongLong();
    Decimal r(1);
    // Rounding at 18 places after each product keeps the scale from growing with the exponent. For
    // 2 to the power -2, r reaches 4 and the next line returns 1 / 4 = 0.25.
    for (long long i = 0; i < (n < 0 ? -n : n); ++i) r = (r * base).rounded(18);
    if (n < 0) return Decimal(1).divided(r, 12);
    return r;
  }
  double v = std::pow(base.toDouble(), exp.toDouble());
  // Catches both results too large for a double and undefined ones, such as the root of a negative
  // number from (-2) ^ 0.5.
  if (!std::isfinite(v)) fail(QStringLiteral("數值超出範圍"));
  return Decimal::fromDouble(v, 10);
}

// Orders two values: negative, zero or positive, of which callers should read just the sign.
// Numbers go with numbers, texts with texts, dates with dates or date-times, logicals with
// logicals. Other pairs raise the type fault, and so does a null, which binary filters out
// beforehand but function arguments do not.
int compareValues(const QVariant& a, const QVariant& b, bool exact, const QString& what) {
  ValueType ta = typeOf(a), tb = typeOf(b);
  if (ta == ValueType::Number && tb == ValueType::Number) {
    auto c = a.value<Decimal>() <=> b.value<Decimal>();
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
  }
  if (ta == ValueType::Text && tb == ValueType::Text) {
    QString x = a.toString(), y = b.toString();
    // Exact equality is that of the strings themselves. Should big5Compare call two different
    // texts equal, the result is still -1, so == cannot report them as the same.
    if (exact) return x == y ? 0 : sp::text::big5Compare(x, y) <= 0 ? -1 : 1;
    return sp::text::big5Compare(x, y);
  }
  if ((ta == ValueType::Date || ta == ValueType::DateTime) && (tb == ValueType::Date || tb == ValueType::DateTime)) {
    // A plain date counts as midnight, so a date equals a date-time of that day just when its time
    // is 00:00.
    QDateTime x = ta == ValueType::Date ? QDateTime(a.toDate(), QTime(0, 0)) : a.toDateTime();
    QDateTime y = tb == ValueType::Date ? QDateTime(b.toDate(), QTime(0, 0)) : b.toDateTime();
    // Blank dates sort before real ones: blank against real gives 0 - 1 = -1, and two blanks give
    // 0.
    if (!x.isValid() || !y.isValid()) return x.isValid() - y.isValid();
    return x < y ? -1 : (x > y ? 1 : 0);
  }
  if (ta == ValueType::Logical && tb == ValueType::Logical) return int(a.toBool()) - int(b.toBool());
  mismatch(what, a, b);
}

// Applies an operator to two values already worked out. And and Or are handled in eval, because
// there the right side may have to stay unevaluated.
QVariant binary(Op op, const QVariant& a, const QVariant& b) {
  ValueType ta = typeOf(a), tb = typeOf(b);
  const bool comparison =
      op == Op::Eq || op == Op::ExactEq || op == Op::Ne || op == Op::Lt || op == Op::Le || op == Op::Gt || op == Op::Ge;
  if (ta == ValueType::Null || tb == ValueType::Null) {
    // A comparison with null is false whichever operator is used, so both x = null and x <> null
    // are false. Arithmetic on null gives null.
    if (comparison) return false;
    return {};
  }
  switch (op) {
    case Op::Add:
      if (ta == ValueType::Number && tb == ValueType::Number) return number(a.value<Decimal>() + b.value<Decimal>());
      if (ta == ValueType::Text && tb == ValueType::Text) {
        checkLength(static_cast<long long>(a.toString().size()) + b.toString().size(), QStringLiteral("+"));
        return a.toString() + b.toString();
      }
      // Days are added to plain dates in either order; a date-time operand falls through to the
      // type fault. A blank date stays blank, because QDate::addDays returns a null date for a
      // null date.
      if (ta == ValueType::Date && tb == ValueType::Number) return a.toDate().addDays(b.value<Decimal>().toLongLong());
      if (ta == ValueType::Number && tb == ValueType::Date) return b.toDate().addDays(a.value<Decimal>().toLongLong());
      mismatch(QStringLiteral("+"), a, b);
    case Op::Sub:
      if (ta == ValueType::Number && tb == ValueType::Number) return number(a.value<Decimal>() - b.value<Decimal>());
      if (ta == ValueType::Text && tb == ValueType::Text) {
        // xBase: the left side's trailing blanks move to the end.
        QString l = a.toString();
        // Moving blanks does not change the total length, so the two sizes are enough for the
        // check.
        checkLength(static_cast<long long>(l.size()) + b.toString().size(), QStringLiteral("-"));
        QString core = sp::text::rtrim(l);
        // "AB  " - "CD" gives "ABCD  ": the core, the right side, then the two blanks taken off
        // the left.
        return core + b.toString() + QString(l.size() - core.size(), QLatin1Char(' '));
      }
      if (ta == ValueType::Date && tb == ValueType::Number) return a.toDate().addDays(-b.value<Decimal>().toLongLong());
      if (ta == ValueType::Date && tb == ValueType::Date) {
        // With a blank date on either side the difference is 0 days.
        if (!a.toDate().isValid() || !b.toDate().isValid()) return number(Decimal());
        // daysTo counts from b to a, so the 10th minus the 1st of a month is 9.
        return number(Decimal(b.toDate().daysTo(a.toDate())));
      }
      mismatch(QStringLiteral("-"), a, b);
    case Op::Mul:
    case Op::Div:
    case Op::Mod:
    case Op::Pow: {
      if (ta != ValueType::Number || tb != ValueType::Number) mismatch(QStringLiteral("算術"), a, b);
      Decimal x = a.value<Decimal>(), y = b.value<Decimal>();
      if (op == Op::Mul) return number(x * y);
      // A quotient keeps at least 10 decimals, or more if an operand has more. numberOf repeats
      // this rule, and the two have to stay alike.
      if (op == Op::Div) return number(x.divided(y, std::max({10, x.scale(), y.scale()})));
      if (op == Op::Pow) return number(power(x, y));
      // Dividing by zero has no remainder to work out; x comes back unchanged.
      if (y.isZero()) return number(x);
      // MOD takes the sign of the divisor, as xBase does.
      Decimal q = x.divided(y, 18).truncated(0);
      // The quotient was cut towards zero, so r has the sign of x here. For -7 % 3, q is -2 and r
      // is -1.
      Decimal r = x - q * y;
      // Shifts r to the divisor's sign: -1 + 3 = 2 for -7 % 3, and 1 + -3 = -2 for 7 % -3. A zero
      // remainder needs no shift.
      if (!r.isZero() && (r.isNegative() != y.isNegative())) r = r + y;
      return number(r);
    }
    case Op::Eq: return compareValues(a, b, false, QStringLiteral("=")) == 0;
    case Op::ExactEq: return compareValues(a, b, true, QStringLiteral("==")) == 0;
    case Op::Ne: return compareValues(a, b, false, QStringLiteral("<>")) != 0;
    case Op::Lt: return compareValues(a, b, false, QStringLiteral("<")) < 0;
    case Op::Le: return compareValues(a, b, false, QStringLiteral("<=")) <= 0;
    case Op::Gt: return compareValues(a, b, false, QStringLiteral(">")) > 0;
    case Op::Ge: return compareValues(a, b, false, QStringLiteral(">=")) >= 0;
    case Op::Contains:
      if (ta != ValueType::Text || tb != ValueType::Text) mismatch(QStringLiteral("$"), a, b);
      // The left text is sought in the right one, case included: "b" $ "abc" is true. An empty
      // left text is found everywhere.
      return b.toString().contains(a.toString());
    case Op::And:
    case Op::Or: break;
  }
  return {};
}

// Works a node out by recursion. Values from sources, variables and functions pass through
// normalize, so that the operators meet the evaluator's own value types.
QVariant eval(const Node& n, const EvalContext& ctx) {
  switch (n.kind) {
    case Node::Const: return n.value;
    case Node::Field: return normalize(ctx.source ? ctx.source->value(ctx.row, n.index) : QVariant());
    case Node::RelField: {
      // The index was fixed at compile time, so ctx.relations must be set and list the same
      // relations in the same order.
      const Relation& rel = (*ctx.relations)[n.relation];
      int r = ctx.relatedRow(n.relation);
      // A row without a match gives the blank of the column's type, so that the expression goes on
      // as if the related field were empty.
      if (r < 0) return blankValue(rel.target()->column(n.index).type);
      return normalize(rel.target()->value(r, n.index));
    }
    case Node::Var: {
      bool found = false;
      QVariant v;
      // Names are sought in the run's locals first, then in the caller's variables, so a local
      // hides a variable of the same name.
      if (ctx.locals) v = ctx.locals->get(n.name, &found);
      if (!found && ctx.variables) v = ctx.variables->get(n.name, &found);
      // Reached by a bare name that neither set holds at run time, for instance one compiled under
      // allowUnknownNames. A name written with m. has index 0 and skips this step.
      if (!found && ctx.source && n.index < 0) {
        int c = ctx.source->columnIndex(n.name);
        if (c >= 0) return normalize(ctx.source->value(ctx.row, c));
      }
      if (!found) fail(QStringLiteral("找不到欄位或變數:%1").arg(n.name));
      return normalize(v);
    }
    case Node::Neg: {
      QVariant v = eval(*n.kids[0], ctx);
      if (typeOf(v) == ValueType::Null) return {};
      if (typeOf(v) != ValueType::Number) fail(QStringLiteral("運算式資料型態不符:負號需要數值"));
      return number(-v.value<Decimal>());
    }
    // Since null counts as false, NOT of null is true.
    case Node::Not: return !truthy(eval(*n.kids[0], ctx));
    case Node::Binary:
      // The right side stays unevaluated when the left side decides, so a fault in it does not
      // show. Both sides must be logical or null.
      if (n.op == Op::And) return truthy(eval(*n.kids[0], ctx)) && truthy(eval(*n.kids[1], ctx));
      if (n.op == Op::Or) return truthy(eval(*n.kids[0], ctx)) || truthy(eval(*n.kids[1], ctx));
      return binary(n.op, eval(*n.kids[0], ctx), eval(*n.kids[1], ctx));
    // Just the chosen branch is evaluated. IIF(n = 0, 0, SQRT(n)) thus never computes the root for
    // zero, and a fault in the branch not taken is not raised.
    case Node::Iif: return truthy(eval(*n.kids[0], ctx)) ? eval(*n.kids[1], ctx) : eval(*n.kids[2], ctx);
    case Node::Call: {
      QVariantList args;
      args.reserve(static_cast<int>(n.kids.size()));
      // Arguments are all evaluated before the call, in order, so a registered function cannot
      // skip one as IIF does.
      for (const auto& k : n.kids) args.append(eval(*k, ctx));
      return normalize(n.call(args, ctx));
    }
  }
  return {};
}

// The value of a node when it is a number, worked out in Decimals where eval would wrap each step
// in a QVariant (a report's running sums, row after row); nullopt when it is anything else. A
// step it does not take itself (a blank operand, a text) is eval's, from that node on: the same
// answer or the same fault.
std::optional<Decimal> numberOf(const Node& n, const EvalContext& ctx) {
  // Starts the node over in eval. Operands already tried are worked out a second time, so a
  // function inside them can be called twice in one evaluation.
  auto generic = [&]() -> std::optional<Decimal> {
    const QVariant v = eval(n, ctx);
    if (isNumberVariant(v)) return v.value<Decimal>();
    return std::nullopt;
  };
  switch (n.kind) {
    case Node::Neg: {
      auto x = numberOf(*n.kids[0], ctx);
      if (!x) return generic();
      return -*x;
    }
    case Node::Binary: {
      // The remainder, powers, comparisons and logical operators are left to eval.
      if (n.op != Op::Add && n.op != Op::Sub && n.op != Op::Mul && n.op != Op::Div) return generic();
      auto x = numberOf(*n.kids[0], ctx);
      if (!x) return generic();
      auto y = numberOf(*n.kids[1], ctx);
      if (!y) return generic();
      switch (n.op) {
        case Op::Add: return *x + *y;
        case Op::Sub: return *x - *y;
        case Op::Mul: return *x * *y;
        // Division is the one operator left at this point.
        default: return x->divided(*y, std::max({10, x->scale(), y->scale()}));
      }
    }
    // No return to generic is needed here: the chosen branch has already fallen back by itself if
    // it had to.
    case Node::Iif: return truthy(eval(*n.kids[0], ctx)) ? numberOf(*n.kids[1], ctx) : numberOf(*n.kids[2], ctx);
    case Node::Call:
      if (n.builtin == Node::Builtin::Round) {
        auto x = numberOf(*n.kids[0], ctx);
        if (!x) return generic();
        auto places = numberOf(*n.kids[1], ctx);
        if (!places) return generic();
        // Uses the same two helpers as the registered ROUND, so that both paths round alike.
        // parseCall has already made sure of two arguments.
        return roundTo(*x, clampedInt(*places));
      }
      if (n.builtin == Node::Builtin::Val) {
        const QVariant v = eval(*n.kids[0], ctx);
        const ValueType t = typeOf(v);
        // The registered VAL reads a null argument as empty text; this repeats it.
        if (t == ValueType::Null) return leadingNumber(QString());
        // Not a text: the generic path calls the registered VAL, which raises the argument fault.
        if (t != ValueType::Text) return generic();
        return leadingNumber(v.toString());
      }
      return generic();
    default: return generic();
  }
}

// A number that does not fit (a product, a sum at its scale ...) is the evaluator's error.
QVariant evalChecked(const Node& n, const EvalContext& ctx) {
  // Decimal reports a result that does not fit by its own exception. Turning it into EvalError
  // here lets callers deal with a single kind of fault. numberOf is not wrapped, so evaluateNumber
  // catches both.
  try {
    return eval(n, ctx);
  } catch (const sp::db::DecimalOverflow&) {
    numberOverflow();
  }
}

// ---------------------------------------------------------------- tokenizer and parser

enum class Tok { End, Number, String, Name, Dot, LParen, RParen, Comma, Op, True, False, Null, And, Or, Not, Date };

// text holds a name or an operator, value holds a literal, and pos is the place in the source,
// used to quote the text in messages.
struct Token {
  Tok type = Tok::End;
  QString text;
  QVariant value;
  int pos = 0;
};

// Recursive descent, with one method per level from the loosest binding to the tightest: OR, AND,
// NOT, comparison, + and -, then * / %, sign, power, operand. An object serves one text, since the
// token list and position are not reset.
class Parser {
 public:
  Parser(const QString& text, const CompileScope& scope) : src_(text), scope_(scope) {
    functions_ = scope.functions ? scope.functions : &FunctionRegistry::shared();
  }

  std::unique_ptr<Node> parseAll() {
    tokenize();
    auto n = parseOr();
    // A tree can be complete before the text ends, as in "a b". The rest is refused and its first
    // 20 characters are quoted.
    if (peek().type != Tok::End) syntax(QStringLiteral("多餘的文字「%1」").arg(src_.mid(peek().pos).left(20)));
    return n;
  }

 private:
  [[noreturn]] void syntax(const QString& detail) { fail(QStringLiteral("運算式語法錯誤:%1").arg(detail)); }

  void tokenize() {
    int i = 0;
    const int n = src_.size();
    // Looking past the end yields a null character, which matches none of the tests below.
    auto at = [&](int k) { return k < n ? src_[k] : QChar(); };
    while (i < n) {
      QChar c = src_[i];
      if (c.isSpace()) {
        ++i;
        continue;
      }
      Token t;
      t.pos = i;
      if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('[')) {
        // Three kinds of quotes, without escapes: a text holding one kind has to be wrapped in
        // another, as in "it's" or [say "x"].
        QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : c;
        int end = src_.indexOf(close, i + 1);
        if (end < 0) syntax(QStringLiteral("字串沒有結尾"));
        t.type = Tok::String;
        t.value = src_.mid(i + 1, end - i - 1);
        i = end + 1;
      } else if (c == QLatin1Char('{')) {
        int end = src_.indexOf(QLatin1Char('}'), i + 1);
        if (end < 0) syntax(QStringLiteral("日期沒有結尾"));
        QString body = src_.mid(i + 1, end - i - 1).trimmed();
        // The caret of {^2024-01-31} is optional; with or without it the literal is read as year,
        // month, day.
        if (body.startsWith(QLatin1Char('^'))) body = body.mid(1).trimmed();
        QString stripped = body;
        stripped.remove(QLatin1Char('/')).remove(QLatin1Char('-')).remove(QLatin1Char('.'));
        t.type = Tok::Date;
        if (stripped.trimmed().isEmpty()) {
          // Braces holding nothing but separators, such as {} or { / / }, are a blank date. It is
          // stored as an invalid QDate, the form the date comparison and subtraction test for.
          t.value = QVariant(QDate());
        } else {
          // The order is fixed as Ymd, whatever date style the report prints in, so a literal
          // means the same date in every run.
          QDate d = parseDate(body, DateStyle::Ymd);
          if (!d.isValid()) syntax(QStringLiteral("日期格式錯誤「%1」").arg(body));
          t.value = d;
        }
        i = end + 1;
      } else if (c == QLatin1Char('.') && at(i + 1).isLetter()) {
        int end = src_.indexOf(QLatin1Char('.'), i + 1);
        // The text up to the next dot decides. In goods.price * goods.qty it is "PRICE * GOODS",
        // no known word, so the dot is a separator between alias and field; in .and. it is "AND",
        // an operator.
        QString word = end > 0 ? src_.mid(i + 1, end - i - 1).toUpper() : QString();
        static const QStringList words = {QStringLiteral("T"),  QStringLiteral("F"),    QStringLiteral("Y"),
                                          QStringLiteral("N"),  QStringLiteral("NULL"), QStringLiteral("AND"),
                                          QStringLiteral("OR"), QStringLiteral("NOT")};
        if (words.contains(word)) {
          if (word == QLatin1String("T") || word == QLatin1String("Y")) t.type = Tok::True;
          else if (word == QLatin1String("F") || word == QLatin1String("N")) t.type = Tok::False;
          else if (word == QLatin1String("NULL")) t.type = Tok::Null;
          else if (word == QLatin1String("AND")) t.type = Tok::And;
          else if (word == QLatin1String("OR")) t.type = Tok::Or;
          else t.type = Tok::Not;
          i = end + 1;
        } else {
          t.type = Tok::Dot;
          ++i;
        }
      } else if (c.isDigit() || (c == QLatin1Char('.') && at(i + 1).isDigit())) {
        int s = i;
        while (i < n && src_[i].isDigit()) ++i;
        // A dot belongs to the number just when a digit follows. In a=1.AND.b=2 the number ends at
        // 1, and the dot is left to open .AND.
        if (i < n && src_[i] == QLatin1Char('.') && at(i + 1).isDigit()) {
          ++i;
          while (i < n && src_[i].isDigit()) ++i;
        }
        t.type = Tok::Number;
        auto d = Decimal::parse(src_.mid(s, i - s));
        if (!d) syntax(QStringLiteral("數字格式錯誤"));
        t.value = number(*d);
      } else if (c.isLetter() || c == QLatin1Char('_')) {
        int s = i;
        while (i < n && (src_[i].isLetterOrNumber() || src_[i] == QLatin1Char('_'))) ++i;
        t.text = src_.mid(s, i - s);
        QString up = t.text.toUpper();
        t.type = Tok::Name;
        // The operators also work without dots and in either case, so a field called AND, OR or
        // NOT cannot be named. T, F and NULL without dots remain ordinary names.
        if (up == QLatin1String("AND")) t.type = Tok::And;
        else if (up == QLatin1String("OR")) t.type = Tok::Or;
        else if (up == QLatin1String("NOT")) t.type = Tok::Not;
      } else if (c == QLatin1Char('.')) {
        t.type = Tok::Dot;
        ++i;
      } else if (c == QLatin1Char('(')) {
        t.type = Tok::LParen;
        ++i;
      } else if (c == QLatin1Char(')')) {
        t.type = Tok::RParen;
        ++i;
      } else if (c == QLatin1Char(',')) {
        t.type = Tok::Comma;
        ++i;
      } else {
        // The first match wins, so longer operators stand before their own beginnings. With "<"
        // ahead of "<=", the text a<=b would be cut into "<" and "=" and fail to parse.
        static const QStringList ops = {
            QStringLiteral("->"), QStringLiteral("**"), QStringLiteral("=="), QStringLiteral("!="),
            QStringLiteral("<>"), QStringLiteral("<="), QStringLiteral(">="), QStringLiteral("+"),
            QStringLiteral("-"),  QStringLiteral("*"),  QStringLiteral("/"),  QStringLiteral("%"),
            QStringLiteral("^"),  QStringLiteral("="),  QStringLiteral("#"),  QStringLiteral("<"),
            QStringLiteral(">"),  QStringLiteral("$"),  QStringLiteral("!")};
        QString found;
        for (const QString& o : ops)
          if (src_.mid(i, o.size()) == o) {
            found = o;
            break;
          }
        if (found.isEmpty()) syntax(QStringLiteral("無法辨識的字元「%1」").arg(c));
        i += found.size();
        // alias->field is the older spelling of alias.field and parses the same from here on.
        if (found == QLatin1String("->")) t.type = Tok::Dot;
        else if (found == QLatin1String("!")) t.type = Tok::Not;
        else {
          t.type = Tok::Op;
          t.text = found;
        }
      }
      toks_.push_back(t);
    }
    // The closing End token lets peek() be called without a bounds check: wherever the parser
    // takes End it raises a syntax fault, so pos_ does not run beyond the list.
    Token end;
    end.pos = n;
    toks_.push_back(end);
  }

  const Token& peek() const { return toks_[pos_]; }
  Token take() { return toks_[pos_++]; }
  bool isOp(const char* o) const { return peek().type == Tok::Op && peek().text == QLatin1String(o); }

  static std::unique_ptr<Node> makeBinary(Op op, std::unique_ptr<Node> a, std::unique_ptr<Node> b) {
    auto n = std::make_unique<Node>();
    n->kind = Node::Binary;
    n->op = op;
    n->kids.push_back(std::move(a));
    n->kids.push_back(std::move(b));
    return n;
  }

  std::unique_ptr<Node> parseOr() {
    auto l = parseAnd();
    while (peek().type == Tok::Or) {
      take();
      // Looping builds the tree from the left, so a OR b OR c is evaluated left to right and stops
      // at the first true operand.
      l = makeBinary(Op::Or, std::move(l), parseAnd());
    }
    return l;
  }
  std::unique_ptr<Node> parseAnd() {
    auto l = parseNot();
    while (peek().type == Tok::And) {
      take();
      l = makeBinary(Op::And, std::move(l), parseNot());
    }
    return l;
  }
  std::unique_ptr<Node> parseNot() {
    if (peek().type == Tok::Not) {
      take();
      auto n = std::make_unique<Node>();
      n->kind = Node::Not;
      // NOT binds looser than a comparison, so NOT a = b is NOT (a = b). The recursion allows NOT
      // NOT a. The sign ! gives the same token and has the same rank.
      n->kids.push_back(parseNot());
      return n;
    }
    return parseComparison();
  }
  std::unique_ptr<Node> parseComparison() {
    auto l = parseAdditive();
    if (peek().type == Tok::Op) {
      static const QHash<QString, Op> cmp = {{QStringLiteral("="), Op::Eq},  {QStringLiteral("=="), Op::ExactEq},
                                             {QStringLiteral("<>"), Op::Ne}, {QStringLiteral("!="), Op::Ne},
                                             {QStringLiteral("#"), Op::Ne},  {QStringLiteral("<"), Op::Lt},
                                             {QStringLiteral("<="), Op::Le}, {QStringLiteral(">"), Op::Gt},
                                             {QStringLiteral(">="), Op::Ge}, {QStringLiteral("$"), Op::Contains}};
      auto it = cmp.constFind(peek().text);
      if (it != cmp.constEnd()) {
        take();
        // One comparison per level: in 1 < 2 < 3 the second < is left over and parseAll refuses
        // it. Parentheses are needed to compare a logical result.
        l = makeBinary(*it, std::move(l), parseAdditive());
      }
    }
    return l;
  }
  std::unique_ptr<Node> parseAdditive() {
    auto l = parseMultiplicative();
    while (isOp("+") || isOp("-")) {
      Op op = take().text == QLatin1String("+") ? Op::Add : Op::Sub;
      // Grouped from the left: 10 - 4 - 3 is (10 - 4) - 3 = 3.
      l = makeBinary(op, std::move(l), parseMultiplicative());
    }
    return l;
  }
  std::unique_ptr<Node> parseMultiplicative() {
    auto l = parseUnary();
    while (isOp("*") || isOp("/") || isOp("%")) {
      QString o = take().text;
      Op op = o == QLatin1String("*") ? Op::Mul : (o == QLatin1String("/") ? Op::Div : Op::Mod);
      l = makeBinary(op, std::move(l), parseUnary());
    }
    return l;
  }
  std::unique_ptr<Node> parseUnary() {
    if (isOp("-")) {
      take();
      auto n = std::make_unique<Node>();
      n->kind = Node::Neg;
      // The sign takes in a whole power, so -2^2 is -(2^2) = -4.
      n->kids.push_back(parseUnary());
      return n;
    }
    if (isOp("+")) {
      take();
      // A leading plus leaves no node and checks no type.
      return parseUnary();
    }
    return parsePower();
  }
  std::unique_ptr<Node> parsePower() {
    auto l = parsePrimary();
    if (isOp("^") || isOp("**")) {
      take();
      // The right side starts again at the sign level. This allows 2^-1 and groups powers from the
      // right: 2^3^2 is 2^9 = 512.
      l = makeBinary(Op::Pow, std::move(l), parseUnary());
    }
    return l;
  }

  std::unique_ptr<Node> constant(const QVariant& v) {
    auto n = std::make_unique<Node>();
    n->kind = Node::Const;
    n->value = v;
    return n;
  }

  // Reads one operand and consumes at least one token, which keeps the recursion moving. A name
  // followed by a parenthesis is a function call, even if a field has the same name.
  std::unique_ptr<Node> parsePrimary() {
    Token t = take();
    switch (t.type) {
      case Tok::Number:
      case Tok::String:
      case Tok::Date: return constant(t.value);
      case Tok::True: return constant(true);
      case Tok::False: return constant(false);
      case Tok::Null: return constant(QVariant());
      case Tok::LParen: {
        // Parentheses restart at the loosest level and leave no node of their own.
        auto n = parseOr();
        if (take().type != Tok::RParen) syntax(QStringLiteral("缺少右括號"));
        return n;
      }
      case Tok::Name: {
        if (peek().type == Tok::LParen) return parseCall(t.text);
        if (peek().type == Tok::Dot) {
          take();
          Token f = take();
          if (f.type != Tok::Name) syntax(QStringLiteral("「%1.」之後缺少欄位名稱").arg(t.text));
          return qualified(t.text, f.text);
        }
        return bareName(t.text);
      }
      case Tok::End: syntax(QStringLiteral("運算式不完整"));
      default: syntax(QStringLiteral("不應出現「%1」").arg(src_.mid(t.pos, 1)));
    }
  }

  std::unique_ptr<Node> parseCall(const QString& name) {
    take();  // (
    std::vector<std::unique_ptr<Node>> args;
    if (peek().type != Tok::RParen) {
      for (;;) {
        // After a comma an argument must follow, so F(a,) is a syntax fault, while F() is allowed
        // and left to the count check.
        args.push_back(parseOr());
        if (peek().type == Tok::Comma) {
          take();
          continue;
        }
        break;
      }
    }
    if (take().type != Tok::RParen) syntax(QStringLiteral("函數 %1 缺少右括號").arg(name.toUpper()));
    auto n = std::make_unique<Node>();
    n->kids = std::move(args);
    const int argc = static_cast<int>(n->kids.size());
    // IIF is settled before the registry is asked, because its branches must not be evaluated
    // beforehand. A registered function called IIF would therefore not be reached.
    if (name.compare(QLatin1String("IIF"), Qt::CaseInsensitive) == 0) {
      if (argc != 3) fail(QStringLiteral("函數 IIF 參數個數錯誤"));
      n->kind = Node::Iif;
      return n;
    }
    const FunctionRegistry::Def* def = functions_->find(name);
    if (!def) fail(QStringLiteral("找不到函數:%1").arg(name.toUpper()));
    // A negative maxArgs means no upper limit. This check is what lets the functions index their
    // required arguments directly.
    if (argc < def->minArgs || (def->maxArgs >= 0 && argc > def->maxArgs))
      fail(QStringLiteral("函數 %1 參數個數錯誤").arg(def->name));
    n->kind = Node::Call;
    n->call = def->fn;
    // The registered name, not the written one: SUBS is kept as SUBSTR, so later tests by name
    // also see through abbreviations.
    n->name = def->name;
    // Compares addresses and not names. A registry that replaced ROUND or VAL returns a Def of its
    // own, so builtin stays None and the replacement is called.
    if (def == FunctionRegistry::builtins().find(QStringLiteral("ROUND"))) n->builtin = Node::Builtin::Round;
    else if (def == FunctionRegistry::builtins().find(QStringLiteral("VAL"))) n->builtin = Node::Builtin::Val;
    return n;
  }

  std::unique_ptr<Node> qualified(const QString& alias, const QString& field) {
    auto n = std::make_unique<Node>();
    // m. means a variable and is tested first, so a source or relation with the alias m cannot be
    // reached by it.
    if (alias.compare(QLatin1String("m"), Qt::CaseInsensitive) == 0) return variable(field, true);
    if (scope_.source && !scope_.sourceAlias.isEmpty() && alias.compare(scope_.sourceAlias, Qt::CaseInsensitive) == 0) {
      int c = scope_.source->columnIndex(field);
      // Once the alias matches, a missing column is a fault; the search does not go on to the
      // relations. The same holds for the first relation with a matching alias.
      if (c < 0) fail(QStringLiteral("找不到欄位:%1.%2").arg(alias, field));
      n->kind = Node::Field;
      n->index = c;
      n->name = field;
      return n;
    }
    if (scope_.relations) {
      for (size_t r = 0; r < scope_.relations->size(); ++r) {
        const Relation& rel = (*scope_.relations)[r];
        if (rel.alias().compare(alias, Qt::CaseInsensitive) != 0) continue;
        int c = rel.target() ? rel.target()->columnIndex(field) : -1;
        if (c < 0) fail(QStringLiteral("找不到欄位:%1.%2").arg(alias, field));
        n->kind = Node::RelField;
        n->relation = static_cast<int>(r);
        n->index = c;
        n->name = alias + QLatin1Char('.') + field;
        return n;
      }
    }
    fail(QStringLiteral("找不到關聯資料表:%1").arg(alias));
  }

  std::unique_ptr<Node> variable(const QString& name, bool explicitVariable) {
    // runtimeNames are names that get their value during the run; they are accepted now without
    // one.
    bool known = (scope_.variables && scope_.variables->contains(name)) ||
                 scope_.runtimeNames.contains(name, Qt::CaseInsensitive);
    // With allowUnknownNames the question is put off, and eval raises the same fault on the row if
    // the name is still missing.
    if (!known && !scope_.allowUnknownNames) fail(QStringLiteral("找不到欄位或變數:%1").arg(name));
    auto n = std::make_unique<Node>();
    n->kind = Node::Var;
    n->name = name;
    n->index = explicitVariable ? 0 : -1;  // 0: never fall back to a field at run time
    return n;
  }

  std::unique_ptr<Node> bareName(const QString& name) {
    if (scope_.source) {
      // The main source comes first, so its field hides a variable of the same name; m.name
      // reaches the variable.
      int c = scope_.source->columnIndex(name);
      if (c >= 0) {
        auto n = std::make_unique<Node>();
        n->kind = Node::Field;
        n->index = c;
        n->name = name;
        return n;
      }
    }
    bool known = (scope_.variables && scope_.variables->contains(name)) ||
                 scope_.runtimeNames.contains(name, Qt::CaseInsensitive);
    if (!known && scope_.relations) {
      // A field of exactly one related table may be named without its alias.
      int foundRel = -1, foundCol = -1, hits = 0;
      for (size_t r = 0; r < scope_.relations->size(); ++r) {
        const Relation& rel = (*scope_.relations)[r];
        int c = rel.target() ? rel.target()->columnIndex(name) : -1;
        if (c >= 0) {
          ++hits;
          foundRel = static_cast<int>(r);
          foundCol = c;
        }
      }
      // With two or more tables holding the field, none is picked. The name goes on as a variable
      // and fails as unknown unless the scope allows unknown names.
      if (hits == 1) {
        auto n = std::make_unique<Node>();
        n->kind = Node::RelField;
        n->relation = foundRel;
        n->index = foundCol;
        n->name = name;
        return n;
      }
    }
    return variable(name, false);
  }

  QString src_;
  // Held by reference and read during parsing; the finished tree does not point back to the scope.
  const CompileScope& scope_;
  const FunctionRegistry* functions_;
  std::vector<Token> toks_;
  size_t pos_ = 0;
};

// Looks for a field or variable anywhere in the tree. A related field written with its alias is
// stored as "goods.price", so asking for "price" does not find it, while a main field written with
// its alias is stored bare and is found.
bool nodeUses(const Node& n, const QString& name) {
  if ((n.kind == Node::Field || n.kind == Node::Var || n.kind == Node::RelField) &&
      n.name.compare(name, Qt::CaseInsensitive) == 0)
    return true;
  for (const auto& k : n.kids)
    if (nodeUses(*k, name)) return true;
  return false;
}

// A blank text literal: the branch of an IIF that leaves a zero out.
bool blankText(const Node& n) {
  return n.kind == Node::Const && typeOf(n.value) == ValueType::Text && n.value.toString().trimmed().isEmpty();
}

// Tells from the shape of the tree whether a text result is a formatted number. IIF(n = 0, '',
// STR(n)) qualifies, as one branch writes a number and the other is blank. IIF(n = 0, 'none',
// STR(n)) does not, nor do two blank branches.
bool nodeWritesNumber(const Node& n) {
  if (n.kind == Node::Iif)
    return n.kids.size() == 3 && (nodeWritesNumber(*n.kids[1]) || nodeWritesNumber(*n.kids[2])) &&
           (nodeWritesNumber(*n.kids[1]) || blankText(*n.kids[1])) &&
           (nodeWritesNumber(*n.kids[2]) || blankText(*n.kids[2]));
  if (n.kind != Node::Call || n.kids.empty()) return false;
  const QString f = n.name.toUpper();
  if (f == QLatin1String("STR") || f == QLatin1String("GETCOMMA")) return true;
  if (f == QLatin1String("TRANSFORM")) {
    // A picture of digits, or one the caller hands over; "@!" and the like write texts.
    if (n.kids.size() < 2 || n.kids[1]->kind != Node::Const) return n.kids.size() == 2;
    const QString mask = n.kids[1]->value.toString();
    // "999,999" is a picture for numbers; "@!" has neither sign and is not.
    return mask.contains(QLatin1Char('9')) || mask.contains(QLatin1Char('#'));
  }
  static const QStringList kKeeps = {QStringLiteral("ALLTRIM"), QStringLiteral("LTRIM"), QStringLiteral("RTRIM"),
                                     QStringLiteral("TRIM"),    QStringLiteral("PADL"),  QStringLiteral("PADR"),
                                     QStringLiteral("PADC")};
  // Trimming and padding leave a number a number, so the answer is that of the first argument:
  // PADL(STR(n), 12) qualifies.
  return kKeeps.contains(f) && nodeWritesNumber(*n.kids[0]);
}

}  // namespace

// ---------------------------------------------------------------- Expression

Expression::Expression() = default;
Expression::~Expression() = default;
// Nodes cannot be copied, as they own their operands through unique_ptr, so copies of an
// Expression share one tree. Evaluation reads it through const references.
Expression::Expression(const Expression&) = default;
Expression& Expression::operator=(const Expression&) = default;

// Returns an expression without a tree when the text has a fault; isValid() is the test. error is
// written on a fault and left as it was on success, so a caller reusing the string must clear it.
Expression Expression::compile(const QString& text, const CompileScope& scope, QString* error) {
  Expression e;
  e.text_ = text;
  if (text.trimmed().isEmpty()) {
    if (error) *error = QStringLiteral("運算式語法錯誤:運算式是空的");
    return e;
  }
  try {
    Parser p(text, scope);
    e.root_ = p.parseAll();
  } catch (const EvalError& err) {
    if (error) *error = err.message;
    e.root_.reset();
  }
  return e;
}

// A null result may be a proper value or a fault, and error alone tells them apart. It is not
// cleared on success.
QVariant Expression::evaluate(const EvalContext& ctx, QString* error) const {
  if (!root_) {
    if (error) *error = QStringLiteral("運算式無效");
    return {};
  }
  try {
    return evalChecked(*root_, ctx);
  } catch (const EvalError& err) {
    if (error) *error = err.message;
    return {};
  }
}

QVariant Expression::evaluateOrThrow(const EvalContext& ctx) const {
  if (!root_) fail(QStringLiteral("運算式無效"));
  return evalChecked(*root_, ctx);
}

// Gives nullopt alike for a value that is no number and for a fault. A caller that needs the
// reason has to ask evaluate for it.
std::optional<Decimal> Expression::evaluateNumber(const EvalContext& ctx) const {
  if (!root_) return std::nullopt;
  try {
    return numberOf(*root_, ctx);
  } catch (const EvalError&) {
    return std::nullopt;
  } catch (const sp::db::DecimalOverflow&) {
    return std::nullopt;
  }
}

bool Expression::usesName(const QString& name) const { return root_ && nodeUses(*root_, name); }

// Answers -1 for a related field as well. Parentheses and the source's alias do not matter: (qty)
// is still a plain field.
int Expression::plainField() const { return root_ && root_->kind == Node::Field ? root_->index : -1; }

bool Expression::writesNumber() const { return root_ && nodeWritesNumber(*root_); }

QVariant evaluateText(const QString& text, const Variables& variables, QString* error,
                      const FunctionRegistry* functions) {
  // With neither source nor relations in the scope, a name can stand for a variable and nothing
  // else.
  CompileScope scope;
  scope.variables = &variables;
  scope.functions = functions;
  Expression e = Expression::compile(text, scope, error);
  if (!e.isValid()) return {};
  EvalContext ctx;
  ctx.variables = &variables;
  return e.evaluate(ctx, error);
}

// ---------------------------------------------------------------- registry

void FunctionRegistry::add(const QString& name, int minArgs, int maxArgs, Function fn) {
  auto def = std::make_shared<Def>();
  def->name = name.toUpper();
  def->minArgs = minArgs;
  def->maxArgs = maxArgs;
  def->fn = std::move(fn);
  // Adding a name again puts a new Def in place of the old one. A pointer taken from find() must
  // not be kept across that; parseCall copies the function for this reason.
  defs_[def->name] = def;
}

const FunctionRegistry::Def* FunctionRegistry::findExact(const QString& upper) const {
  auto it = defs_.find(upper);
  if (it != defs_.end()) return it->second.get();
  // A registry's own definitions come before its parent's, so adding a name here overrides the
  // inherited function without touching the parent.
  return parent_ ? parent_->findExact(upper) : nullptr;
}

void FunctionRegistry::collectNames(QStringList& out) const {
  for (const auto& [k, v] : defs_)
    if (!out.contains(k)) out << k;
  if (parent_) parent_->collectNames(out);
}

QStringList FunctionRegistry::names() const {
  QStringList out;
  collectNames(out);
  out.sort();
  return out;
}

const FunctionRegistry::Def* FunctionRegistry::find(const QString& name) const {
  QString up = name.toUpper();
  if (const Def* d = findExact(up)) return d;
  // xBase lets a function be cut to four letters or more; shorter names have to match exactly.
  if (up.size() < 4) return nullptr;
  // SUBS is SUBSTR: the shortest match wins when every other match extends it (SUBSTRC).
  QStringList hits;
  for (const QString& n : names())
    if (n.startsWith(up)) hits << n;
  if (hits.isEmpty()) return nullptr;
  // SUBS finds SUBSTR and SUBSTRC, and SUBSTR wins because the other extends it. If TOTALA and
  // TOTALB were registered, TOTA would match both, neither extends the other, and the name counts
  // as unknown.
  std::sort(hits.begin(), hits.end(), [](const QString& a, const QString& b) { return a.size() < b.size(); });
  for (const QString& h : hits)
    if (!h.startsWith(hits.first())) return nullptr;  // ambiguous
  return findExact(hits.first());
}

FunctionRegistry& FunctionRegistry::shared() {
  // Starts empty on top of the built-ins, so functions added to it extend or replace them while
  // builtins() itself stays unchanged.
  static FunctionRegistry reg(&builtins());
  return reg;
}

// ---------------------------------------------------------------- built-in functions

namespace {

QString argText(const QVariantList& a, int i, const char* fn) {
  // QList::value gives an invalid QVariant beyond the end, so an argument left out reads like
  // null: empty text here, a default Decimal in argNum, a blank date in argDate.
  QVariant v = a.value(i);
  ValueType t = typeOf(v);
  if (t == ValueType::Null) return {};
  if (t != ValueType::Text) fail(QStringLiteral("函數 %1 第 %2 個參數需要文字").arg(QLatin1String(fn)).arg(i + 1));
  return v.toString();
}
Decimal argNum(const QVariantList& a, int i, const char* fn) {
  QVariant v = a.value(i);
  ValueType t = typeOf(v);
  if (t == ValueType::Null) return {};
  if (t != ValueType::Number) fail(QStringLiteral("函數 %1 第 %2 個參數需要數值").arg(QLatin1String(fn)).arg(i + 1));
  return v.value<Decimal>();
}
int argInt(const QVariantList& a, int i, const char* fn) { return clampedInt(argNum(a, i, fn)); }
QDate argDate(const QVariantList& a, int i, const char* fn) {
  QVariant v = a.value(i);
  ValueType t = typeOf(v);
  if (t == ValueType::Date) return v.toDate();
  // The time of day is dropped.
  if (t == ValueType::DateTime) return v.toDateTime().date();
  if (t == ValueType::Null) return {};
  fail(QStringLiteral("函數 %1 第 %2 個參數需要日期").arg(QLatin1String(fn)).arg(i + 1));
}

QString big5Right(const QString& s, int bytes) {
  int w = sp::text::big5Width(s);
  if (bytes >= w) return s;
  if (bytes <= 0) return {};
  // Positions count from 1: of a text 10 bytes wide, the last 4 start at 10 - 4 + 1 = 7.
  return sp::text::big5Mid(s, w - bytes + 1, bytes);
}

QString padTo(const QString& s, int bytes, QChar fill, int where /*0 right pad,1 left pad,2 centre*/, const char* fn) {
  int w = sp::text::big5Width(s);
  if (w < bytes) checkLength(static_cast<long long>(s.size()) + (bytes - w), QLatin1String(fn));
  // A text that is too wide is cut at its end whichever side would be padded, so the first bytes
  // remain.
  if (w >= bytes) return where == 1 ? sp::text::big5Left(s, bytes) : sp::text::big5Left(s, bytes);
  int room = bytes - w;
  if (where == 0) return s + QString(room, fill);
  if (where == 1) return QString(room, fill) + s;
  // When the room is odd the extra character goes to the right: 5 is split into 2 and 3.
  return QString(room / 2, fill) + s + QString(room - room / 2, fill);
}

// Keeps the earlier of two equal values. Arguments must be of comparable types, and a null among
// them raises the type fault.
QVariant extreme(const QVariantList& a, bool wantMax) {
  QVariant best = a.value(0);
  for (int i = 1; i < a.size(); ++i) {
    int c = compareValues(a[i], best, false, wantMax ? QStringLiteral("MAX") : QStringLiteral("MIN"));
    if ((wantMax && c > 0) || (!wantMax && c < 0)) best = a[i];
  }
  return best;
}

// Sunday stands first because the index is dayOfWeek() % 7, and Qt numbers Sunday 7. Reordering
// the list would shift the names.
const char* kWeekdays[] = {"星期日", "星期一", "星期二", "星期三", "星期四", "星期五", "星期六"};
const char* kMonths[] = {"一月", "二月", "三月", "四月", "五月",   "六月",
                         "七月", "八月", "九月", "十月", "十一月", "十二月"};

}  // namespace

// Built once, on first use, and returned as const. The functions receive evaluated arguments and
// the context; parseCall has checked their number, so a[0] up to the required count exists.
const FunctionRegistry& FunctionRegistry::builtins() {
  static const FunctionRegistry reg = [] {
    FunctionRegistry r;
    using A = const QVariantList&;
    using C = const EvalContext&;
    // Takes off all white space at both ends, tabs and line ends included, while LTRIM below
    // removes just blanks.
    r.add("ALLTRIM", 1, 1, [](A a, C) { return argText(a, 0, "ALLTRIM").trimmed(); });
    r.add("LTRIM", 1, 1, [](A a, C) {
      QString s = argText(a, 0, "LTRIM");
      int i = 0;
      while (i < s.size() && s[i] == QLatin1Char(' ')) ++i;
      return s.mid(i);
    });
    r.add("RTRIM", 1, 1, [](A a, C) { return sp::text::rtrim(argText(a, 0, "RTRIM")); });
    r.add("TRIM", 1, 1, [](A a, C) { return sp::text::rtrim(argText(a, 0, "TRIM")); });
    // Text positions and lengths count Big5 bytes, as the stored fields do; the ...C forms count characters.
    r.add("LEFT", 2, 2,
          [](A a, C) { return sp::text::big5Left(argText(a, 0, "LEFT"), std::max(0, argInt(a, 1, "LEFT"))); });
    r.add("RIGHT", 2, 2, [](A a, C) { return big5Right(argText(a, 0, "RIGHT"), argInt(a, 1, "RIGHT")); });
    r.add("SUBSTR", 2, 3, [](A a, C) {
      QString s = argText(a, 0, "SUBSTR");
      int from = argInt(a, 1, "SUBSTR");
      // Without a length the rest is taken: for a width of 10 from position 4 that is 10 - 4 + 1 =
      // 7 bytes. Worked out in 64 bits, since a very negative start would wrap an int.
      long long len = a.size() > 2 ? argInt(a, 2, "SUBSTR") : static_cast<long long>(sp::text::big5Width(s)) - from + 1;
      if (from < 1 || len <= 0) return QString();
      return sp::text::big5Mid(s, from, static_cast<int>(std::min<long long>(len, std::numeric_limits<int>::max())));
    });
    r.add("LEFTC", 2, 2, [](A a, C) { return argText(a, 0, "LEFTC").left(std::max(0, argInt(a, 1, "LEFTC"))); });
    r.add("RIGHTC", 2, 2, [](A a, C) { return argText(a, 0, "RIGHTC").right(std::max(0, argInt(a, 1, "RIGHTC"))); });
    r.add("SUBSTRC", 2, 3, [](A a, C) {
      QString s = argText(a, 0, "SUBSTRC");
      int from = argInt(a, 1, "SUBSTRC");
      if (from < 1) return QString();
      return a.size() > 2 ? s.mid(from - 1, std::max(0, argInt(a, 2, "SUBSTRC"))) : s.mid(from - 1);
    });
    r.add("LEN", 1, 1, [](A a, C) { return number(Decimal(sp::text::big5Width(argText(a, 0, "LEN")))); });
    r.add("LENC", 1, 1, [](A a, C) { return number(Decimal(static_cast<int>(argText(a, 0, "LENC").size()))); });
    r.add("UPPER", 1, 1, [](A a, C) { return argText(a, 0, "UPPER").toUpper(); });
    r.add("LOWER", 1, 1, [](A a, C) { return argText(a, 0, "LOWER").toLower(); });
    r.add("PROPER", 1, 1, [](A a, C) {
      QString s = argText(a, 0, "PROPER").toLower();
      bool start = true;
      for (QChar& c : s) {
        if (start && c.isLetter()) c = c.toUpper();
        // A capital follows whatever is neither letter nor digit: "o'neil" becomes "O'Neil", while
        // "3rd" stays as it is, because the digit already ended the start.
        start = !c.isLetterOrNumber();
      }
      return s;
    });
    // A count above the limit is cut down to it here, where REPLICATE raises a fault.
    r.add("SPACE", 1, 1,
          [](A a, C) { return QString(std::clamp(argInt(a, 0, "SPACE"), 0, kMaxText), QLatin1Char(' ')); });
    r.add("REPLICATE", 2, 2, [](A a, C) {
      const QString s = argText(a, 0, "REPLICATE");
      const int times = std::clamp(argInt(a, 1, "REPLICATE"), 0, kMaxText);
      checkLength(static_cast<long long>(s.size()) * times, QStringLiteral("REPLICATE"));
      return s.repeated(times);
    });
    // Makes the three padding functions from one body. A first argument that is no text is written
    // out in the run's date style; of the fill text just the first character is used, and an empty
    // one means a blank.
    auto pad = [](const char* fn, int where) {
      return [fn, where](A a, C c) {
        QString s = typeOf(a.value(0)) == ValueType::Text ? a.value(0).toString() : toText(a.value(0), c.dateStyle);
        QString fill = a.size() > 2 ? argText(a, 2, fn) : QStringLiteral(" ");
        return padTo(s, std::max(0, argInt(a, 1, fn)), fill.isEmpty() ? QLatin1Char(' ') : fill[0], where, fn);
      };
    };
    r.add("PADR", 2, 3, pad("PADR", 0));
    r.add("PADL", 2, 3, pad("PADL", 1));
    r.add("PADC", 2, 3, pad("PADC", 2));
    r.add("STR", 1, 3, [](A a, C) {
      // Defaults are a width of 10 and no decimals. The width is checked before the text is made.
      int len = a.size() > 1 ? argInt(a, 1, "STR") : 10;
      int dec = a.size() > 2 ? argInt(a, 2, "STR") : 0;
      checkLength(len, QStringLiteral("STR"));
      return xbaseStr(argNum(a, 0, "STR"), len, dec);
    });
    r.add("VAL", 1, 1, [](A a, C) { return number(leadingNumber(argText(a, 0, "VAL"))); });
    // The number is cut to 16 bits and taken as a Unicode code unit: 65 gives "A", and so does
    // 65536 + 65.
    r.add("CHR", 1, 1, [](A a, C) { return QString(QChar(static_cast<char16_t>(argInt(a, 0, "CHR")))); });
    r.add("ASC", 1, 1, [](A a, C) {
      QString s = argText(a, 0, "ASC");
      return number(Decimal(s.isEmpty() ? 0 : static_cast<int>(s[0].unicode())));
    });
    r.add("AT", 2, 3, [](A a, C) {
      QString needle = argText(a, 0, "AT"), hay = argText(a, 1, "AT");
      int occ = a.size() > 2 ? argInt(a, 2, "AT") : 1;
      int pos = -1;
      for (int k = 0; k < occ; ++k) {
        // Searching on from the next character counts overlapping hits: the second "aa" in "aaaa"
        // is at position 2. An occurrence below 1 skips the loop and gives 0.
        pos = hay.indexOf(needle, pos + 1);
        if (pos < 0) break;
      }
      return number(Decimal(pos < 0 || needle.isEmpty() ? 0 : pos + 1));
    });
    r.add("ATC", 2, 2, [](A a, C) {
      QString needle = argText(a, 0, "ATC"), hay = argText(a, 1, "ATC");
      int pos = needle.isEmpty() ? -1 : hay.indexOf(needle, 0, Qt::CaseInsensitive);
      return number(Decimal(pos + 1));
    });
    r.add("RAT", 2, 2, [](A a, C) {
      QString needle = argText(a, 0, "RAT"), hay = argText(a, 1, "RAT");
      int pos = needle.isEmpty() ? -1 : hay.lastIndexOf(needle);
      return number(Decimal(pos + 1));
    });
    r.add("OCCURS", 2, 2, [](A a, C) {
      QString needle = argText(a, 0, "OCCURS"), hay = argText(a, 1, "OCCURS");
      // QString::count includes overlapping hits, so "aa" occurs twice in "aaa".
      return number(Decimal(needle.isEmpty() ? 0 : static_cast<int>(hay.count(needle))));
    });
    r.add("STRTRAN", 2, 3, [](A a, C) {
      QString s = argText(a, 0, "STRTRAN"), from = argText(a, 1, "STRTRAN");
      QString to = a.size() > 2 ? argText(a, 2, "STRTRAN") : QString();
      // An empty search text leaves s alone; QString::replace would insert the new text between
      // all characters.
      if (from.isEmpty()) return s;
      if (to.size() > from.size()) {
        // The count may include overlapping hits that replace would not take, so the estimate can
        // be too high but not too low. A replacement that is no longer than the search text cannot
        // lengthen s and needs no check.
        const long long hits = s.count(from);
        checkLength(s.size() + hits * (to.size() - from.size()), QStringLiteral("STRTRAN"));
      }
      return s.replace(from, to);
    });
    r.add("STUFF", 4, 4, [](A a, C) {
      QString s = argText(a, 0, "STUFF");
      const long long from = std::max(1, argInt(a, 1, "STUFF")), len = std::max(0, argInt(a, 2, "STUFF"));
      const QString value = argText(a, 3, "STUFF");
      const QString head = s.left(from - 1);
      // STUFF("abcdef", 2, 3, "X"): the head is "a", the tail starts at index 2 - 1 + 3 = 4 with
      // "ef", and the result is "aXef". A length of 0 inserts without removing.
      const long long tailFrom = from - 1 + len;
      const QString tail = tailFrom >= s.size() ? QString() : s.mid(tailFrom);
      checkLength(static_cast<long long>(head.size()) + value.size() + tail.size(), QStringLiteral("STUFF"));
      return head + value + tail;
    });
    // Stops at the first equal item, so an item of another type is a fault just when it comes
    // before the hit.
    r.add("INLIST", 2, -1, [](A a, C) {
      for (int i = 1; i < a.size(); ++i)
        if (compareValues(a[0], a[i], false, QStringLiteral("INLIST")) == 0) return true;
      return false;
    });
    r.add("BETWEEN", 3, 3, [](A a, C) {
      // Both limits count as inside. Unlike >= and <=, which give false on null, a null here
      // raises the type fault.
      return compareValues(a[0], a[1], false, QStringLiteral("BETWEEN")) >= 0 &&
             compareValues(a[0], a[2], false, QStringLiteral("BETWEEN")) <= 0;
    });
    // Both arguments were evaluated before the call, so a fault in the second shows even when the
    // first is used. IIF is the form that avoids this.
    r.add("NVL", 2, 2, [](A a, C) { return typeOf(a[0]) == ValueType::Null ? a[1] : a[0]; });
    r.add("EVL", 2, 2, [](A a, C) { return isEmptyValue(a[0]) ? a[1] : a[0]; });
    r.add("ISNULL", 1, 1, [](A a, C) { return typeOf(a[0]) == ValueType::Null; });
    r.add("EMPTY", 1, 1, [](A a, C) { return isEmptyValue(a[0]); });
    r.add("ISBLANK", 1, 1, [](A a, C) { return isEmptyValue(a[0]); });
    r.add("TRANSFORM", 1, 2,
          [](A a, C c) { return transform(a[0], a.size() > 1 ? argText(a, 1, "TRANSFORM") : QString(), c.dateStyle); });
    r.add("DTOC", 1, 2, [](A a, C c) {
      QDate d = argDate(a, 0, "DTOC");
      // Just 1 as second argument selects the fixed form; other numbers give the run's date style.
      // A blank date is eight blanks, so the width stays the same.
      if (a.size() > 1 && argInt(a, 1, "DTOC") == 1)
        return d.isValid() ? d.toString(QStringLiteral("yyyyMMdd")) : QString(8, ' ');
      return formatDate(d, c.dateStyle);
    });
    // Year first and fixed in width, so the texts sort in date order, with blank dates ahead of
    // the rest.
    r.add("DTOS", 1, 1, [](A a, C) {
      QDate d = argDate(a, 0, "DTOS");
      return d.isValid() ? d.toString(QStringLiteral("yyyyMMdd")) : QString(8, QLatin1Char(' '));
    });
    // Reads the text in the run's date style, unlike a date literal, which is read as year, month,
    // day.
    r.add("CTOD", 1, 1, [](A a, C c) { return QVariant(parseDate(argText(a, 0, "CTOD"), c.dateStyle)); });
    r.add("DATE", 0, 3, [](A a, C c) {
      if (a.isEmpty()) return QVariant(c.currentDate());
      // The registry's range of 0 to 3 also lets one or two arguments compile; they are refused
      // here, when the expression is evaluated.
      if (a.size() != 3) fail(QStringLiteral("函數 DATE 參數個數錯誤"));
      return QVariant(QDate(argInt(a, 0, "DATE"), argInt(a, 1, "DATE"), argInt(a, 2, "DATE")));
    });
    // Reads the clock at each call, so rows of one run can show different times. An argument is
    // accepted and ignored.
    r.add("TIME", 0, 1, [](A, C) { return QTime::currentTime().toString(QStringLiteral("HH:mm:ss")); });
    r.add("DATETIME", 0, 0, [](A, C) { return QDateTime::currentDateTime(); });
    r.add("YEAR", 1, 1, [](A a, C) {
      QDate d = argDate(a, 0, "YEAR");
      // A blank date gives 0 here and in MONTH, DAY and DOW, so the result remains a number.
      return number(Decimal(d.isValid() ? d.year() : 0));
    });
    r.add("MONTH", 1, 1, [](A a, C) {
      QDate d = argDate(a, 0, "MONTH");
      return number(Decimal(d.isValid() ? d.month() : 0));
    });
    r.add("DAY", 1, 1, [](A a, C) {
      QDate d = argDate(a, 0, "DAY");
      return number(Decimal(d.isValid() ? d.day() : 0));
    });
    r.add("DOW", 1, 1, [](A a, C) {
      QDate d = argDate(a, 0, "DOW");
      return number(Decimal(d.isValid() ? d.dayOfWeek() % 7 + 1 : 0));  // Sunday is 1
    });
    r.add("CDOW", 1, 1, [](A a, C) {
      QDate d = argDate(a, 0, "CDOW");
      return d.isValid() ? QString::fromUtf8(kWeekdays[d.dayOfWeek() % 7]) : QString();
    });
    r.add("CMONTH", 1, 1, [](A a, C) {
      QDate d = argDate(a, 0, "CMONTH");
      return d.isValid() ? QString::fromUtf8(kMonths[d.month() - 1]) : QString();
    });
    r.add("GOMONTH", 2, 2, [](A a, C) {
      QDate d = argDate(a, 0, "GOMONTH");
      // QDate::addMonths holds the day within the target month: January 31 plus one month is the
      // last day of February.
      return QVariant(d.isValid() ? d.addMonths(argInt(a, 1, "GOMONTH")) : QDate());
    });
    r.add("ROUND", 2, 2, [](A a, C) { return number(roundTo(argNum(a, 0, "ROUND"), argInt(a, 1, "ROUND"))); });
    // Cuts towards zero, so -2.5 gives -2; FLOOR gives -3.
    r.add("INT", 1, 1, [](A a, C) { return number(argNum(a, 0, "INT").truncated(0)); });
    r.add("ABS", 1, 1, [](A a, C) { return number(argNum(a, 0, "ABS").abs()); });
    r.add("SIGN", 1, 1, [](A a, C) { return number(Decimal(argNum(a, 0, "SIGN").sign())); });
    r.add("CEILING", 1, 1, [](A a, C) {
      Decimal d = argNum(a, 0, "CEILING"), t = d.truncated(0);
      // The cut value is already the ceiling for negative numbers: -2.5 gives -2. For 2.1 it is 2,
      // which is smaller, so 1 is added.
      return number(t < d ? t + Decimal(1) : t);
    });
    r.add("FLOOR", 1, 1, [](A a, C) {
      Decimal d = argNum(a, 0, "FLOOR"), t = d.truncated(0);
      // The mirror case: -2.5 is cut to -2, which is larger, so 1 is taken off to give -3.
      return number(t > d ? t - Decimal(1) : t);
    });
    // Goes through binary so that MOD and % agree on signs and on a zero divisor. They differ on
    // null: argNum has turned it into a number, whereas % returns null.
    r.add("MOD", 2, 2,
          [](A a, C) { return binary(Op::Mod, number(argNum(a, 0, "MOD")), number(argNum(a, 1, "MOD"))); });
    r.add("SQRT", 1, 1, [](A a, C) {
      Decimal d = argNum(a, 0, "SQRT");
      // Refused up front, as std::sqrt would return NaN. Other results keep 10 decimals.
      if (d.isNegative()) fail(QStringLiteral("函數 SQRT 不能用於負數"));
      return number(Decimal::fromDouble(std::sqrt(d.toDouble()), 10));
    });
    r.add("MAX", 2, -1, [](A a, C) { return extreme(a, true); });
    r.add("MIN", 2, -1, [](A a, C) { return extreme(a, false); });
    r.add("TTOC", 1, 1, [](A a, C c) { return toText(a[0], c.dateStyle); });
    return r;
  }();
  return reg;
}

}  // namespace sp::report
