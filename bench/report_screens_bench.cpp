// The nineteen report screens over the generated month of reportmonth.h: for each, its prepared
// rows and its report as 螢幕預視 shows it (the driver's count of the pages, the preview window
// opened on the first), beside the smallest SQL that yields the same rows, written here by hand
// and stepped alone (SQLite: on its C API; PostgreSQL with STOREPOS_BENCH_BACKEND=postgres: read
// straight off the connection, row by row). The sides run in turns (ours, bare, bare, ours ...) so
// that the load of a shared machine falls on both alike; the figures are the medians of each.
// Before it is timed each case checks that the prepared rows equal the bare query's, value by
// value: a case whose sides disagree fails. The selections are those of a screen opened and left
// as it fills itself (every code), over the month's dates, or over one day where the screen
// reports a day.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "frame/data/workspace.h"
#include "frame/messages/msgbox.h"
#include "frame/procedures/reportout.h"
#include "frame/settings/globals.h"
#include "frame/settings/settingscatalog.h"
#include "platform/db/values.h"
#include "platform/report/value.h"
#include "platform/text/big5.h"
#include "reportmonth.h"
#include "reports/customers/birthdayreport.h"
#include "reports/customers/birthdays.h"
#include "reports/customers/periodreceipts.h"
#include "reports/customers/periodreceiptsreport.h"
#include "reports/daily/dailyreports.h"
#include "reports/daily/empdaily.h"
#include "reports/daily/employeedayreport.h"
#include "reports/daily/monthlyreports.h"
#include "reports/daily/monthsalesreport.h"
#include "reports/daily/salesdayreport.h"
#include "reports/daily/shiftdayreport.h"
#include "reports/framework/reportamount.h"
#include "reports/framework/reportscreen.h"
#include "reports/listings/cardsalesreport.h"
#include "reports/listings/goodsdetailreport.h"
#include "reports/listings/goodssalesreport.h"
#include "reports/listings/salesdetails.h"
#include "reports/listings/salesquery.h"
#include "reports/listings/salesqueryreport.h"
#include "reports/listings/shiftsalesreport.h"
#include "reports/listings/staffsalesreport.h"
#include "reports/statistics/cardtypereport.h"
#include "reports/statistics/cardweek.h"
#include "reports/statistics/customerrankingreport.h"
#include "reports/statistics/employeerankingreport.h"
#include "reports/statistics/goodskindreport.h"
#include "reports/statistics/goodsrankings.h"
#include "reports/statistics/goodsrankreport.h"
#include "reports/statistics/rankings.h"
#include "reports/statistics/timeslotreport.h"
#include "reports/statistics/timeslots.h"
#include "reports/statistics/weekdayreport.h"
#include "schema/doc_totals.h"
#include "schema/ga_builder.h"
#include "schema/st_builder.h"

using namespace sp;

