/*
 * Totals the sold quantity and value of goods per time slot of the bill time and fills a printed
 * layout with the rows. run() first records the chosen ranges as report variables, then checks
 * that both tables exist and builds one SQL statement. In it billTime() puts the bill time into
 * comparable form, and slotCases() supplies both the CASE that numbers the slots and the small
 * table of their names. The range conditions gathered in a Selection go into that statement as
 * text, and their binds go along to fillOutput().
 */
#include "reports/statistics/timeslotreport.h"
#include "reports/statistics/timeslots.h"

#include "frame/menus/screens.h"
#include "frame/settings/globals.h"
#include "frame/settings/settingscatalog.h"
#include "platform/report/value.h"
#include "reports/framework/preparedtable.h"
#include "reports/framework/reportamount.h"
#include "reports/framework/selection.h"

namespace sp::reports {

using namespace sp::forms;
using db::Database;

using namespace timeslots;

namespace {

// run() calls this before the table checks, so the output carries the chosen ranges even when it
// ends in an error. nOrder gives the order as a number, matching the Order enum: 1 by slot, 2 by
// goods.
void setTimeSlotVariables(ReportOutput& out, const TimeSlotSelection& s, bool hours, bool byGoods) {
  out.variables.set(QStringLiteral("dBdate"), s.from);
  out.variables.set(QStringLiteral("dEdate"), s.to);
  out.variables.set(QStringLiteral("cBgoodno"), s.fromGoods);
  out.variables.set(QStringLiteral("cEgoodno"), s.toGoods);
  out.variables.set(QStringLiteral("cMode"), hours ? QStringLiteral("24段式") : QStringLiteral("五段式"));
  out.variables.set(QStringLiteral("cOrder"), byGoods ? QStringLiteral("依貨號") : QStringLiteral("依時段"));
  out.variables.set(QStringLiteral("nOrder"), report::number(db::Decimal(byGoods ? 2 : 1)));
}

// The slot number of a bill time as CASE branches (`when`), and each number's printed slot as a
// one-row SELECT (`names`).
void slotCases(int mode, QStringList* when, QStringList* names) {
  const QList<TimeSlot> spans = timeSlots(mode);
  QList<TimeSlot> named;
  // Spans with equal number, name and range text share one index. The six meal spans give five
  // names: 22:01 to 24:00 and 00:00 to 02:59 both end in THEN 4. The hours simply run from 0 to
  // 23.
  for (const TimeSlot& span : spans) {
    int n = 0;
    while (n < named.size() &&
           !(named[n].tline == span.tline && named[n].tname == span.tname && named[n].ttime == span.ttime))
      ++n;
    if (n == named.size()) named << span;
    *when << QStringLiteral("WHEN y.t >= %1 AND y.t <= %2 THEN %3").arg(literal(span.first), literal(span.last)).arg(n);
  }
  // One SELECT per distinct slot, not per span: a second row with the same sl would print the
  // late-night totals twice after the join.
  for (int n = 0; n < named.size(); ++n)
    *names << QStringLiteral("SELECT %1 AS sl, %2 AS tline, %3 AS tname, %4 AS ttime")
                  .arg(n)
                  .arg(literal(named[n].tline), literal(named[n].tname), literal(named[n].ttime));
}

}  // namespace

ReportOutput TimeSlotReport::run(frame::Workspace& ws, const TimeSlotSelection& s) {
  ReportOutput out;
  out.layout = QLatin1String(kLayout);
  const bool hours = s.mode == TimeSlotSelection::Hours;
  const bool byGoods = s.order == TimeSlotSelection::ByGoods;
  setTimeSlotVariables(out, s, hours, byGoods);
  Database& db = ws.db();
  const db::TableDef* opitem = db.tableDef(QStringLiteral("opitem"));
  if (!opitem || !db.tableDef(QStringLiteral("outp"))) {
    out.error = QStringLiteral("opitem, outp: no such table");
    return out;
  }
  const db::FieldDef* qty = opitem->field(QStringLiteral("tradeqty"));
  const db::FieldDef* price = opitem->field(QStringLiteral("saleprice"));
  const db::FieldDef* rate = db.tableDef(QStringLiteral("outp"))->field(QStringLiteral("exrate"));
  // The final SELECT yields its columns in this order, so a change here needs the same change
  // there.
  const QList<db::FieldDef> fields{db::C(QStringLiteral("tgno"), 20),     db::C(QStringLiteral("tgname"), 40),
                                   db::C(QStringLiteral("tline"), 2),     db::C(QStringLiteral("tname"), 20),
                                   db::C(QStringLiteral("ttime"), 20),    db::N(QStringLiteral("tqty"), 13, 3),
                                   db::N(QStringLiteral("tprice"), 14, 4)};
  PreparedTable t(db);
  if (!createOutput(out, t, fields)) return out;
  Selection w(db);
  w.codeRange(QStringLiteral("i.") + q(QStringLiteral("goodno")), s.fromGoods, s.toGoods, s.goods);
  w.dateRange(QStringLiteral("o.") + q(QStringLiteral("tradedate")), s.from, s.to, s.period);

  // Each line valued on its own, rounded, then summed: the report's amounts add up line by line.
  AmountTerm value;
  // With amtdec 0, two lines worth 1.4 each give 1 + 1 = 2, not 2.8 rounded to 3. outScale matches
  // the four decimals of tprice.
  value.rate = QStringLiteral("o.") + q(rate->name);
  value.rateScale = rate->decimals;
  value.decimals = frame::setting::number(frame::setting::amtdec);
  value.outScale = 4;
  const QString tm = billTime(db, QStringLiteral("o.") + q(QStringLiteral("tradetime")));
  const QString goods = db.qualified(QStringLiteral("ST"), QStringLiteral("goods"));
  // Each line into the number of its slot (the slots do not overlap; a slot of two spans is one
  // number), the lines summed by goods and slot, and only then the slots' names joined.
  QStringList when, names;
  // The CASE has no ELSE, so a time in no slot gets NULL, which matches no s.sl and drops out in
  // the join.
  slotCases(s.mode, &when, &names);
  // All the texts go in through one arg() call, so a percent sign inside an inserted piece is not
  // taken for a placeholder.
  const QString grouped =
      QStringLiteral(
          "SELECT z.gno, s.tline, s.tname, s.ttime, z.tqty, z.tprice FROM (SELECT y.gno, CASE %1 END AS sl, "
          "SUM(y.qty) AS tqty, SUM(y.amt) AS tprice FROM (SELECT i.\"goodno\" AS gno, %2 AS t, i.%3 AS qty, %4 AS amt "
          "FROM %5 i JOIN %6 o ON o.\"tradeno\" = i.\"tradeno\"%7) y GROUP BY y.gno, CASE %1 END) z JOIN (%8) s ON "
          "s.sl = z.sl")
          .arg(when.join(QLatin1Char(' ')), tm, q(qty->name),
               lineAmountSql(db, QStringLiteral("i.") + q(qty->name), qty->decimals,
                             QStringLiteral("i.") + q(price->name), price->decimals, value),
               db.qualified(*opitem), db.qualified(QStringLiteral("ST"), QStringLiteral("outp")), w.where(),
               names.join(QStringLiteral(" UNION ALL ")));
  // A subquery rather than a join: two goods rows with the same code would otherwise double the
  // totals. The lowest _rowid wins, and a missing code gives an empty name.
  const QString name =
      QStringLiteral(
          "COALESCE((SELECT SUBSTR(gd.%1, 1, 40) FROM %2 gd WHERE gd.%3 = x.gno ORDER BY gd.\"_rowid\"%4), '')")
          .arg(q(QStringLiteral("goodname")), goods, q(QStringLiteral("goodno")), db.limit(1));
  const QString code = db.big5Order(QStringLiteral("x.gno"));
  const QString sql =
      QStringLiteral("SELECT x.gno, %1, x.tline, x.tname, x.ttime, x.tqty, x.tprice FROM (%2) x ORDER BY %3")
          .arg(name, grouped, byGoods ? code + QStringLiteral(", x.tline") : QStringLiteral("x.tline, ") + code);
  // The conditions stand in the statement once, so one set of binds is enough.
  fillOutput(out, t, sql, w.binds());
  return out;
}

}  // namespace sp::reports
