/*
 * Reads a text file of assignments, compiles it and runs it against a bill to get the new points
 * and the cash points. load() must come before evaluate(): it fills statements_ or records fault_,
 * and evaluate() looks at the fault first. Compilation and evaluation share headerColumns() and
 * inputs(), so the names a formula compiles with are the ones it gets at run time. Statements run
 * in file order and pass values on through variables; the bill is written by applyPointsFormula(),
 * not by the formula.
 */
#include "pos/rules/pointsformula.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include "frame/settings/globals.h"
#include "frame/settings/settingscatalog.h"
#include "platform/db/cursor.h"
#include "platform/db/schema.h"
#include "platform/report/datasource.h"
#include "platform/report/value.h"
#include "pos/rules/orderbill.h"

namespace sp::pos {

namespace st = frame::setting;

namespace {

const QString kNewPoint = QStringLiteral("nNew_point");
const QString kCashPoint = QStringLiteral("nCash_point");
const QString kHeaderAlias = QStringLiteral("outp_v");

// The bill header's columns, as the formula names them; the formula compiles against these,
// and each run hands the header row's values in the same order.
const report::MemoryDataSource& headerColumns() {
  static report::MemoryDataSource cols;
  // Filled on first use. If the view is not registered yet the list stays empty and the next call
  // tries again.
  if (cols.columnCount() == 0)
    if (const db::ViewDef* v = db::Registry::instance().view(kHeaderAlias))
      for (const db::ViewColumn& c : v->columns) cols.addColumn({c.name});
  return cols;
}

report::Variables inputs(const PointsInput& in) {
  report::Variables v;
  v.set(QStringLiteral("nOut_amt"), QVariant::fromValue(in.outAmt));
  v.set(QStringLiteral("nOut_qty"), QVariant::fromValue(in.outQty));
  v.set(QStringLiteral("cOut_ctmno"), in.ctmno);
  // Both results start at 0, so a formula that assigns just one of them yields 0 for the other.
  v.set(kNewPoint, QVariant::fromValue(Decimal(0)));
  v.set(kCashPoint, QVariant::fromValue(Decimal(0)));
  return v;
}

// The text without its comment: && outside quotes and what follows.
QString withoutComment(const QString& line) {
  QChar quote;
  for (int i = 0; i < line.size(); ++i) {
    const QChar c = line.at(i);
    // Inside quotes only the same quote character ends the string, so an && or the other kind of
    // quote there is plain text.
    if (!quote.isNull()) {
      if (c == quote) quote = QChar();
    } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
      quote = c;
    } else if (c == QLatin1Char('&') && i + 1 < line.size() && line.at(i + 1) == QLatin1Char('&')) {
      return line.left(i);
    }
  }
  return line;
}

bool commentLine(const QString& t) {
  if (t.startsWith(QLatin1Char('*'))) return true;
  // NOTE must stand alone or be followed by a blank, so an assignment to a name such as NOTE1 is
  // still a statement.
  return t.compare(QLatin1String("NOTE"), Qt::CaseInsensitive) == 0 ||
         t.startsWith(QLatin1String("NOTE "), Qt::CaseInsensitive);
}

}  // namespace

QString PointsFormula::defaultPath() { return QDir(frame::programFolder()).filePath(QStringLiteral("prg/set_point")); }

QString PointsFormula::faultMessage(const QString& path) {
  return QStringLiteral("W程式") + QDir::toNativeSeparators(path) + QStringLiteral("編寫錯誤,請修正");
}

// Stops at the first fault and reports it with its line. Statements before the fault may already
// be in out, so the caller has to discard them. With out null the text is just checked.
PointsCheck PointsFormula::compile(const QString& text, std::vector<Statement>* out) {
  // Accepts an optional m. prefix, which is left out of the captured name. The lookahead turns
  // down a comparison: x = 1 matches, x == 1 does not.
  static const QRegularExpression assign(QStringLiteral("^(?:m\\.)?([A-Za-z_][A-Za-z0-9_]*)\\s*=(?!=)\\s*(.*)$"),
                                         QRegularExpression::CaseInsensitiveOption);
  const report::MemoryDataSource& cols = headerColumns();
  report::Variables known = inputs({});
  QStringList lines = text.split(QLatin1Char('\n'));
  PointsCheck fault;
  for (int i = 0; i < lines.size(); ++i) {
    // Kept apart from i, which moves on over continuation lines, so messages name the line where
    // the statement begins.
    const int first = i + 1;
    QString stmt = withoutComment(lines[i]).trimmed();
    if (stmt.isEmpty() || commentLine(stmt)) continue;
    // A line ending in ";" goes on in the next.
    while (stmt.endsWith(QLatin1Char(';')) && i + 1 < lines.size()) {
      stmt.chop(1);
      stmt += QLatin1Char(' ') + withoutComment(lines[++i]).trimmed();
    }
    const auto m = assign.match(stmt);
    if (!m.hasMatch()) {
      fault.ok = false;
      fault.line = first;
      fault.message = QStringLiteral("第%1行不是指定敘述:%2").arg(first).arg(stmt);
      return fault;
    }
    const QString target = m.captured(1);
    // Results are stored in variables, not in the header row, so a target named like a bill column
    // is refused.
    if (cols.columnIndex(target) >= 0) {
      fault.ok = false;
      fault.line = first;
      fault.message = QStringLiteral("第%1行不可指定帳單欄位:%2").arg(first).arg(target);
      return fault;
    }
    report::CompileScope scope;
    scope.source = &cols;
    scope.sourceAlias = kHeaderAlias;
    scope.variables = &known;
    QString err;
    report::Expression e = report::Expression::compile(m.captured(2), scope, &err);
    if (!e.isValid()) {
      fault.ok = false;
      fault.line = first;
      fault.message = QStringLiteral("第%1行:%2").arg(first).arg(err);
      return fault;
    }
    // The target is added after its own expression has compiled, so later statements can use it
    // but its first assignment cannot count on it. The 0 is a placeholder; evaluate() starts from
    // fresh variables.
    if (!known.contains(target)) known.set(target, QVariant::fromValue(Decimal(0)));
    if (out) out->push_back({target, e, first});
  }
  return fault;
}