namespace {

// What the rows and the report may take beside the bare query.
constexpr double kRowsGoal = 1.2;
// Both goals are ratios of medians and decide nothing but the mark at the end of a printed line.
// With a bare median of 0.500 s and rows of 0.650 s the ratio is 1.30, over the 1.2 allowed, so
// printFigures adds "-- over" and the run still ends normally.
constexpr double kRenderGoal = 1.3;
// A report of one row per code, at a million lines.
constexpr double kPerCodeSeconds = 2.0;

// Both ends of the period are inclusive, as the bare queries compare with >= and <=, so the span
// is 30 days. kDay lies inside it and serves the cases that report one day.
const QDate kFrom(2024, 5, 1), kTo(2024, 5, 30), kDay(2024, 5, 15);
// The bare queries put no condition on shift, staff, customer or goods codes. The selections must
// therefore leave both ends of their code ranges open, or the two sides would return different
// rows.
constexpr reports::OpenEnds kOpen{true, true};

QString q(const char* name) { return db::Database::quote(QLatin1String(name)); }
// Table names go through db.qualified, so the same query text can be built for either engine.
QString st(db::Database& db, const char* table) { return db.qualified(QStringLiteral("ST"), QLatin1String(table)); }
// Gives text such as 2024-05-01. Year, month and day stand in that order at fixed width, so
// comparing the texts in the WHERE clauses compares the dates.
QString iso(const QDate& d) { return d.toString(Qt::ISODate); }

// Every field of a table as p.<field>, those named in `own` as own's text instead.
QString columns(db::Database& db, const char* table, const char* p, const QHash<QString, QString>& own = {}) {
  // The list follows the order of the table's definition. sameRows matches columns by position, so
  // an extra column of a query has to stand where the prepared rows have it. The texts in `own` go
  // in as raw SQL and must bring their own aliases and quotes.
  QStringList out;
  for (const db::FieldDef& f : db.tableDef(QLatin1String(table))->fields)
    out << own.value(f.name, QLatin1String(p) + QLatin1Char('.') + db::Database::quote(f.name));
  return out.join(QStringLiteral(", "));
}

// The sums of a group as g.<name> over the columns of its first row r.
QHash<QString, QString> sums(const QStringList& names) {
  // The keys are plain field names, as columns() looks them up, while the values are quoted. A
  // query using this must name its grouped subselect g and give its sums the field's own name,
  // which sumList does.
  QHash<QString, QString> own;
  for (const QString& n : names) own.insert(n, QStringLiteral("g.") + db::Database::quote(n));
  return own;
}
QString sumList(const QStringList& names, const char* p = "o") {
  // The same names must be given here and to sums(). A name in sums() alone would refer to a
  // column that g lacks; a name here alone would be summed, and the report column would still show
  // the value of the group's first row.
  QStringList out;
  for (const QString& n : names)
    out << QStringLiteral("SUM(%1.%2) AS %2").arg(QLatin1String(p), db::Database::quote(n));
  return out.join(QStringLiteral(", "));
}

// Orders codes the way the prepared rows are ordered. Rows are compared one by one in sequence, so
// a plain ORDER BY that places two codes differently would show up as a disagreement in values.
QString big5(db::Database& db, const QString& e) { return db.big5Order(e); }

// The report amount rule (rate, tax step, rounding) as the engine computes it.
QString lineAmount(db::Database& db, const char* line, const QString& rate, const QString& tax, int decimals) {
  // Quantity goes in with 3 decimals and price with 4, and the result comes out as a count of
  // ten-thousandths because outScale is 4. `rate` and `tax` are SQL expressions in the aliases of
  // the calling query. An empty `tax` is what pterp and pweek pass.
  reports::AmountTerm t;
  t.rate = rate;
  t.tax = tax;
  t.decimals = decimals;
  t.outScale = 4;
  return reports::lineAmountSql(db, QStringLiteral("%1.\"tradeqty\"").arg(QLatin1String(line)), 3,
                                QStringLiteral("%1.\"saleprice\"").arg(QLatin1String(line)), 4, t);
}

// The values stand in the order of the ? marks in the text. stepBare binds them by position, so a
// query that uses the period in two places needs both dates twice.
struct Bare {
  QString sql;
  QVariantList binds;
};

// One report and its counterpart. The table in cases() fills the members by position, so a new
// member must be added there in the same place. `perCode` matters just to the time limit in
// printFigures, while `decimals` is applied by prepared() before `run`.
struct Case {
  const char* screen;
  bool perCode;  // one row per code (or per code and date, slot ...)
  reports::AmountDecimals decimals;
  std::function<reports::ReportOutput(frame::Workspace&)> run;
  std::function<Bare(db::Database&)> bare;
};

// ---- the selections and their bare queries

reports::DailySelection daily() { return {kDay, QString(), QString(), kOpen}; }

// The inner select finds one group per shift with its sums and its lowest _rowid. Joining outp
// again on that _rowid fills the columns that are not summed from the group's first bill. Counts
// are multiplied by 10000 because asRead takes a whole number as a count of the field's units: 3
// bills become 30000, which is 3.0000 at four decimals. The LEFT JOIN keeps a shift code that has
// no name.
Bare pdateclass(db::Database& db) {
  return {QStringLiteral("SELECT %1, COALESCE(p.\"schname\", ''), g.n * 10000, 0, g.\"cashpay\" - g.\"retcash\", "
                         "g.recps * 10000 FROM (SELECT o.\"schno\" AS k, MIN(o.\"_rowid\") AS f, COUNT(*) AS n, "
                         "SUM(CASE WHEN o.\"recpno\" <> '' THEN 1 ELSE 0 END) AS recps, %2 FROM %3 o WHERE "
                         "o.\"tradedate\" = ? AND o.\"tkname\" = ? GROUP BY o.\"schno\") g JOIN %3 r ON r.\"_rowid\" = "
                         "g.f LEFT JOIN %4 p ON p.\"schno\" = g.k ORDER BY %5")
              .arg(columns(db, "outp", "r", sums(reports::kShiftSums)), sumList(reports::kShiftSums), st(db, "outp"),
                   st(db, "possch"), big5(db, QStringLiteral("g.k"))),
          {iso(kDay), QString::fromUtf8(schema::kBillSource)}};
}

// One row per bill of the day, without grouping. The _rowid at the end of the order settles equal
// bill numbers, so that the sequence is fixed and the comparison row by row has a meaning.
Bare pdatesales(db::Database& db) {
  return {QStringLiteral("SELECT %1, o.\"cashpay\" - o.\"retcash\" FROM %2 o WHERE o.\"tradedate\" = ? AND "
                         "o.\"tkname\" = ? ORDER BY %3, o.\"_rowid\"")
              .arg(columns(db, "outp", "o"), st(db, "outp"), big5(db, QStringLiteral("o.\"tradeno\""))),
          {iso(kDay), QString::fromUtf8(schema::kBillSource)}};
}

// Groups on date and shift together, so a shift worked on 30 days gives 30 rows. Unlike pdateclass
// it does not filter on tkname. The date leads the order and the shift code follows within it.
Bare pclasssales(db::Database& db) {
  return {QStringLiteral("SELECT %1, COALESCE(p.\"schname\", '') FROM (SELECT o.\"tradedate\" AS d, o.\"schno\" AS k, "
                         "MIN(o.\"_rowid\") AS f, %2 FROM %3 o WHERE o.\"tradedate\" >= ? AND o.\"tradedate\" <= ? "
                         "GROUP BY o.\"tradedate\", o.\"schno\") g JOIN %3 r ON r.\"_rowid\" = g.f LEFT JOIN %4 p ON "
                         "p.\"schno\" = g.k ORDER BY g.d, %5")
              .arg(columns(db, "outp", "r", sums(reports::kShiftDaySums)), sumList(reports::kShiftDaySums),
                   st(db, "outp"), st(db, "possch"), big5(db, QStringLiteral("g.k"))),
          {iso(kFrom), iso(kTo)}};
}

// Both names come through LEFT JOINs, so a bill whose staff or shift code is not on file stays in
// the list with an empty name. An inner join would lose it and shorten the result.
Bare psales(db::Database& db) {
  return {QStringLiteral("SELECT %1, COALESCE(s.\"salesname\", ''), COALESCE(p.\"schname\", '') FROM %2 o LEFT JOIN %3 "
                         "s ON s.\"salesno\" = o.\"salesno\" LEFT JOIN %4 p ON p.\"schno\" = o.\"schno\" WHERE "
                         "o.\"tradedate\" >= ? AND o.\"tradedate\" <= ? ORDER BY o.\"tradedate\", %5, %6, o.\"_rowid\"")
              .arg(columns(db, "outp", "o"), st(db, "outp"), st(db, "sales"), st(db, "possch"),
                   big5(db, QStringLiteral("o.\"tradeno\"")), big5(db, QStringLiteral("o.\"schno\""))),
          {iso(kFrom), iso(kTo)}};
}

// What admits a bill here is a card amount other than 0. ptotcard asks for a card number instead,
// so the two may cover different bills. A card type outside 1 to 5 is listed with an empty name.
Bare pcard(db::Database& db) {
  return {QStringLiteral("SELECT %1, CASE o.\"cardtype\" WHEN 1 THEN 'VISA' WHEN 2 THEN 'MASTER' WHEN 3 THEN 'JCB' "
                         "WHEN 4 THEN '大萊' WHEN 5 THEN '其它' ELSE '' END FROM %2 o WHERE o.\"tradedate\" >= ? AND "
                         "o.\"tradedate\" <= ? AND o.\"crdpay\" <> 0 ORDER BY o.\"tradedate\", o.\"_rowid\"")
              .arg(columns(db, "outp", "o"), st(db, "outp")),
          {iso(kFrom), iso(kTo)}};
}

// One row per goods line. The period is tested on the bill's date, not the line's, and a line
// without a bill drops out by the inner join. The line's _rowid comes last in the order and keeps
// the lines of a bill in stored order.
Bare pgoodsales(db::Database& db) {
  return {QStringLiteral("SELECT i.\"saleprice\", i.\"tradeqty\", %1, COALESCE(p.\"schname\", ''), "
                         "COALESCE(g.\"goodno\", ''), COALESCE(g.\"goodname\", ''), COALESCE(s.\"salesname\", '') "
                         "FROM %2 i JOIN %3 o ON o.\"tradeno\" = i.\"tradeno\" LEFT JOIN %4 p ON p.\"schno\" = "
                         "o.\"schno\" LEFT JOIN %5 g ON g.\"goodno\" = i.\"goodno\" LEFT JOIN %6 s ON s.\"salesno\" = "
                         "o.\"salesno\" WHERE o.\"tradedate\" >= ? AND o.\"tradedate\" <= ? ORDER BY o.\"tradedate\", "
                         "%7, i.\"_rowid\"")
              .arg(columns(db, "outp", "o"), st(db, "opitem"), st(db, "outp"), st(db, "possch"), st(db, "goods"),
                   st(db, "sales"), big5(db, QStringLiteral("o.\"tradeno\""))),
          {iso(kFrom), iso(kTo)}};
}

// The line count is taken by a subselect per bill. Joining the lines directly would repeat each
// bill once per line and inflate its sums. A bill without lines counts as one: bills with 3, 0 and
// 2 lines give 3 + 1 + 2 = 6, handed over as 60000.
Bare pdatesales1(db::Database& db) {
  return {
      QStringLiteral("SELECT %1, COALESCE(s.\"salesname\", ''), g.n * 10000, g.lc * 10000 FROM (SELECT "
                     "o.\"salesno\" AS k, MIN(o.\"_rowid\") AS f, COUNT(*) AS n, SUM((SELECT CASE WHEN COUNT(*) = 0 "
                     "THEN 1 ELSE COUNT(*) END FROM %2 i WHERE i.\"tradeno\" = o.\"tradeno\")) AS lc, %3 FROM %4 o "
                     "WHERE o.\"tradedate\" = ? GROUP BY o.\"salesno\") g JOIN %4 r ON r.\"_rowid\" = g.f "
                     "LEFT JOIN %5 s ON s.\"salesno\" = g.k ORDER BY %6")
          .arg(columns(db, "outp", "r", sums(reports::kEmployeeSums)), st(db, "opitem"),
               sumList(reports::kEmployeeSums), st(db, "outp"), st(db, "sales"), big5(db, QStringLiteral("g.k"))),
      {iso(kDay)}};
}

// A day without bills has no group and so no row; nothing fills the gap. The date is the grouping
// key, so it settles the order without a tie-break.
Bare pmonthsales(db::Database& db) {
  return {QStringLiteral("SELECT %1 FROM (SELECT o.\"tradedate\" AS d, MIN(o.\"_rowid\") AS f, %2 FROM %3 o WHERE "
                         "o.\"tradedate\" >= ? AND o.\"tradedate\" <= ? GROUP BY o.\"tradedate\") g JOIN %3 r ON "
                         "r.\"_rowid\" = g.f ORDER BY g.d")
              .arg(columns(db, "outp", "r", sums(reports::kDaySums)), sumList(reports::kDaySums), st(db, "outp")),
          {iso(kFrom), iso(kTo)}};
}

// Sorted by customer first and by date within the customer. Receipts of one customer on one day
// follow their _rowid. A customer number that is not on file keeps its receipts, with an empty
// name.
Bare pdayci(db::Database& db) {
  return {
      QStringLiteral("SELECT %1, COALESCE(m.\"ctmname\", '') FROM %2 c LEFT JOIN %3 m ON m.\"ctmno\" = c.\"ctmno\" "
                     "WHERE c.\"datadate\" >= ? AND c.\"datadate\" <= ? ORDER BY %4, c.\"datadate\", c.\"_rowid\"")
          .arg(columns(db, "cashin", "c"), st(db, "cashin"), st(db, "ctm"), big5(db, QStringLiteral("c.\"ctmno\""))),
      {iso(kFrom), iso(kTo)}};
}

Bare pdayoa(db::Database& db) {
  // The document's totals on its last line of the list.
  auto last = [](const char* c) {
    // LEAD looks at the next line in the window's order. While that line has the same bill number
    // the total is shown as 0, so a bill of three lines and amount 500 reads 0, 0, 500. On the
    // very last row LEAD is NULL, the comparison is not true, and the ELSE branch still gives the
    // total.
    return QStringLiteral("CASE WHEN LEAD(l.\"tradeno\") OVER w = l.\"tradeno\" THEN 0 ELSE o.%1 END").arg(q(c));
  };
  // The window and the final ORDER BY must name the same three keys. If they differed, the total
  // would land on a line that is not the last one shown for its bill. The receipt number is taken
  // from the bill in place of the line's own.
  return {QStringLiteral("SELECT %1, %2, o.\"salesno\", o.\"remark\", o.\"recpno\", %3, %4 FROM %5 l JOIN %6 o ON "
                         "o.\"tradeno\" = l.\"tradeno\" WHERE l.\"tradedate\" >= ? AND l.\"tradedate\" <= ? "
                         "WINDOW w AS (ORDER BY l.\"tradedate\", %7, l.\"_rowid\") "
                         "ORDER BY l.\"tradedate\", %7, l.\"_rowid\"")
              .arg(columns(db, "opitem", "l", {{QStringLiteral("recpno"), QStringLiteral("o.\"recpno\"")}}),
                   last("tax"), last("amount"), last("tamount"), st(db, "opitem"), st(db, "outp"),
                   big5(db, QStringLiteral("l.\"tradeno\""))),
          {iso(kFrom), iso(kTo)}};
}

// Reads the lines alone, without their bills, and sorts them by goods kind and then goods number.
// Goods that are not on file get the kind '' through COALESCE, in the column and in the sort key
// alike, so that a NULL cannot take another place in the order.
Bare pdayogk(db::Database& db) {
  return {QStringLiteral("SELECT l.\"dtgno\", l.\"tradeno\", l.\"ctmno\", l.\"goodno\", l.\"tradeqty\", l.\"curtype\", "
                         "l.\"saleprice\", COALESCE(g.\"kindno\", ''), COALESCE(g.\"goodname\", ''), "
                         "COALESCE(g.\"model\", ''), COALESCE(g.\"size1\", ''), COALESCE(g.\"unit\", ''), "
                         "l.\"tradedate\" FROM %1 l LEFT JOIN %2 g ON g.\"goodno\" = l.\"goodno\" WHERE "
                         "l.\"tradedate\" >= ? AND l.\"tradedate\" <= ? ORDER BY %3, %4, l.\"tradedate\", l.\"_rowid\"")
              .arg(st(db, "opitem"), st(db, "goods"), big5(db, QStringLiteral("COALESCE(g.\"kindno\", '')")),
                   big5(db, QStringLiteral("l.\"goodno\""))),
          {iso(kFrom), iso(kTo)}};
}

// Characters 6 and 7 of the stored date are the month: 1980-05-17 gives '05' and the cast gives 5.
// The 5 has to match the month "05" that the run in cases() selects. There are no ? marks, hence
// the empty list of binds.
Bare pbirth(db::Database& db) {
  return {QStringLiteral("SELECT %1 FROM %2 c WHERE c.\"birthdate\" <> '' AND CAST(SUBSTR(c.\"birthdate\", 6, 2) AS "
                         "INTEGER) = 5 ORDER BY %3, c.\"_rowid\"")
              .arg(columns(db, "ctm", "c"), st(db, "ctm"), big5(db, QStringLiteral("c.\"ctmno\""))),
          {}};
}

// Shared by the runs of pctmtot and psaltot, so both rank over the same period with open codes.
reports::RankingSelection ranking() {
  reports::RankingSelection s;
  s.from = kFrom;
  s.to = kTo;
  s.codes = kOpen;
  return s;
}

// Bills and returns first at 0 and 1 of this, then their stored row.
constexpr qlonglong kReturns = 1000000000000LL;

// Bills and returns are joined in one list, returns with a minus sign, then summed per customer
// and ranked. The key f tells which table the first document came from: bill row 57 stays 57,
// return row 12 becomes 1000000000012, and MIN picks the bill. This holds as long as _rowid stays
// below kReturns.
Bare pctmtot(db::Database& db) {
  // Untaxed: a bill of kind 2 counts without its tax.
  auto amount = [&](const char* p) {
    // The amount is kept at 3 decimals in the returns table (alias b) and at 4 in the bills (alias
    // o), hence the two value scales. Both leave at scale 4, without which the UNION could not be
    // summed.
    reports::AmountTerm a;
    a.value = QStringLiteral("%1.\"amount\"").arg(QLatin1String(p));
    a.valueScale = QLatin1String(p) == QLatin1String("b") ? 3 : 4;
    a.rate = QStringLiteral("%1.\"exrate\"").arg(QLatin1String(p));
    a.tax = QStringLiteral("CASE WHEN %1.\"taxmark\" = 2 THEN 1 ELSE 0 END").arg(QLatin1String(p));
    a.decimals = 2;
    a.outScale = 4;
    return reports::amountSql(db, a);
  };
  // A customer's first document is a bill when it has one: its columns, else the return's.
  const db::TableDef* outback = db.tableDef(QStringLiteral("outback"));
  // Two columns carry figures of the ranking instead of the document's own: tamount holds the net
  // sum and tax holds the rank. Rank 2 goes in as 20000, in units of a ten-thousandth.
  QHash<QString, QString> own{{QStringLiteral("tamount"), QStringLiteral("g.net")},
                              {QStringLiteral("tax"), QStringLiteral("g.rk * 10000")}};
  for (const db::FieldDef& f : db.tableDef(QStringLiteral("outp"))->fields) {
    if (own.contains(f.name)) continue;
    const db::FieldDef* b = outback->field(f.name);
    // The value for a customer who has returns but no bills, where the returns table has no field
    // of that name or has it with another type. It must suit the column's type, since both
    // branches of the CASE built below feed one column.
    const bool number = f.type == db::FieldType::Numeric || f.type == db::FieldType::Integer ||
                        f.type == db::FieldType::Logical || f.type == db::FieldType::Double;
    QString ret = number ? QStringLiteral("0") : QStringLiteral("''");
    // A field is taken from the return when name and type agree. Stored numbers are counts of the
    // field's units, so a difference in decimals needs a factor: 12.345 at 3 decimals is stored as
    // 12345 and has to become 123450 at 4.
    if (b && b->type == f.type) {
      ret = QStringLiteral("rb.") + db::Database::quote(f.name);
      const qlonglong scale = qlonglong(std::pow(10, std::abs(f.decimals - b->decimals)));
      if (b->decimals < f.decimals) ret += QStringLiteral(" * %1").arg(scale);
      else if (b->decimals > f.decimals) ret += QStringLiteral(" / %1").arg(scale);
    }
    // A key below kReturns means that the first document is a bill, so its outp column is used;
    // otherwise the expression built for the return.
    own.insert(
        f.name,
        QStringLiteral("CASE WHEN g.f < %1 THEN r.%2 ELSE %3 END").arg(kReturns).arg(db::Database::quote(f.name), ret));
  }
  // Of the two joins on g.f just one can match: a return's key is beyond the bills' row numbers,
  // and a bill's key minus kReturns is negative. Equal nets are ranked by customer code, so ranks
  // do not repeat. The arguments are filled in by several arg() calls in a row, so inserted text
  // must not contain a percent sign followed by a digit. The period is bound twice, once for each
  // half of the UNION.
  return {
      QStringLiteral("SELECT %1, COALESCE(c.\"ctmname\", ''), COALESCE(c.\"ctmkname\", '') FROM (SELECT u.k, "
                     "u.f, u.net, ROW_NUMBER() OVER (ORDER BY u.net DESC, %2) AS rk FROM (SELECT v.k, MIN(v.f) AS f, "
                     "SUM(v.a) AS net FROM (SELECT o.\"ctmno\" AS k, o.\"_rowid\" AS f, %3 AS a FROM %4 o WHERE "
                     "o.\"tradedate\" >= ? AND o.\"tradedate\" <= ? UNION ALL SELECT b.\"ctmno\", %5 + "
                     "b.\"_rowid\", -%6 FROM %7 b WHERE b.\"tradedate\" >= ? AND b.\"tradedate\" <= ?) v GROUP BY "
                     "v.k) u) g LEFT JOIN %4 r ON r.\"_rowid\" = g.f LEFT JOIN %7 rb ON rb.\"_rowid\" = g.f - %5 "
                     "LEFT JOIN %8 c ON c.\"ctmno\" = g.k ORDER BY g.rk")
          .arg(columns(db, "outp", "r", own), big5(db, QStringLiteral("u.k")), amount("o"), st(db, "outp"))
          .arg(kReturns)
          .arg(amount("b"), st(db, "outback"), st(db, "ctm")),
      {iso(kFrom), iso(kTo), iso(kFrom), iso(kTo)}};
}

// Used as it is by pgktot's run and as the base part of pogtot's selection.
reports::GoodsLineSelection goodsLines() {
  reports::GoodsLineSelection s;
  s.from = kFrom;
  s.to = kTo;
  s.goods = s.sales = kOpen;
  return s;
}

// The goods lines of the period, returns negative: s (0 a sale, 1 a return), rid, k, amt, qty.
QString netLines(db::Database& db, const QString& key, const QString& join) {
  // Tax mark 2 turns into 1 and anything else into 0. A line whose bill is not found has a NULL
  // mark, which is not equal to 2 and also gives 0.
  const QString tax = QStringLiteral("CASE WHEN h.\"taxmark\" = 2 THEN 1 ELSE 0 END");
  // Builds one half of the list. `sign` does two jobs: its text goes before the quantity, and its
  // first character, which is the terminating zero for "", decides whether the half is numbered 0
  // or 1 and whether the amount is negated. Each half has two ? marks, so a caller binds the
  // period twice. `join` follows the ON clause directly and needs a leading space.
  auto part = [&](const char* lines, const char* head, const char* sign) {
    return QStringLiteral(
               "SELECT %1 AS s, i.\"_rowid\" AS rid, %2 AS k, %3 AS amt, %4i.\"tradeqty\" AS qty FROM %5 i "
               "LEFT JOIN %6 h ON h.\"tradeno\" = i.\"tradeno\"%7 WHERE i.\"tradedate\" >= ? AND "
               "i.\"tradedate\" <= ?")
        .arg(*sign ? 1 : 0)
        .arg(key,
             *sign ? QStringLiteral("-") + lineAmount(db, "i", QStringLiteral("i.\"exrate\""), tax, 2)
                   : lineAmount(db, "i", QStringLiteral("i.\"exrate\""), tax, 2),
             QLatin1String(sign), st(db, lines), st(db, head), join);
  };
  return part("opitem", "outp", "") + QStringLiteral(" UNION ALL ") + part("obitem", "outback", "-");
}

// Every opitem column of a goods group's first line (a sale; none of the month's goods has only
// returns), the sums and the first line's bill.
QString goodsColumns(db::Database& db, const QString& lineNo) {
  // Expects the caller's aliases: r for the first line, h for its bill, g for the group. The
  // columns saleprice and tradeqty carry the group's net amount and net quantity, not the first
  // line's own values.
  QHash<QString, QString> own{{QStringLiteral("saleprice"), QStringLiteral("g.amt")},
                              {QStringLiteral("tradeqty"), QStringLiteral("g.qty")}};
  // pogtot passes its rank for this column, rank 3 as 30. pgktot passes an empty text and so keeps
  // the number of the first line.
  if (!lineNo.isEmpty()) own.insert(QStringLiteral("line_no"), lineNo);
  return columns(db, "opitem", "r", own) + QStringLiteral(", COALESCE(h.\"taxmark\", 0), COALESCE(h.\"salesno\", '')");
}

// The window function runs after the grouping, so ROW_NUMBER can order by the sums themselves.
// Equal amounts fall back on the goods number. MIN over s * kReturns + rid prefers a sale to a
// return, as in pctmtot, and that matters here because the join to r reads opitem, where return
// lines are not found.
Bare pogtot(db::Database& db) {
  return {
      QStringLiteral("SELECT %1 FROM (SELECT t.k, MIN(t.s * %2 + t.rid) AS f, SUM(t.amt) AS amt, SUM(t.qty) AS qty, "
                     "ROW_NUMBER() OVER (ORDER BY SUM(t.amt) DESC, %3) AS rk FROM (%4) t GROUP BY t.k) g JOIN %5 r "
                     "ON r.\"_rowid\" = g.f LEFT JOIN %6 h ON h.\"tradeno\" = r.\"tradeno\" ORDER BY g.rk")
          .arg(goodsColumns(db, QStringLiteral("g.rk * 10")))
          .arg(kReturns)
          .arg(big5(db, QStringLiteral("t.k")), netLines(db, QStringLiteral("i.\"goodno\""), QString()),
               st(db, "opitem"), st(db, "outp")),
      {iso(kFrom), iso(kTo), iso(kFrom), iso(kTo)}};
}

// The same lines as pogtot, grouped by the kind of the goods. Goods without an entry on file form
// a group with kind ''. The result is ordered by kind code, not by amount, and the code itself is
// added as the last column.
Bare pgktot(db::Database& db) {
  return {QStringLiteral("SELECT %1, g.k FROM (SELECT t.k, MIN(t.s * %2 + t.rid) AS f, SUM(t.amt) AS amt, SUM(t.qty) "
                         "AS qty FROM (%3) t GROUP BY t.k) g JOIN %4 r ON r.\"_rowid\" = g.f LEFT JOIN %5 h ON "
                         "h.\"tradeno\" = r.\"tradeno\" ORDER BY %6")
              .arg(goodsColumns(db, QString()))
              .arg(kReturns)
              .arg(netLines(db, QStringLiteral("COALESCE(gd.\"kindno\", '')"),
                            QStringLiteral(" LEFT JOIN %1 gd ON gd.\"goodno\" = i.\"goodno\"").arg(st(db, "goods"))),
                   st(db, "opitem"), st(db, "outp"), big5(db, QStringLiteral("g.k"))),
          {iso(kFrom), iso(kTo), iso(kFrom), iso(kTo)}};
}

// Counts sales lines alone; returns are not subtracted. The staff code comes from the bill, so a
// line without a bill is left out by the inner join.
Bare psaltot(db::Database& db) {
  const QString amount = lineAmount(db, "l", QStringLiteral("l.\"exrate\""),
                                    QStringLiteral("CASE WHEN o.\"taxmark\" = 2 THEN 1 ELSE 0 END"), 2);
  // The net sum takes the place of saleprice, while the remaining line columns come from the
  // group's first line and the staff code and tax mark from that line's bill. Equal sums are
  // ordered by staff code.
  return {QStringLiteral("SELECT %1, h.\"salesno\", h.\"taxmark\" FROM (SELECT o.\"salesno\" AS k, MIN(l.\"_rowid\") "
                         "AS f, SUM(%2) AS net FROM %3 l JOIN %4 o ON o.\"tradeno\" = l.\"tradeno\" WHERE "
                         "l.\"tradedate\" >= ? AND l.\"tradedate\" <= ? GROUP BY o.\"salesno\") g JOIN %3 r ON "
                         "r.\"_rowid\" = g.f JOIN %4 h ON h.\"tradeno\" = r.\"tradeno\" ORDER BY g.net DESC, %5")
              .arg(columns(db, "opitem", "r", {{QStringLiteral("saleprice"), QStringLiteral("g.net")}}), amount,
                   st(db, "opitem"), st(db, "outp"), big5(db, QStringLiteral("g.k"))),
          {iso(kFrom), iso(kTo)}};
}

Bare pterp(db::Database& db) {
  // The bill time with its leading zero, compared byte by byte.
  const QString t = QStringLiteral("TRIM(COALESCE(o.\"tradetime\", ''))");
  // A time of five characters is taken as it is. A shorter one is rebuilt: '9:05' becomes '0', '9'
  // and ':05', which is '09:05'. An empty time becomes '00', which sorts before '00:00' and so
  // falls into no slot. The collation makes both engines compare digits and the colon by their
  // bytes.
  const QString time = QStringLiteral(
                           "(CASE WHEN LENGTH(%1) = 5 THEN %1 ELSE '0' || (CASE WHEN SUBSTR(%1, 1, 1) "
                           "BETWEEN '0' AND '9' THEN SUBSTR(%1, 1, 1) ELSE '0' END) || SUBSTR(%1, 2, 3) END)")
                           .arg(t) +
                       (db.isSqlite() ? QStringLiteral(" COLLATE BINARY") : QStringLiteral(" COLLATE \"C\""));
  // Both ends of a slot belong to it, to the minute: 22:00 is slot 4 and 22:01 is slot 5. Slot 5
  // runs past midnight and needs two ranges, since 01:30 sorts before 22:01 as text. A time
  // between no two ends gives NULL.
  const QString slot = QStringLiteral(
      "CASE WHEN x.t >= '03:00' AND x.t <= '10:59' THEN 1 WHEN x.t >= '11:00' AND "
      "x.t <= '14:30' THEN 2 WHEN x.t >= '14:31' AND x.t <= '17:29' THEN 3 WHEN x.t >= "
      "'17:30' AND x.t <= '22:00' THEN 4 WHEN x.t >= '22:01' AND x.t <= '24:00' THEN 5 "
      "WHEN x.t >= '00:00' AND x.t <= '02:59' THEN 5 END");
  // The numbers n must agree with the results of the CASE above, as the join goes by them. The
  // times here are mere labels, so a moved boundary has to be changed in both places.
  const QString names = QStringLiteral(
      "(SELECT 1 AS n, '1' AS tline, '早餐時間' AS tname, '03:00~10:59' AS ttime UNION ALL SELECT 2, '2', "
      "'午餐時間', '11:00~14:30' UNION ALL SELECT 3, '3', '午茶時間', '14:31~17:29' UNION ALL SELECT 4, "
      "'4', '晚餐時間', '17:30~22:00' UNION ALL SELECT 5, '5', '宵夜時間', '22:01~02:59')");
  // The innermost select works out the time once per line, so that the slot expression, used in
  // the select list and again in GROUP BY, can refer to x.t. Groups with a NULL slot find no
  // partner in z and disappear. Sorting by tline as text is enough for the single digits 1 to 5.
  return {QStringLiteral(
              "SELECT y.gno, COALESCE(SUBSTR(gd.\"goodname\", 1, 40), ''), z.tline, z.tname, z.ttime, y.tqty, "
              "y.tprice FROM (SELECT x.gno, %1 AS n, SUM(x.qty) AS tqty, SUM(x.amt) AS tprice FROM (SELECT "
              "i.\"goodno\" AS gno, %2 AS t, i.\"tradeqty\" AS qty, %3 AS amt FROM %4 i JOIN %5 o ON "
              "o.\"tradeno\" = i.\"tradeno\" WHERE o.\"tradedate\" >= ? AND o.\"tradedate\" <= ?) x GROUP BY "
              "x.gno, %1) y JOIN %6 z ON z.n = y.n LEFT JOIN %7 gd ON gd.\"goodno\" = y.gno ORDER BY z.tline, %8")
              .arg(slot, time, lineAmount(db, "i", QStringLiteral("o.\"exrate\""), QString(), 2), st(db, "opitem"),
                   st(db, "outp"), names, st(db, "goods"), big5(db, QStringLiteral("y.gno"))),
          {iso(kFrom), iso(kTo)}};
}

Bare pweek(db::Database& db) {
  // Both forms number the days from Monday as 0 to Sunday as 6. SQLite's %w starts at Sunday with
  // 0, so Wednesday gives (3 + 6) % 7 = 2 and Sunday gives 6; ISODOW starts at Monday with 1. The
  // %w is not followed by a digit, so arg() leaves it alone.
  const QString weekday =
      db.isSqlite() ? QStringLiteral("((CAST(strftime('%w', o.\"tradedate\") AS INTEGER) + 6) % 7)")
                    : QStringLiteral("(CAST(EXTRACT(ISODOW FROM CAST(o.\"tradedate\" AS date)) AS INTEGER) - 1)");
  // The engines name their joining aggregate differently. It is used as a window function below,
  // which makes the list grow date by date.
  const QString list = db.isSqlite() ? QStringLiteral("group_concat(e, ',')") : QStringLiteral("string_agg(e, ',')");
  // For each weekday the dates are reduced to day numbers without leading zeros and strung
  // together in order. The Wednesdays of the period give 1,8,15,22,29, which is 12 characters by
  // the running sum of length + 1, less 1. The longest list of at most 60 characters is kept, so a
  // long one ends after a whole number. Bills are counted with DISTINCT, as l has a row per line.
  // The fixed list w gives seven rows even where a weekday sold nothing.
  return {
      QStringLiteral("WITH l AS (SELECT i.\"tradeno\" AS t, o.\"tradedate\" AS d, %1 AS wd, %2 AS v FROM %3 i JOIN %4 "
                     "o ON o.\"tradeno\" = i.\"tradeno\" WHERE o.\"tradedate\" >= ? AND o.\"tradedate\" <= ? AND "
                     "o.\"tradedate\" <> ''), "
                     "e AS (SELECT wd, d, CAST(CAST(substr(d, 9, 2) AS INTEGER) AS TEXT) AS e FROM (SELECT DISTINCT "
                     "wd, d FROM l) u), "
                     "x AS (SELECT wd, d, SUM(LENGTH(e) + 1) OVER (PARTITION BY wd ORDER BY d) - 1 AS ln, %5 OVER "
                     "(PARTITION BY wd ORDER BY d) AS list FROM e), "
                     "y AS (SELECT wd, list, ROW_NUMBER() OVER (PARTITION BY wd ORDER BY d DESC) AS rn FROM x WHERE "
                     "ln <= 60) "
                     "SELECT w.name, COALESCE(y.list, ''), COALESCE(a.amount, 0), COALESCE(a.cnt, 0) FROM (SELECT 0 "
                     "AS k, '一' AS name UNION ALL SELECT 1, '二' UNION ALL SELECT 2, '三' UNION ALL SELECT 3, '四' "
                     "UNION ALL SELECT 4, '五' UNION ALL SELECT 5, '六' UNION ALL SELECT 6, '日') w LEFT JOIN (SELECT "
                     "wd, SUM(v) AS amount, COUNT(DISTINCT t) AS cnt FROM l GROUP BY wd) a ON a.wd = w.k LEFT JOIN y "
                     "ON y.wd = w.k AND y.rn = 1 ORDER BY w.k")
          .arg(weekday, lineAmount(db, "i", QStringLiteral("o.\"exrate\""), QString(), 2), st(db, "opitem"),
               st(db, "outp"), list),
      {iso(kFrom), iso(kTo)}};
}

// Groups by card type the bills that have a card number. The card amount is the one summed column;
// the others show the first bill of the type. The count g.n is not multiplied by 10000 as in
// pdateclass, so it is compared as it stands.
Bare ptotcard(db::Database& db) {
  return {
      QStringLiteral("SELECT %1, CASE g.k WHEN 1 THEN 'VISA' WHEN 2 THEN 'MASTER' WHEN 3 THEN 'JCB' WHEN 4 THEN "
                     "'大萊' WHEN 5 THEN '其它' ELSE '' END, g.n FROM (SELECT o.\"cardtype\" AS k, MIN(o.\"_rowid\") "
                     "AS f, COUNT(*) AS n, SUM(o.\"crdpay\") AS \"crdpay\" FROM %2 o WHERE o.\"tradedate\" >= ? AND "
                     "o.\"tradedate\" <= ? AND o.\"crdno\" <> '' GROUP BY o.\"cardtype\") g JOIN %2 r ON "
                     "r.\"_rowid\" = g.f ORDER BY g.k")
          .arg(columns(db, "outp", "r", sums({QStringLiteral("crdpay")})), st(db, "outp")),
      {iso(kFrom), iso(kTo)}};
}

// The vector is built on the first call and kept for the whole run. Figures holds pointers into
// it, so it must stay constant. Its order is the order in which the benchmarks are registered and
// the figures printed.
const std::vector<Case>& cases() {
  using namespace reports;
  static const std::vector<Case> all{
      {"pdateclass", true, AmountDecimals::Amtdec,
       [](frame::Workspace& ws) { return ShiftDayReport::run(ws, daily()); }, pdateclass},
      {"pdatesales", false, AmountDecimals::Amtdec,
       [](frame::Workspace& ws) { return SalesDayReport::run(ws, daily()); }, pdatesales},
      {"pclasssales", true, AmountDecimals::Amtdec,
       [](frame::Workspace& ws) {
         return ShiftSalesReport::run(ws, {kFrom, kTo, QString(), QString(), {}, kOpen});
       },
       pclasssales},
      {"psales", false, AmountDecimals::Amtdec,
       [](frame::Workspace& ws) {
         return StaffSalesReport::run(ws, {kFrom, kTo, QString(), QString(), QString(), QString(), {}, kOpen, kOpen});
       },
       psales},
      {"pcard", false, AmountDecimals::Amtdec,
       [](frame::Workspace& ws) {
         return CardSalesReport::run(ws, {kFrom, kTo, 6, {}});
       },
       pcard},
      {"pgoodsales", false, AmountDecimals::Amtdec,
       [](frame::Workspace& ws) {
         GoodsSalesSelection s;
         s.from = kFrom;
         s.to = kTo;
         s.shifts = s.staff = s.goods = kOpen;
         return GoodsSalesReport::run(ws, s);
       },
       pgoodsales},
      {"pdatesales1", true, AmountDecimals::Amtdec,
       [](frame::Workspace& ws) {
         EmpDailySelection s;
         s.date = kDay;
         s.sales = kOpen;
         return EmployeeDayReport::run(ws, s);
       },
       pdatesales1},
      {"pmonthsales", true, AmountDecimals::Amtdec,
       [](frame::Workspace& ws) {
         return MonthSalesReport::run(ws, {kFrom, kTo, QString(), QString(), {}, kOpen});
       },
       pmonthsales},
      {"pdayci", false, AmountDecimals::ByMode,
       [](frame::Workspace& ws) {
         PeriodReceiptSelection s;
         s.from = kFrom;
         s.to = kTo;
         s.customers = kOpen;
         return PeriodReceiptsReport::run(ws, s);
       },
       pdayci},
      {"pdayoa", false, AmountDecimals::ByMode,
       [](frame::Workspace& ws) {
         SalesQuerySelection s;
         s.from = kFrom;
         s.to = kTo;
         s.customers = s.goods = s.sales = kOpen;
         return SalesQueryReport::run(ws, s);
       },
       pdayoa},
      {"pdayogk", false, AmountDecimals::ByMode,
       [](frame::Workspace& ws) {
         GoodsDetailSelection s;
         s.from = kFrom;
         s.to = kTo;
         return GoodsDetailReport::run(ws, s);
       },
       pdayogk},
      {"pbirth", false, AmountDecimals::None,
       [](frame::Workspace& ws) {
         BirthdaySelection s;
         // Has to name the same month as the 5 written into pbirth's query.
         s.month = QStringLiteral("05");
         s.dates = s.customers = kOpen;
         return BirthdayReport::run(ws, s);
       },
       pbirth},
      {"pctmtot", true, AmountDecimals::ByMode,
       [](frame::Workspace& ws) { return CustomerRankingReport::run(ws, ranking()); }, pctmtot},
      {"pogtot", true, AmountDecimals::ByMode,
       [](frame::Workspace& ws) {
         GoodsRankSelection s;
         // Fills the part of the selection that comes from GoodsLineSelection. The members that
         // GoodsRankSelection adds keep their defaults.
         static_cast<GoodsLineSelection&>(s) = goodsLines();
         return GoodsRankReport::run(ws, s);
       },
       pogtot},
      {"psaltot", true, AmountDecimals::ByMode,
       [](frame::Workspace& ws) { return EmployeeRankingReport::run(ws, ranking()); }, psaltot},
      {"pterp", true, AmountDecimals::Amtdec,
       [](frame::Workspace& ws) {
         TimeSlotSelection s;
         s.from = kFrom;
         s.to = kTo;
         s.goods = kOpen;
         return TimeSlotReport::run(ws, s);
       },
       pterp},
      {"pweek", true, AmountDecimals::Amtdec,
       [](frame::Workspace& ws) {
         WeekSelection s;
         s.from = kFrom;
         s.to = kTo;
         s.goods = kOpen;
         return WeekdayReport::run(ws, s);
       },
       pweek},
      {"ptotcard", true, AmountDecimals::Amtdec,
       [](frame::Workspace& ws) {
         return CardTypeReport::run(ws, {kFrom, kTo, {}});
       },
       ptotcard},
      {"pgktot", true, AmountDecimals::ByMode,
       [](frame::Workspace& ws) { return GoodsKindReport::run(ws, goodsLines()); }, pgktot},
  };
  return all;
}

// ---- the sides

// A stored value as the prepared rows hold it (as a table of the field gives it back: a number is
// a count of the field's units, also where the engine hands a sum over as a decimal text).
QVariant asRead(const db::FieldDef& f, const QVariant& stored) {
  // Stored numbers count the field's smallest unit. A sum that arrives as the text '1234500' for a
  // field of 4 decimals is read as a whole number and then scaled, giving 123.4500. Reading it as
  // an ordinary decimal would make it ten thousand times too large.
  if (f.type == db::FieldType::Numeric && !stored.isNull()) {
    const int type = stored.metaType().id();
    if (type == QMetaType::QString || type == QMetaType::Double) {
      const db::Decimal d = type == QMetaType::Double ? db::Decimal::fromDouble(stored.toDouble(), 0)
                                                      : db::Decimal::fromString(stored.toString());
      return QVariant::fromValue(db::Decimal::fromScaled(qint64(d.scaledTo(0)), f.decimals));
    }
  }
  if (f.type == db::FieldType::Char && stored.metaType().id() == QMetaType::QString) {
    // Trailing blanks do not count in a Char field. A character takes at most two bytes in Big5,
    // so a text of 5 characters fits a width of 10 without measuring, and the cut is tried from 6
    // on. It is trimmed again afterwards because the cut may end on a blank.
    QString t = text::rtrim(stored.toString());
    if (t.size() * 2 > f.width) t = text::rtrim(text::big5Left(t, f.width));
    return t;
  }
  QVariant v = db::fromStorage(f, stored);
  return f.type == db::FieldType::Char ? db::normalize(f, v) : v;
}

QVariant sqliteColumn(sqlite3_stmt* st, int i) {
  // SQLite gives each value a type of its own, so the kind is asked per value and not once per
  // column. A NULL becomes an empty string, which in a Char field compares as empty text.
  switch (sqlite3_column_type(st, i)) {
    case SQLITE_INTEGER: return QVariant::fromValue<qlonglong>(sqlite3_column_int64(st, i));
    case SQLITE_FLOAT: return sqlite3_column_double(st, i);
    case SQLITE_NULL: return QVariant(QString());
    default:
      return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)), sqlite3_column_bytes(st, i));
  }
}

