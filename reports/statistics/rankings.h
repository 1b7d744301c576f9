#pragma once
// The sales rankings of the statistics pad: pctmtot "客戶銷售排名表" ranks customers by the
// net amount of their bills (returns subtracted when rptreturns is "0", with or without tax by
// rptaxmode), psaltot "員工銷售排名列印" ranks employees by the amount of the bill lines sold
// under their code (always without tax). Both keep the first N ranks (0 all) and print either
// the ranking table or a chart of it.
#include <QDate>

#include "forms/framework/controls/rangepicker.h"
#include "forms/framework/inputs/inputs.h"
#include "frame/data/workspace.h"
#include "reports/framework/reportscreen.h"

namespace sp::reports {

// The chart options: 1 to 11 the chart kinds of the template, 12 the ranking table.
inline constexpr int kNoChart = 12;

struct RankingSelection {
  QDate from, to;    // an invalid "from": from the first day on file
  QString fromCode;  // blank: from the lowest
  QString toCode;
  int ranks = 0;  // the first N ranks; 0 all, a negative number none
  int chart = kNoChart;
  OpenEnds period{}, codes{};
};

void registerRankingReports();

// The pieces its classes share.
namespace rankings {
QString q(const QString& name);
int decimalsOf(db::Database& db, const QString& table, const QString& field);
// The amount decimals the run chose (camodec), as a number.
int amountDecimals(ReportOutput& out);
// The value of a column's empty field, as SQL.
QString blankSql(const db::FieldDef& f);
// The data-group rule: with _xdtgmark 1 only the groups of _xdtglist take part.
void addDataGroup(db::Database& db, const QString& column, QString& where, QVariantList& binds);
// Sales documents and return documents share one ordering of "first row": every return after
// every sale, each kind in stored order.
inline constexpr qlonglong kReturnBase = 1000000000000LL;
// Groups rows of k (the key), f (the row's place in the first-row order) and v (its value) into
// one row per key before anything is joined: g.k, its first row g.f, its net value g.net and its
// rank g.rk by value down and code up.
QString rankedGroups(db::Database& db, const QString& rows);
// The first N ranks (0 all; a negative N keeps none).
QString rankLimit(int ranks, QVariantList& binds);
void setRankingVariables(ReportOutput& out, const RankingSelection& s, const QString& codeName);
bool chartChosen(int chart);
// The chart output: the template row of the chosen kind with the ranking's chart data (one
// category per ranked row, labelled by the key, valued by the amount), printed by the chart
// layout in place of the ranking.
void chartOutput(db::Database& db, ReportOutput& out, const QString& key, const QString& value, int chart,
                 const QString& layout);
}  // namespace rankings

}  // namespace sp::reports
