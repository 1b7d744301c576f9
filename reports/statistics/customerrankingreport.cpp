/*
 * Ranks customers by the amount of their bills, less their returns when the setting asks for it.
 * customerAmounts() writes a subquery with one row per document, rankedGroups() turns it into one
 * row g per customer, and firstDocumentColumns() lists the output columns read from g and from the
 * customer's first document. run() joins these into one statement and fills the prepared table
 * with it. Returns are told from bills by kReturnBase, so the offset must be the same wherever it
 * is added, compared or subtracted. Bind values are gathered in the order in which their
 * conditions enter the text.
 */
#include "reports/statistics/customerrankingreport.h"
#include "reports/statistics/rankings.h"

#include <sqlite3.h>
#include <QGridLayout>
#include <QIntValidator>
#include <QRadioButton>

#include "frame/menus/screens.h"
#include "frame/procedures/reportout.h"
#include "frame/settings/globals.h"
#include "frame/settings/settingscatalog.h"
#include "platform/report/chart.h"
#include "platform/report/value.h"
#include "reports/framework/preparedtable.h"
#include "reports/framework/reportamount.h"
#include "reports/framework/selection.h"

namespace sp::reports {

using namespace sp::forms;
using db::Database;
namespace setting = frame::setting;

using namespace rankings;

namespace {

// The amount of every bill (and, with returns, the negated amount of every return) of the
// ranges, one row per document: k its customer, f its place in the first-row order, v its amount.
QString customerAmounts(Database& db, const RankingSelection& s, const db::TableDef& outback, bool withTax,
                        bool returns, int dec, int outScale, QVariantList& binds) {
  // A document's amount by the tax mode: its total with tax, or its amount with kind 2 taken out.
  auto amount = [&](const QString& table, const QString& p) {
    AmountTerm a;
    const QString value = withTax ? QStringLiteral("tamount") : QStringLiteral("amount");
    a.value = p + q(value);
    a.valueScale = decimalsOf(db, table, value);
    a.rate = p + q(QStringLiteral("exrate"));
    a.rateScale = decimalsOf(db, table, QStringLiteral("exrate"));
    if (!withTax) a.tax = QStringLiteral("CASE WHEN %1 = 2 THEN 1 ELSE 0 END").arg(p + q(QStringLiteral("taxmark")));
    a.decimals = dec;
    a.outScale = outScale;
    return amountSql(db, a);
  };
  // The range values go into binds before addDataGroup() gets its turn, in step with the
  // conditions in sql.
  auto where = [&](const QString& p, QVariantList& binds) {
    Selection w(db);
    w.codeRange(p + q(QStringLiteral("ctmno")), s.fromCode, s.toCode, s.codes);
    w.dateRange(p + q(QStringLiteral("tradedate")), s.from, s.to, s.period);
    QString sql = w.where();
    binds << w.binds();
    addDataGroup(db, p + q(QStringLiteral("dtgno")), sql, binds);
    return sql;
  };
  QString rows = QStringLiteral("SELECT o.%1 AS k, o.\"_rowid\" AS f, %2 AS v FROM %3 o")
                     .arg(q(QStringLiteral("ctmno")), amount(QStringLiteral("outp"), QStringLiteral("o.")),
                          db.qualified(QStringLiteral("ST"), QStringLiteral("outp")));
  rows += where(QStringLiteral("o."), binds);
  if (returns) {
    // A return in row 7 gets f = kReturnBase + 7, which places it after the bills as long as their
    // row ids stay below kReturnBase. The minus sign makes v lower the customer's net amount.
    rows += QStringLiteral(" UNION ALL SELECT b.%1, %2 + b.\"_rowid\", -(%3) FROM %4 b")
                .arg(q(QStringLiteral("ctmno")))
                .arg(kReturnBase)
                .arg(amount(QStringLiteral("outback"), QStringLiteral("b.")), db.qualified(outback));
    rows += where(QStringLiteral("b."), binds);
  }
  return rows;
}

// Gives one expression per outp field in the same order, as the output table begins with those
// fields.
QStringList firstDocumentColumns(const QList<db::FieldDef>& outp, const db::TableDef& outback, bool returns,
                                 int taxScale) {
  // The customer's first document gives the other columns: a bill, else a return, which fills
  // the columns it shares with the bill at the bill's scale.
  QStringList cols;
  for (const db::FieldDef& f : outp) {
    if (f.name == QLatin1String("tamount")) {
      cols << QStringLiteral("g.net");
      continue;
    }
    if (f.name == QLatin1String("tax")) {
      // The rank goes into a numeric column, so it is scaled like that column: with 2 decimals,
      // rank 3 has to be stored as 300.
      cols << QStringLiteral("g.rk * %1").arg(storedCount(1, taxScale));
      continue;
    }
    const db::FieldDef* b = outback.field(f.name);
    // Stays blank when returns are off, or when outback has no such column or one of another type.
    QString v = blankSql(f);
    if (returns && b && b->type == f.type) {
      v = QStringLiteral("rb.") + q(f.name);
      // Stored numbers are counts at their column's scale. With 2 decimals in outp and 0 in
      // outback, a stored 15 becomes 1500; in the opposite case 1500 becomes 15.
      if (f.type == db::FieldType::Numeric && b->decimals < f.decimals)
        v = QStringLiteral("%1 * %2").arg(v).arg(storedCount(1, f.decimals - b->decimals));
      else if (f.type == db::FieldType::Numeric && b->decimals > f.decimals)
        v = QStringLiteral("%1 / %2").arg(v).arg(storedCount(1, b->decimals - f.decimals));
    }
    cols << QStringLiteral("CASE WHEN g.f < %1 THEN ro.%2 ELSE %3 END").arg(kReturnBase).arg(q(f.name), v);
  }
  return cols;
}

}  // namespace

// ---- pctmtot

ReportOutput CustomerRankingReport::run(frame::Workspace& ws, const RankingSelection& s) {
  ReportOutput out;
  out.layout = QLatin1String(kLayout);
  setRankingVariables(out, s, QStringLiteral("ctmno"));
  const bool withTax = setting::reportTax() != setting::ReportTax::Untaxed;
  const bool returns = setting::reportReturns() == setting::ReportReturns::Subtracted;
  out.variables.set(QStringLiteral("cAmtnote"), withTax ? QStringLiteral("含稅金額") : QStringLiteral("未稅金額"));
  const int dec = amountDecimals(out);
  Database& db = ws.db();
  const QList<db::FieldDef> outp = tableFields(db, QStringLiteral("outp"));
  const db::TableDef* outback = db.tableDef(QStringLiteral("outback"));
  // outback is needed even when returns are not subtracted, because both helpers take it by
  // reference.
  if (outp.isEmpty() || !outback) {
    out.error = QStringLiteral("outp, outback: no such table");
    return out;
  }
  QList<db::FieldDef> fields = outp;
  fields << db::C(QStringLiteral("ctmname"), 50) << db::C(QStringLiteral("ctmkname"), 20);
  PreparedTable t(db);
  if (!createOutput(out, t, fields)) return out;
  // Bills and returns are both brought to this scale, so that their amounts can be added and put
  // into tamount.
  const int outScale = decimalsOf(db, QStringLiteral("outp"), QStringLiteral("tamount"));
  QVariantList binds;
  const QString rows = customerAmounts(db, s, *outback, withTax, returns, dec, outScale, binds);
  const QString ctm = db.qualified(QStringLiteral("ST"), QStringLiteral("ctm"));
  // The names of the code's first customer row.
  auto name = [&](const char* field) { return QStringLiteral("COALESCE(c.%1, '')").arg(q(QLatin1String(field))); };
  const int taxScale = decimalsOf(db, QStringLiteral("outp"), QStringLiteral("tax"));
  QStringList cols = firstDocumentColumns(outp, *outback, returns, taxScale);
  cols << name("ctmname") << name("ctmkname");
  // A customer with returns only has no bill to join; the left join keeps the row, and the CASE
  // expressions then read the return.
  QString sql = QStringLiteral("SELECT %1 FROM (%2) g LEFT JOIN %3 ro ON g.f < %4 AND ro.\"_rowid\" = g.f")
                    .arg(cols.join(QStringLiteral(", ")), rankedGroups(db, rows),
                         db.qualified(QStringLiteral("ST"), QStringLiteral("outp")))
                    .arg(kReturnBase);
  // The rb columns are named in cols only under the same flag, so this join and
  // firstDocumentColumns() must agree on returns. Subtracting kReturnBase gets back the row id in
  // outback.
  if (returns)
    sql += QStringLiteral(" LEFT JOIN %1 rb ON g.f >= %2 AND rb.\"_rowid\" = g.f - %2")
               .arg(db.qualified(*outback))
               .arg(kReturnBase);
  // Picking the lowest row id keeps a customer code that is on file twice from doubling its
  // ranking row.
  sql += QStringLiteral(" LEFT JOIN %1 c ON c.\"_rowid\" = (SELECT MIN(x.\"_rowid\") FROM %1 x WHERE x.%2 = g.k)")
             .arg(ctm, q(QStringLiteral("ctmno")));
  sql += rankLimit(s.ranks, binds) + QStringLiteral(" ORDER BY g.rk");
  if (!fillOutput(out, t, sql, binds)) return out;
  if (chartChosen(s.chart) && !out.rows->isEmpty())
    chartOutput(db, out, QStringLiteral("ctmno"), QStringLiteral("tamount"), s.chart, QLatin1String(kChartLayout));
  return out;
}

}  // namespace sp::reports