// Steps the bare query through every value of every row; each row to `row` when given. False with
// the engine's message.
bool stepBare(db::Database& db, const Bare& b, QString* error,
              const std::function<bool(const QVariantList&)>& row = {}) {
  // Forward-only has to be set before the query is executed. The rows are passed once and in
  // order, so nothing needs to be kept for going back.
  if (!db.isSqlite()) {
    QSqlQuery query(db.connection());
    query.setForwardOnly(true);
    // The comma first assigns the message and then returns false. The same form is used for the
    // other failures below and in sameRows and preview.
    if (!query.prepare(b.sql)) return *error = query.lastError().text(), false;
    for (int i = 0; i < b.binds.size(); ++i) query.bindValue(i, b.binds[i]);
    if (!query.exec()) return *error = query.lastError().text(), false;
    const int n = query.record().count();
    long long sum = 0;
    QVariantList values;
    while (query.next()) {
      values.clear();
      for (int c = 0; c < n; ++c) {
        const QVariant v = query.value(c);
        // Taking each value and counting those that are not null makes the bare side fetch its
        // whole result, as the report has to. DoNotOptimize at the end keeps the compiler from
        // dropping the sum.
        sum += v.isNull() ? 0 : 1;
        if (row) values << v;
      }
      // A callback that returns false ends the reading. It has set the message itself, so none is
      // written here.
      if (row && !row(values)) return false;
    }
    benchmark::DoNotOptimize(sum);
    return true;
  }
  sqlite3* handle = db.sqliteHandle();
  sqlite3_stmt* st = nullptr;
  const QByteArray text = b.sql.toUtf8();
  if (sqlite3_prepare_v2(handle, text.constData(), -1, &st, nullptr) != SQLITE_OK)
    return *error = QString::fromUtf8(sqlite3_errmsg(handle)), false;
  // SQLITE_STATIC tells SQLite not to copy the bound bytes, so they must outlive the stepping. The
  // list holds them until the function returns; a temporary in the loop would leave the statement
  // with dangling pointers.
  QList<QByteArray> texts;
  for (int i = 0; i < b.binds.size(); ++i) {
    texts << b.binds[i].toString().toUtf8();
    // Parameters are numbered from 1 in SQLite. Each value is bound as text, which suits the dates
    // and the bill source that the queries pass.
    sqlite3_bind_text(st, i + 1, texts.last().constData(), int(texts.last().size()), SQLITE_STATIC);
  }
  long long sum = 0;
  int rc;
  QVariantList values;
  bool ok = true;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    const int n = sqlite3_column_count(st);
    if (row) {
      values.clear();
      for (int c = 0; c < n; ++c) values << sqliteColumn(st, c);
      if (!row(values)) {
        ok = false;
        break;
      }
      continue;
    }
    // Asking for the length makes SQLite produce the value, turning numbers into text on the way.
    // This branch is the timed one; the branch with a callback serves the check before it.
    for (int c = 0; c < n; ++c) sum += sqlite3_column_bytes(st, c);
  }
  // When the callback stopped the loop, rc is still SQLITE_ROW and the callback's message must
  // stay, hence the test of `ok`. The engine's message is read before the statement is finalized.
  if (ok && rc != SQLITE_DONE) *error = QString::fromUtf8(sqlite3_errmsg(handle)), ok = false;
  sqlite3_finalize(st);
  benchmark::DoNotOptimize(sum);
  return ok;
}