PointsCheck PointsFormula::check(const QString& text) { return compile(text, nullptr); }

bool PointsFormula::load(const QString& path) {
  path_ = path.isEmpty() ? defaultPath() : path;
  statements_.clear();
  fault_ = {};
  QFile f(path_);
  exists_ = f.exists();
  // A missing file returns false but records no fault, so evaluate() then yields its initial
  // result. An unreadable or faulty file does set the fault and makes evaluate() fail.
  if (!exists_) return false;
  if (!f.open(QIODevice::ReadOnly)) {
    fault_.ok = false;
    fault_.message = f.errorString();
    return false;
  }
  QString text = QString::fromUtf8(f.readAll());
  // A byte order mark left in place would keep the first statement from matching the assignment
  // pattern.
  if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
  text.remove(QLatin1Char('\r'));
  fault_ = compile(text, &statements_);
  // A faulty formula keeps none of its statements, so no part of it can run.
  if (!fault_.ok) statements_.clear();
  return fault_.ok;
}

PointsResult PointsFormula::evaluate(const db::Cursor& header, const PointsInput& in) const {
  PointsResult r;
  const auto faulty = [&](const QString& detail) {
    PointsResult bad;
    bad.ok = false;
    bad.message = faultMessage(path_.isEmpty() ? defaultPath() : path_);
    bad.detail = detail;
    qWarning("%s: %s", qPrintable(path_), qPrintable(detail));
    return bad;
  };
  if (!fault_.ok) return faulty(fault_.message);
  if (statements_.empty()) return r;

  // The header row, in the columns the formula was compiled against.
  const report::MemoryDataSource& cols = headerColumns();
  report::MemoryDataSource row;
  QVariantList values;
  for (int c = 0; c < cols.columnCount(); ++c) {
    row.addColumn(cols.column(c));
    const QString name = cols.column(c).name;
    // A column the cursor lacks gets an empty value, which keeps the later values under their own
    // columns.
    values.append(header.columnIndex(name) >= 0 ? header.value(name) : QVariant());
  }
  row.addRow(values);

  report::Variables vars = inputs(in);
  report::EvalContext ctx;
  ctx.source = &row;
  ctx.row = 0;
  ctx.variables = &vars;
  for (const Statement& s : statements_) {
    QString err;
    const QVariant v = s.expr.evaluate(ctx, &err);
    if (!err.isEmpty()) return faulty(QStringLiteral("第%1行:%2").arg(s.line).arg(err));
    // Stored at once for the statements that follow: with nOut_amt 1250, "base = nOut_amt - 250"
    // sets 1000 and "nNew_point = base / 100" then gives 10.
    vars.set(s.target, v);
  }
  for (const QString& out : {kNewPoint, kCashPoint}) {
    const QVariant v = vars.get(out);
    // A formula may assign text to a result, so the type is checked before the conversion.
    if (!report::isNumberVariant(v)) return faulty(QStringLiteral("%1 不是數值").arg(out));
  }
  r.newPoints = report::toDecimal(vars.get(kNewPoint));
  r.cashPoints = report::toDecimal(vars.get(kCashPoint));
  return r;
}

PointsResult PointsFormula::evaluate(const OrderBill& bill) const {
  PointsInput in;
  in.outAmt = bill.num(QStringLiteral("amount"));
  // The quantity comes from the cached totals, so billtotals() or recount() must have run since
  // the lines last changed.
  in.outQty = bill.totals().qty;
  in.ctmno = bill.text(QStringLiteral("ctmno"));
  return evaluate(bill.header(), in);
}

// Outside the computed mode both fields keep their values. Otherwise the formula file is read
// again on each call, so an edit takes effect without a restart. After a fault the fields receive
// the points of a fresh result, not values from a partial run, and the message is returned for
// display.
QString applyPointsFormula(OrderBill& bill) {
  if (st::pointMode() != st::PointMode::Computed) return {};
  PointsFormula f;
  f.load();
  const PointsResult r = f.evaluate(bill);
  bill.setField(QStringLiteral("addpoint"), r.newPoints);
  bill.setField(QStringLiteral("addcash"), r.cashPoints);
  return r.ok ? QString() : r.message;
}

}  // namespace sp::pos
