/*
 * Shared pieces for rankings of customers and employees: SQL fragments for grouping, ranking and
 * limiting, the variables of a run and the switch from ranking to chart. The fragments are joined
 * by the caller, and each one that adds a placeholder appends its value to binds, so they must be
 * called in the order in which their text appears.
 */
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
#include "reports/statistics/customerrankingscreen.h"
#include "reports/statistics/employeerankingscreen.h"

namespace sp::reports {

using namespace sp::forms;
using db::Database;
namespace setting = frame::setting;

using namespace rankings;

namespace rankings {

QString q(const QString& name) { return Database::quote(name); }

// An unknown table or field counts as 0 decimals.
int decimalsOf(Database& db, const QString& table, const QString& field) {
  const db::TableDef* t = db.tableDef(table);
  const db::FieldDef* f = t ? t->field(field) : nullptr;
  return f ? f->decimals : 0;
}

// setRunDecimals() has to run before camodec is read, as it makes the choice for this run. Text
// that is no number gives 0.
int amountDecimals(ReportOutput& out) {
  setRunDecimals(AmountDecimals::ByMode, out.variables);
  return frame::globals().camodec.trimmed().toInt();
}

QString blankSql(const db::FieldDef& f) {
  switch (f.type) {
    case db::FieldType::Numeric:
    case db::FieldType::Integer:
    case db::FieldType::Logical:
    case db::FieldType::Double: return QStringLiteral("0");
    default: return QStringLiteral("''");
  }
}

// Extends where in place: it starts the clause if that is still empty, else it adds an AND. With
// any mark other than 1, both where and binds stay as they are.
void addDataGroup(Database& db, const QString& column, QString& where, QVariantList& binds) {
  const frame::Globals& g = frame::globals();
  if (g.xdtgmark != 1) return;
  where += (where.isEmpty() ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ")) +
           db.contains(QStringLiteral("?"), QStringLiteral("trim(%1)").arg(column));
  binds << g.xdtglist;
}

// The caller must give the result the alias g, which rankLimit() refers to. Equal values still get
// different ranks, in key order. All three parts go in through one arg() call, so a percent sign
// in rows is not taken for a marker.
QString rankedGroups(Database& db, const QString& rows) {
  const QString key = db.isSqlite() ? QStringLiteral("t.k COLLATE BINARY") : QStringLiteral("t.k");
  return QStringLiteral(
             "SELECT g0.k, g0.f, g0.net, ROW_NUMBER() OVER (ORDER BY g0.net DESC, %1) AS rk FROM (SELECT t.k AS k, "
             "MIN(t.f) AS f, SUM(t.v) AS net FROM (%2) t GROUP BY %3) g0")
      .arg(db.big5Order(QStringLiteral("g0.k")), rows, key);
}

// The text ends in a placeholder, so call this once all values that stand earlier in the statement
// are in binds.
QString rankLimit(int ranks, QVariantList& binds) {
  if (ranks == 0) return {};
  binds << ranks;
  return QStringLiteral(" WHERE g.rk <= ?");
}

void setRankingVariables(ReportOutput& out, const RankingSelection& s, const QString& codeName) {
  out.variables.set(QStringLiteral("dBdate"), s.from);
  out.variables.set(QStringLiteral("dEdate"), s.to);
  out.variables.set(QStringLiteral("cB") + codeName, s.fromCode);
  out.variables.set(QStringLiteral("cE") + codeName, s.toCode);
  out.variables.set(QStringLiteral("nRanks"), report::number(db::Decimal(s.ranks)));
}

bool chartChosen(int chart) { return chart >= 1 && chart < kNoChart; }

// Needs out.rows to be set. The ranking is read through a reference to it, so the chart data must
// be complete before the reset below; after that, every early return leaves out without rows and
// with an error.
void chartOutput(Database& db, ReportOutput& out, const QString& key, const QString& value, int chart,
                 const QString& layout) {
  const frame::CursorDataSource ranking(*out.rows);
  const report::GengraphResult g = report::gengraph(ranking, 1, QStringLiteral("銷貨額"), key, value, chart,
                                                    &out.variables, &report::FunctionRegistry::shared());
  out.rows.reset();
  out.lookups.clear();
  if (!g.ok) {
    out.error = g.message;
    return;
  }
  PreparedTable c(db);
  if (!c.create({db::N(QStringLiteral("graphno"), 3, 0), db::C(QStringLiteral("graphname"), 20),
                 db::M(QStringLiteral("olegraph"))})) {
    out.error = c.error();
    return;
  }
  // The chart rows go into the table one by one, with the first column turned into a whole number
  // through Decimal.
  for (int row = 0; row < g.table->rowCount(); ++row) {
    const QVariantList binds{report::toDecimal(g.table->value(row, 0)).toString().toInt(),
                             g.table->value(row, 1).toString(), g.table->value(row, 2).toString()};
    if (!c.fill(QStringLiteral("SELECT CAST(? AS INTEGER), ?, ?"), binds)) {
      out.error = c.error();
      return;
    }
  }
  // Reached only when every row is stored, so a failure before this leaves the caller's layout in
  // place.
  out.layout = layout;
  out.rows = c.read();
  if (!out.rows) out.error = c.error();
}

}  // namespace rankings

void registerRankingReports() {
  registerReportScreen<CustomerRankingScreen>(QLatin1String(CustomerRankingScreen::kName));
  registerReportScreen<EmployeeRankingScreen>(QLatin1String(EmployeeRankingScreen::kName));
}

}  // namespace sp::reports