// Whether the prepared rows are the bare rows; the first difference in *error.
bool sameRows(db::Database& db, db::Cursor& ours, const Bare& b, QString* error) {
  // Walks the two results in step: `more` says whether the prepared cursor stands on a row, and n
  // counts the rows that have matched so far. The prepared side moves on after a full match, so on
  // a difference both stand on the same row.
  const QList<db::FieldDef> fields = ours.fieldDefs();
  bool more = ours.first();
  int n = 0;
  const bool stepped = stepBare(db, b, error, [&](const QVariantList& row) {
    if (!more) return *error = QStringLiteral("the bare query has more rows than the %1 prepared").arg(n), false;
    if (row.size() != fields.size())
      return *error = QStringLiteral("%1 columns beside %2").arg(row.size()).arg(fields.size()), false;
    for (int c = 0; c < fields.size(); ++c) {
      // The stored value is first brought into the form the cursor holds. Without that, a number
      // kept as a count of units or a text with trailing blanks would differ in form though not in
      // meaning.
      const QVariant theirs = asRead(fields[c], row[c]);
      if (!db::sameValue(fields[c], ours.value(c), theirs))
        return *error = QStringLiteral("row %1, %2: ours %3, bare %4")
                            .arg(n + 1)
                            .arg(fields[c].name, db::toText(ours.value(c)), db::toText(theirs)),
               false;
    }
    ++n;
    more = ours.next();
    return true;
  });
  // Reached when the bare query ended first. If it failed or a difference stopped it, `stepped` is
  // false and the earlier message is kept. Two empty results would count as equal, which is why
  // Report refuses an empty one beforehand.
  if (stepped && more) *error = QStringLiteral("the bare query has %1 rows, fewer than the prepared").arg(n);
  return stepped && !more;
}

