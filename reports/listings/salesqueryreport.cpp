/*
 * Turns a SalesQuerySelection into a ReportOutput: layout, print variables, a filled table and its
 * relations to the customer and goods tables. s.totals picks one of two queries, one row per
 * document or one per sales line. Each branch creates the output table, gathers its conditions in
 * w and composes the SQL; the common end runs it with the values bound in w. The field list given
 * to createOutput and the selected columns must agree in number and order, so a new column goes
 * into both.
 */
#include "reports/listings/salesqueryreport.h"
#include "reports/listings/salesquery.h"

#include <QContextMenuEvent>
#include <QMenu>

#include "forms/framework/controls/keyfield.h"
#include "frame/menus/screens.h"
#include "platform/report/value.h"
#include "platform/text/big5.h"
#include "reports/framework/preparedtable.h"
#include "reports/framework/selection.h"

namespace sp::reports {

using namespace sp::forms;
using db::Database;

using namespace salesquery;

// ---- SalesQueryReport

namespace {

// The category comes in separately because the caller has trimmed it; the variable then shows the
// same text that the query compares.
void setQueryVariables(ReportOutput& out, const SalesQuerySelection& s, const QString& category) {
  out.variables.set(QStringLiteral("ldBdayno"), s.from);
  out.variables.set(QStringLiteral("ldEdayno"), s.to);
  out.variables.set(QStringLiteral("lcBctmno"), s.fromCtm);
  out.variables.set(QStringLiteral("lcEctmno"), s.toCtm);
  out.variables.set(QStringLiteral("lcBgoodno"), s.fromGoods);
  out.variables.set(QStringLiteral("lcEgoodno"), s.toGoods);
  out.variables.set(QStringLiteral("lcBsalesno"), s.fromSales);
  out.variables.set(QStringLiteral("lcEsalesno"), s.toSales);
  out.variables.set(QStringLiteral("lcCtmkname"), category);
}

}  // namespace

ReportOutput SalesQueryReport::run(frame::Workspace& ws, const SalesQuerySelection& s) {
  ReportOutput out;
  out.layout = QLatin1String(s.totals ? kTotalsLayout : kLayout);
  const QString category = s.category.trimmed();
  setQueryVariables(out, s, category);
  Database& db = ws.db();
  const QString outpTable = db.qualified(QStringLiteral("ST"), QStringLiteral("outp"));
  const QList<db::FieldDef> outp = tableFields(db, QStringLiteral("outp"));
  PreparedTable t(db);
  QString sql;
  Selection w(db);

  if (s.totals) {
    // Every document of the period, lines or none; the goods range plays no part.
    if (!createOutput(out, t, outp)) return out;
    // The conditions stand on the document alone, since this query joins no lines.
    w.dateRange(QStringLiteral("o.") + q("tradedate"), s.from, s.to, s.period);
    w.codeRange(QStringLiteral("o.") + q("ctmno"), s.fromCtm, s.toCtm, s.customers);
    w.codeRange(QStringLiteral("o.") + q("salesno"), s.fromSales, s.toSales, s.sales);
    categoryTerm(db, w, QStringLiteral("o.") + q("ctmno"), category);
    QStringList cols;
    for (const db::FieldDef& f : outp) cols << QStringLiteral("o.") + q(f.name);
    sql = QStringLiteral("SELECT %1 FROM %2 o%3 ORDER BY o.%4, o.\"_rowid\"")
              .arg(cols.join(QStringLiteral(", ")), outpTable, w.where(), q("tradedate"));
  } else {
    const QList<db::FieldDef> opitem = tableFields(db, QStringLiteral("opitem"));
    QList<db::FieldDef> fields = opitem;
    // The definition is copied before it is renamed, so the table's own definition stays as it is.
    // The second name keeps this column apart from the recpno among opitem's fields.
    const db::FieldDef* recpno = fieldOf(db, "outp", "recpno");
    db::FieldDef recpno1 = *recpno;
    recpno1.name = QStringLiteral("recpno1");
    // These six follow opitem's fields in the same order as the six expressions added to cols
    // below.
    fields << *fieldOf(db, "outp", "tax") << *fieldOf(db, "outp", "salesno") << *fieldOf(db, "outp", "remark")
           << recpno1 << *fieldOf(db, "outp", "amount") << *fieldOf(db, "outp", "tamount");
    if (!createOutput(out, t, fields)) return out;
    // Every criterion first, so that the totals stand on the last line the list keeps.
    w.dateRange(QStringLiteral("l.") + q("tradedate"), s.from, s.to, s.period);
    w.codeRange(QStringLiteral("l.") + q("goodno"), s.fromGoods, s.toGoods, s.goods);
    w.codeRange(QStringLiteral("l.") + q("ctmno"), s.fromCtm, s.toCtm, s.customers);
    // The employee is tested on the document, while date, goods and customer are tested on the
    // line.
    w.codeRange(QStringLiteral("o.") + q("salesno"), s.fromSales, s.toSales, s.sales);
    categoryTerm(db, w, QStringLiteral("l.") + q("ctmno"), category);
    // The same order serves the window function and the final ORDER BY. If the two differed, a
    // document's totals could land on a line in the middle of its group.
    const QString order =
        QStringLiteral("l.%1, %2, l.\"_rowid\"").arg(q("tradedate"), db.big5Order(QStringLiteral("l.") + q("tradeno")));
    // LEAD looks at the next line that the WHERE clause has kept, because window functions run
    // after the filter. On the last row it is null, the comparison is not true, and the ELSE
    // branch gives the total.
    const QString next = QStringLiteral("LEAD(l.%1) OVER (ORDER BY %2)").arg(q("tradeno"), order);
    // Lines of documents A, A, B with document amounts 100 and 50 show 0, 100, 50, so adding up
    // the column counts each document once.
    auto onLast = [&](const char* c) {
      return QStringLiteral("CASE WHEN %1 = l.%2 THEN 0 ELSE o.%3 END").arg(next, q("tradeno"), q(c));
    };
    QStringList cols;
    for (const db::FieldDef& f : opitem)
      cols << (f.name == QLatin1String("recpno") ? QStringLiteral("o.") : QStringLiteral("l.")) + q(f.name);
    cols << onLast("tax") << QStringLiteral("o.") + q("salesno") << QStringLiteral("o.") + q("remark")
         << QStringLiteral("o.") + q("recpno") << onLast("amount") << onLast("tamount");
    // The inner join drops a line that has no document with its tradeno. %4 names that column on
    // both sides.
    sql = QStringLiteral("SELECT %1 FROM %2 l JOIN %3 o ON o.%4 = l.%4%5 ORDER BY %6")
              .arg(cols.join(QStringLiteral(", ")), db.qualified(QStringLiteral("ST"), QStringLiteral("opitem")),
                   outpTable, q("tradeno"), w.where(), order);
  }
  if (!fillOutput(out, t, sql, w.binds())) return out;
  // The goods relation is tried only for the line list, and only after the customer relation has
  // succeeded. If either fails, the rows are dropped, so the report does not go out with a
  // relation missing.
  if (!out.relate(t, QStringLiteral("ctm"), QStringLiteral("ctm"), QStringLiteral("ctmno"), out.layout) ||
      (!s.totals &&
       !out.relate(t, QStringLiteral("goods"), QStringLiteral("goods"), QStringLiteral("goodno"), out.layout)))
    out.rows.reset();
  return out;
}

}  // namespace sp::reports
