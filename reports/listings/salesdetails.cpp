/*
 * Builds the SQL fragments, field definitions and print variables that the sales detail reports
 * have in common, and registers the four screens. A report takes its bill columns from
 * outpColumns, its name columns from nameOf and the joins behind those names from firstRowJoin;
 * nameOf and firstRowJoin must be given the same alias. The helpers keep no state between calls.
 */
#include "reports/listings/salesdetails.h"

#include "frame/menus/screens.h"
#include "platform/report/value.h"
#include "reports/listings/cardsalesscreen.h"
#include "reports/listings/goodssalesscreen.h"
#include "reports/listings/shiftsalesscreen.h"
#include "reports/listings/staffsalesscreen.h"

namespace sp::reports {

using namespace sp::forms;
using db::Database;

using namespace salesdetails;

namespace salesdetails {

QString q(const QString& name) { return Database::quote(name); }

QString col(const char* alias, const char* name) {
  return QLatin1String(alias) + QLatin1Char('.') + q(QLatin1String(name));
}

QString st(Database& db, const char* table) { return db.qualified(QStringLiteral("ST"), QLatin1String(table)); }

// Keeps the order of outp, so the result lines up with a field list that begins with outp. With
// alias r and amount among the sums, tradedate is read from r and amount from g; the g is fixed,
// so a query that passes sums must call its grouped subquery g.
QStringList outpColumns(const QList<db::FieldDef>& outp, const char* alias, const QStringList& sums) {
  QStringList cols;
  for (const db::FieldDef& f : outp)
    cols << (sums.contains(f.name) ? QStringLiteral("g.") + q(f.name)
                                   : QLatin1String(alias) + QLatin1Char('.') + q(f.name));
  return cols;
}

// Each code's first row is found once for the table, not again for every bill.
QString firstRowJoin(Database& db, const char* table, const char* alias, const char* key, const QString& code) {
  // For alias p the subquery is p_f, with k the code and f its lowest _rowid. One arg call fills
  // the four places in a single pass, so a percent sign inside a value is not taken for a place.
  return QStringLiteral(
             " LEFT JOIN (SELECT x.%3 AS k, MIN(x.\"_rowid\") AS f FROM %1 x GROUP BY x.%3) %2_f ON %2_f.k = %4 "
             "LEFT JOIN %1 %2 ON %2.\"_rowid\" = %2_f.f")
      .arg(st(db, table), QLatin1String(alias), q(QLatin1String(key)), code);
}

// The null that a LEFT JOIN leaves for an unknown code becomes an empty string.
QString nameOf(const char* alias, const char* field) {
  return QStringLiteral("COALESCE(%1, '')").arg(col(alias, field));
}

// The fallback serves both an unknown table and a missing field, and the result is a copy the
// caller may change.
db::FieldDef fieldOf(Database& db, const char* table, const char* field, const db::FieldDef& fallback) {
  const db::TableDef* t = db.tableDef(QLatin1String(table));
  const db::FieldDef* f = t ? t->field(QLatin1String(field)) : nullptr;
  return f ? *f : fallback;
}

void setPeriod(ReportOutput& out, const QDate& from, const QDate& to) {
  out.variables.set(QStringLiteral("dBdate"), from);
  out.variables.set(QStringLiteral("dEdate"), to);
}

// Here from and to are the names of the variables, while a and b are their values.
void setCodes(ReportOutput& out, const char* from, const char* to, const QString& a, const QString& b) {
  out.variables.set(QLatin1String(from), a);
  out.variables.set(QLatin1String(to), b);
}

OptionGroup* optionGroup(ReportScreen* s, const QString& objectName, const QStringList& options) {
  auto* g = new OptionGroup(options, {}, s);
  g->setObjectName(objectName);
  return g;
}

}  // namespace salesdetails

// The list counts from 0 and cardtype from 1, so type 1 is names[0] and type 5 is names[4].
const QStringList& cardKindNames() {
  static const QStringList names{QStringLiteral("VISA"), QStringLiteral("MASTER"), QStringLiteral("JCB"),
                                 QStringLiteral("大萊"), QStringLiteral("其它")};
  return names;
}

void registerSalesDetailReports() {
  registerReportScreen<ShiftSalesScreen>(QLatin1String(ShiftSalesScreen::kName));
  registerReportScreen<StaffSalesScreen>(QLatin1String(StaffSalesScreen::kName));
  registerReportScreen<CardSalesScreen>(QLatin1String(CardSalesScreen::kName));
  registerReportScreen<GoodsSalesScreen>(QLatin1String(GoodsSalesScreen::kName));
}

}  // namespace sp::reports