// The report as 螢幕預視 shows it, through the driver: its pages counted and the first drawn, as the
// preview window opens on them. With `window`, the preview window itself too (opened and closed as
// soon as it is up): its making costs the same whatever the report. The page count, or -1 with
// the message.
int preview(reports::ReportOutput& out, QString* error, bool window = false) {
  out.variables.set(QStringLiteral("nTotpage"), report::number(db::Decimal(-1)));
  // Puts the cursor back on the first row before the driver gets it. The table is passed on as a
  // bare pointer, so `out` keeps ownership and must live until the driver returns.
  out.rows->first();
  frame::ReportCall call;
  call.table = out.rows.get();
  call.variables = out.variables;
  call.relations = out.relations();
  if (window) {
    QTimer::singleShot(0, [] {
      if (QWidget* w = QApplication::activeModalWidget()) w->close();
    });
  } else {
    // Stands in for the preview window. Counting the pages and building the first one is the work
    // to be measured, and reading the size of its items keeps that work from being optimized away.
    // A report without pages has no page 0 to ask for.
    call.showPreview = [](report::ReportDocument& doc, bool) {
      report::ReportResult r;
      r.ok = true;
      r.pageCount = doc.pageCount();
      if (doc.pageCount() > 0) benchmark::DoNotOptimize(doc.page(0).items.size());
      return r;
    };
  }
  const report::ReportResult r = frame::xreport2(call, 2, out.layout);
  // The caller tells failure by the negative number, since 0 is a possible page count.
  if (!r.ok) return *error = r.message, -1;
  return r.pageCount;
}

