/*
 * Builds two printed analyses of the stored bills, with the screens that ask for their ranges. A
 * screen's prepare() packs its pickers into a selection struct for the matching run(), which
 * creates a prepared table, lets Selection gather the conditions with their bind values, and fills
 * the table from one SQL statement. Grouping, rounding and weekday arithmetic happen in that SQL,
 * with variants where SQLite and PostgreSQL differ. The pickers exist from buildSelection() on, so
 * a selection can be read only after it.
 */
#include "reports/cardweek.h"

#include <algorithm>

#include "frame/menus/screens.h"
#include "frame/procedures/format.h"
#include "frame/settings/globals.h"
#include "frame/settings/settingscatalog.h"
#include "platform/report/value.h"
#include "reports/reportamount.h"

namespace sp::reports {

using namespace sp::forms;
using db::Database;

namespace {

QString q(const QString& name) { return Database::quote(name); }

// Position is the stored cardtype less 1; cardTypeName() and the CASE in Ptotcard::run both stop
// at 5.
const char* const kCardNames[] = {"VISA", "MASTER", "JCB", "大萊", "其它"};
// Indexed by the day number that weekdaySql() yields, so Monday must stay first.
const char* const kWeekNames[] = {"一", "二", "三", "四", "五", "六", "日"};

// Constant texts of our own into the statement (never a selection value).
QString literal(const char* utf8) { return QLatin1Char('\'') + QString::fromUtf8(utf8) + QLatin1Char('\''); }

// The weekday of a stored date, 0 Monday to 6 Sunday; NULL for the empty date.
QString weekdaySql(const Database& db, const QString& date) {
  // strftime counts Sunday as 0, so adding 6 modulo 7 turns Sunday 0 into 6 and Monday 1 into 0.
  // The blank in "% 7" matters: written together it would be a place marker to QString::arg.
  if (db.isSqlite()) return QStringLiteral("((CAST(strftime('%w', NULLIF(%1, '')) AS INTEGER) + 6) % 7)").arg(date);
  // ISODOW runs from 1 Monday to 7 Sunday, hence the 1 taken off. NULLIF comes before the cast
  // because PostgreSQL refuses to cast an empty text to a date.
  return QStringLiteral("(CAST(EXTRACT(ISODOW FROM CAST(NULLIF(%1, '') AS date)) AS INTEGER) - 1)").arg(date);
}

}  // namespace

QString cardTypeName(int cardtype) {
  return cardtype >= 1 && cardtype <= 5 ? QString::fromUtf8(kCardNames[cardtype - 1]) : QString();
}

// Groups the bills by cardtype, then joins back the group's bill with the lowest _rowid for the
// plain columns. Two VISA bills at rows 4 and 9 paying 300 and 200 give one row: bill 4's columns,
// crdpay 500, cdname VISA, a 2. A cardtype outside 1 to 5 still gets its row, with a blank name.
ReportOutput Ptotcard::run(frame::Workspace& ws, const CardSelection& s) {
  ReportOutput out;
  out.layout = QLatin1String(kLayout);
  out.variables.set(QStringLiteral("dBdate"), s.from);
  out.variables.set(QStringLiteral("dEdate"), s.to);
  Database& db = ws.db();
  const QList<db::FieldDef> outp = tableFields(db, QStringLiteral("outp"));
  QList<db::FieldDef> fields = outp;
  fields << db::C(QStringLiteral("cdname"), 10) << db::N(QStringLiteral("a"), 8, 0);
  PreparedTable t(db);
  if (!createOutput(out, t, fields)) return out;
  Selection w(db);
  w.dateRange(QStringLiteral("o.") + q(QStringLiteral("tradedate")), s.from, s.to, s.period);
  // A bill paid by card is one with a card number, whatever its card amount. SQLite's text order
  // passes over trailing blanks: a number of blanks alone is no number there without a TRIM.
  const QString where =
      w.where() + (w.where().isEmpty() ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ")) +
      (db.isSqlite() ? QStringLiteral("o.%1 <> ''") : QStringLiteral("TRIM(COALESCE(o.%1, '')) <> ''"))
          .arg(q(QStringLiteral("crdno")));
  // The select list keeps the order of fields: outp's columns, then cdname, then a. crdpay is
  // taken from the group, where it is the sum; from r it would be the first bill's own amount.
  QStringList cols;
  for (const db::FieldDef& f : outp)
    cols << (f.name == QLatin1String("crdpay") ? QStringLiteral("g.%1") : QStringLiteral("r.%1")).arg(q(f.name));
  QStringList names;
  for (int type = 1; type <= 5; ++type)
    names << QStringLiteral("WHEN %1 THEN %2").arg(type).arg(literal(kCardNames[type - 1]));
  cols << QStringLiteral("CASE g.k %1 ELSE '' END").arg(names.join(QLatin1Char(' '))) << QStringLiteral("g.n");
  // One group per card type; the other columns from the type's first bill in stored order.
  const QString table = db.qualified(QStringLiteral("ST"), QStringLiteral("outp"));
  const QString sql = QStringLiteral(
                          "SELECT %1 FROM (SELECT o.%2 AS k, MIN(o.\"_rowid\") AS f, COUNT(*) AS n, SUM(o.%3) AS %3 "
                          "FROM %4 o%5 GROUP BY o.%2) g JOIN %4 r ON r.\"_rowid\" = g.f ORDER BY g.k")
                          .arg(cols.join(QStringLiteral(", ")), q(QStringLiteral("cardtype")),
                               q(QStringLiteral("crdpay")), table, where);
  fillOutput(out, t, sql, w.binds());
  return out;
}

// One statement in steps: l holds the priced lines with their weekday, x the running day list, y
// the longest list that fits. Days, amounts and bill counts come from l, so a day without a sale
// in the goods range is not listed, and a bill with three matching lines counts once.
ReportOutput Pweek::run(frame::Workspace& ws, const WeekSelection& s) {
  ReportOutput out;
  out.layout = QLatin1String(kLayout);
  out.variables.set(QStringLiteral("cBgoodno"), s.fromGood);
  out.variables.set(QStringLiteral("cEgoodno"), s.toGood);
  out.variables.set(QStringLiteral("dBdate"), s.from);
  out.variables.set(QStringLiteral("dEdate"), s.to);
  Database& db = ws.db();
  const db::TableDef* lines = db.tableDef(QStringLiteral("opitem"));
  const db::TableDef* bills = db.tableDef(QStringLiteral("outp"));
  if (!lines || !bills) {
    out.error = QStringLiteral("opitem/outp: no such table");
    return out;
  }
  const db::FieldDef* qty = lines->field(QStringLiteral("tradeqty"));
  const db::FieldDef* price = lines->field(QStringLiteral("saleprice"));
  const db::FieldDef* rate = bills->field(QStringLiteral("exrate"));
  const QList<db::FieldDef> fields{db::C(QStringLiteral("weekname"), 10),
                                   db::C(QStringLiteral("dateitem"), kDateItemWidth),
                                   db::N(QStringLiteral("amount"), 14, 4), db::N(QStringLiteral("scount"), 5, 0)};
  PreparedTable t(db);
  if (!createOutput(out, t, fields)) return out;
  Selection w(db);
  w.codeRange(QStringLiteral("i.") + q(QStringLiteral("goodno")), s.fromGood, s.toGood, s.goods);
  w.dateRange(QStringLiteral("o.") + q(QStringLiteral("tradedate")), s.from, s.to, s.period);
  // The statement puts AND date <> '' right after w.where(): it extends the WHERE when there is
  // one and otherwise the join condition, with the same result for an inner join.
  const QString date = QStringLiteral("o.") + q(QStringLiteral("tradedate"));

  // Each line's value: quantity × price × rate, rounded on its own.
  AmountTerm v;
  v.rate = QStringLiteral("o.") + q(QStringLiteral("exrate"));
  v.rateScale = rate->decimals;
  v.decimals = frame::setting::number(frame::setting::amtdec);
  v.outScale = 4;

  // Builds SELECT 0 AS k, '一' AS name UNION ALL SELECT 1, '二' and so on to 6; a UNION takes its
  // column names from the first SELECT. As the left side of the joins it keeps weekdays without
  // sales, with 0 and an empty list.
  QStringList days;
  for (int d = 0; d < 7; ++d)
    days << (d == 0 ? QStringLiteral("SELECT 0 AS k, %1 AS name") : QStringLiteral("SELECT %1, %2").arg(d))
                .arg(literal(kWeekNames[d]));
  // With OVER (... ORDER BY d) either aggregate gives the list up to the current date. ln adds
  // each entry's length plus a comma and takes one comma off: 3,10,17 is 2 + 3 + 3 - 1 = 7. Twenty
  // two-digit days take 59 characters and fit in 60; one more would need 62. Entries are distinct
  // by full date, so a period over several months can repeat a day number.
  const QString concat = db.isSqlite() ? QStringLiteral("group_concat(e, ',')") : QStringLiteral("string_agg(e, ',')");
  // ln: the length of the list up to a day; the list keeps the days that fit whole.
  const QString sql =
      QStringLiteral(
          "WITH l AS (SELECT i.%1 AS t, %2 AS d, %3 AS wd, %4 AS v FROM %5 i JOIN %6 o ON o.%1 = i.%1%7 AND %2 <> ''), "
          "x AS (SELECT wd, d, e, SUM(LENGTH(e) + 1) OVER (PARTITION BY wd ORDER BY d) - 1 AS ln, "
          "%8 OVER (PARTITION BY wd ORDER BY d) AS list "
          "FROM (SELECT DISTINCT wd, d, CAST(CAST(substr(d, 9, 2) AS INTEGER) AS TEXT) AS e FROM l) u), "
          "y AS (SELECT wd, list, ROW_NUMBER() OVER (PARTITION BY wd ORDER BY d DESC) AS rn FROM x WHERE ln <= %9) "
          "SELECT w.name, COALESCE(y.list, ''), COALESCE(a.amount, 0), COALESCE(a.cnt, 0) "
          "FROM (%10) w "
          "LEFT JOIN (SELECT wd, SUM(v) AS amount, COUNT(DISTINCT t) AS cnt FROM l GROUP BY wd) a ON a.wd = w.k "
          "LEFT JOIN y ON y.wd = w.k AND y.rn = 1 "
          "ORDER BY w.k")
          .arg(q(QStringLiteral("tradeno")), date, weekdaySql(db, date),
               lineAmountSql(db, QStringLiteral("i.") + q(QStringLiteral("tradeqty")), qty->decimals,
                             QStringLiteral("i.") + q(QStringLiteral("saleprice")), price->decimals, v),
               db.qualified(QStringLiteral("ST"), QStringLiteral("opitem")),
               db.qualified(QStringLiteral("ST"), QStringLiteral("outp")), w.where(), concat)
          .arg(kDateItemWidth)
          .arg(days.join(QStringLiteral(" UNION ALL ")));
  fillOutput(out, t, sql, w.binds());
  return out;
}

// ---- screens

CardTypeScreen::CardTypeScreen(QWidget* parent)
    : ReportScreen({QLatin1String(kName), QStringLiteral("信用卡別刷卡統計表"), AmountDecimals::Amtdec,
                    QStringLiteral("S此期間內沒有資料")},
                   parent) {}

void CardTypeScreen::buildSelection() {
  period_ = dateRange(QStringLiteral("Pchoice_x1"), QStringLiteral("查詢日期"));
  fillFromTable(period_, QStringLiteral("tradedate"), QStringLiteral("outp"));
  addRow({cell(period_)});
}

ReportOutput CardTypeScreen::prepare() { return Ptotcard::run(ws(), selection()); }

CardSelection CardTypeScreen::selection() const {
  return {period_->beginValue().toDate(), period_->endValue().toDate(), openEnds(period_)};
}

WeekdayScreen::WeekdayScreen(QWidget* parent)
    : ReportScreen(
          {QLatin1String(kName), QStringLiteral("星期別營業比較分析表"), AmountDecimals::Amtdec, QString(), true},
          parent) {}

void WeekdayScreen::buildSelection() {
  goods_ = codeRange(QStringLiteral("Pchoice_w1"), QStringLiteral("貨品代號"), goodsLookup(), 20);
  addRow({cell(goods_)});

  period_ = dateRange(QStringLiteral("Pchoice_x1"), QStringLiteral("銷貨期間"));
  addRow({cell(period_)});
}

// Opens on a single day, xtoday at both ends; the goods range is left as buildSelection() made it.
void WeekdayScreen::fillDefaults() {
  period_->beginBox()->setRangeValue(frame::globals().xtoday);
  period_->endBox()->setRangeValue(frame::globals().xtoday);
}

ReportOutput WeekdayScreen::prepare() { return Pweek::run(ws(), selection()); }

WeekSelection WeekdayScreen::selection() const {
  WeekSelection s;
  s.fromGood = goods_->beginValue();
  s.toGood = goods_->endValue();
  s.from = period_->beginValue().toDate();
  s.to = period_->endValue().toDate();
  s.goods = openEnds(goods_);
  s.period = openEnds(period_);
  return s;
}

// pweek is registered as a modal screen, while ptotcard takes the default mode.
void registerCardWeekReports() {
  registerReportScreen<CardTypeScreen>(QLatin1String(CardTypeScreen::kName));
  registerReportScreen<WeekdayScreen>(QLatin1String(WeekdayScreen::kName), frame::ScreenMode::Modal);
}

}  // namespace sp::reports