// Samples in seconds. add() reads the timer without stopping it, so one timer can be recorded at
// two points, as Report does for the rows and the finished report. No samples give a median of 0,
// which a caller must not divide by.
struct Times {
  std::vector<double> s;
  void add(const QElapsedTimer& t) { s.push_back(t.nsecsElapsed() / 1e9); }
  double median() const {
    if (s.empty()) return 0;
    // Sorting is done on a copy, leaving the samples in the order taken. For an even number the
    // upper of the two middle values is used: 1, 2, 3, 4 gives 3, not 2.5.
    std::vector<double> v = s;
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
  }
};

// The samples of one case over the whole run. `rendered` includes the time in `rows`, since both
// are read from one timer, so the two must not be added up.
struct Figures {
  const Case* c = nullptr;
  Times rows, rendered, bare;
  int count = 0, pages = 0;
};
// Sized once in main before the benchmarks receive pointers to its elements. Growing it later
// could move the elements and leave those pointers invalid.
std::vector<Figures> g_figures;

// Opens the database on first use, which is when the first benchmark that is actually selected
// runs. It returns the owning pointer by reference so that main can close the database at a chosen
// moment; a call after that would open it anew.
std::unique_ptr<db::Database>& month() {
  static std::unique_ptr<db::Database> db;
  if (!db) {
    // The amount function is registered straight after opening, before any query is run. The
    // amounts in both sides' SQL are built through the reports' amount rule.
    db = bench::openMonth();
    reports::registerAmountFunction(*db);
  }
  return db;
}

// The bare queries have their rounding written in, with 2 decimals for amounts. These settings
// feed the other side, so a change to the amount decimals here needs the same change in
// lineAmount's callers and in pctmtot.
void settings() {
  namespace setting = frame::setting;
  setting::putStored(setting::qtydec.id, QStringLiteral("0"));
  setting::putStored(setting::pricedec.id, QStringLiteral("2"));
  setting::putStored(setting::amtdec.id, QStringLiteral("2"));
  setting::put(setting::amtdecmode, '0');
  setting::put(setting::rptaxmode, '0');
  setting::put(setting::rptreturns, '0');
}

// The rows as the screen prepares them: its decimals, then its run.
reports::ReportOutput prepared(const Case& c, frame::Workspace& ws) {
  // The decimals are set before the run, as a screen does. Afterwards they are added to the
  // report's variables where the run has not set one of the same name, so the report's own value
  // wins.
  report::Variables decimals;
  reports::setRunDecimals(c.decimals, decimals);
  reports::ReportOutput out = c.run(ws);
  for (const QString& n : decimals.names())
    if (!out.variables.contains(n)) out.variables.set(n, decimals.get(n));
  return out;
}

// First checks the case once, untimed, then takes the samples. The samples go into `fig`, which
// outlives the call, so repeated runs of one case add to the same medians.
void Report(benchmark::State& state, Figures* fig) {
  db::Database& db = *month();
  frame::Workspace ws(db);
  const Bare bare = fig->c->bare(db);
  QString error;
  {
    // The block releases this output before the timing starts, so the timed rounds do not run
    // beside a second set of prepared rows.
    reports::ReportOutput out = prepared(*fig->c, ws);
    // An empty result counts as a failure, since a comparison of no rows would prove nothing and
    // the times would be meaningless.
    if (out.failed() || out.empty()) {
      state.SkipWithError(qPrintable(QStringLiteral("%1: no rows: %2").arg(QLatin1String(fig->c->screen), out.error)));
      return;
    }
    if (!sameRows(db, *out.rows, bare, &error)) {
      state.SkipWithError(
          qPrintable(QStringLiteral("%1: the sides disagree: %2").arg(QLatin1String(fig->c->screen), error)));
      return;
    }
  }
  int round = 0;
  for (auto _ : state) {
    auto alone = [&] {
      QElapsedTimer t;
      t.start();
      if (!stepBare(db, bare, &error)) state.SkipWithError(qPrintable(error));
      fig->bare.add(t);
    };
    // The increment sits between the two tests on purpose. In round 0 this test sees 0 and the
    // later one sees 1, so ours goes first; in round 1 this one sees 1 and the later one sees 2,
    // so the bare query goes first. Exactly one of the two tests holds in each round.
    if (round++ % 2 == 1) alone();
    QElapsedTimer t;
    t.start();
    reports::ReportOutput out = prepared(*fig->c, ws);
    if (out.failed() || out.empty()) state.SkipWithError(qPrintable(out.error));
    // Read while the timer runs on. The reading after the preview therefore covers preparing and
    // drawing together, which is what is set against the bare query as "shown".
    fig->rows.add(t);
    fig->count = out.rows ? out.rows->count() : 0;
    fig->pages = preview(out, &error);
    if (fig->pages < 0) state.SkipWithError(qPrintable(error));
    fig->rendered.add(t);
    if (round % 2 == 1) alone();
  }
  // The time the benchmark library prints for a round covers both sides together. The medians in
  // these counters are the figures that separate them.
  state.counters["rows_seconds"] = fig->rows.median();
  state.counters["seconds"] = fig->rendered.median();
  state.counters["query_seconds"] = fig->bare.median();
  state.counters["rows"] = fig->count;
  state.counters["pages"] = fig->pages;
}

void printFigures() {
  std::printf("report screens over %d lines (%s), ours / the bare query:\n", bench::monthLines(),
              bench::monthOnPostgres() ? "PostgreSQL" : "SQLite");
  for (const Figures& f : g_figures) {
    // A case left out by a filter or stopped by the check has no samples. Skipping it also avoids
    // dividing by a median of 0.
    if (f.rows.s.empty() || f.bare.s.empty()) continue;
    const double bare = f.bare.median(), rows = f.rows.median(), shown = f.rendered.median();
    // Any one of three limits marks the line. The absolute limit applies to reports of one row per
    // code, and just from a million lines upwards, as a smaller month would meet it too easily.
    const bool over = rows / bare > kRowsGoal || shown / bare > kRenderGoal ||
                      (f.c->perCode && bench::monthLines() >= 1000000 && shown > kPerCodeSeconds);
    std::printf("  %-12s %8d rows %6d pages  bare %8.3f s  rows %8.3f s = %5.2fx  shown %8.3f s = %5.2fx%s\n",
                f.c->screen, f.count, f.pages, bare, rows, rows / bare, shown, shown / bare, over ? "  -- over" : "");
  }
  std::printf("  (goals: rows <= %.1fx, shown <= %.1fx; one row per code under %.0f s at 1,000,000 lines)\n", kRowsGoal,
              kRenderGoal, kPerCodeSeconds);
}

}  // namespace

int main(int argc, char** argv) {
  // Qt reads this when the application object is made, so it has to come first. It lets the
  // benchmark run on a machine without a display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // Takes the arguments before QApplication and the benchmark library see them.
  bench::takeLinesFlag(argc, argv);
  QApplication app(argc, argv);
  // The schemas and the report functions are registered before any benchmark can open the database
  // or draw a report.
  schema::registerSt();
  schema::registerGa();
  frame::registerReportFunctions();
  // Lives until main returns and then deletes the directory with its contents, so it must be
  // declared here and not in an inner scope. The path set from it needs the trailing slash.
  QTemporaryDir tmp;
  frame::globals().xtemppath = tmp.path() + QLatin1Char('/');
  frame::globals().xsyspath = QStringLiteral(STOREPOS_SOURCE_DIR "/rpt");
  settings();
  // Answers any message with OK. A message box would otherwise wait for a click that does not
  // come, and the run would hang.
  frame::setMessageSink([](const frame::Message&) { return int(frame::kMsgOk); });
  // Must precede the loop, which hands out the addresses of the elements.
  g_figures.resize(cases().size());
  for (size_t i = 0; i < cases().size(); ++i) {
    g_figures[i].c = &cases()[i];
    // The iteration count is fixed at an even number, 4 or 6, so each side goes first equally
    // often. Without a fixed count the library would choose its own.
    benchmark::RegisterBenchmark(cases()[i].screen, Report, &g_figures[i])
        ->Unit(benchmark::kMillisecond)
        ->Iterations(bench::monthLines() >= 1000000 ? 4 : 6);
  }
  ::benchmark::Initialize(&argc, argv);
  ::benchmark::RunSpecifiedBenchmarks();
  ::benchmark::Shutdown();
  frame::setMessageSink({});
  printFigures();
  // The database is closed before the PostgreSQL month database behind it is released, and both
  // while the application object still exists. Left to the destruction of statics, this would
  // happen after main has ended.
  month().reset();
  bench::postgresMonthDatabase().reset();
  return 0;
}
