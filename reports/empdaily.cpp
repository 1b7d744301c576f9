/*
 * Totals the bills of outp per employee in one SQL statement, for either a single day or a span
 * between two points of date and time. timeMode, fixed when the screen is constructed, decides
 * which controls show, which fields selection() fills and which conditions run() builds. The
 * statement works from the inside out: the selected bills with their line counts, then groups per
 * salesno, then a join back to each group's first bill for the columns that are not summed.
 * Conditions and bound values grow side by side and must stay in the same order.
 */
#include "reports/empdaily.h"

#include "frame/menus/screens.h"
#include "frame/procedures/format.h"
#include "frame/settings/globals.h"
#include "frame/settings/settingscatalog.h"
#include "platform/text/big5.h"

namespace sp::reports {

using namespace sp::forms;
using db::Database;

namespace {

QString q(const QString& name) { return Database::quote(name); }

// ISO text puts the year first, then month and day with leading zeros, so comparing such dates as
// text gives date order.
QString isoOrEmpty(const QDate& d) { return d.isValid() ? d.toString(Qt::ISODate) : QString(QLatin1String("")); }

// A time text against a bound, as texts with trailing blanks ignored (Big5 order).
QString timeCompare(const Database& db, const QString& column, const char* op) {
  // The operator becomes part of the SQL text, so it must be a fixed literal; the time itself is
  // bound. Each call leaves one placeholder, which the caller has to fill in the order the
  // fragments appear.
  return db.isSqlite()
             ? QStringLiteral("%1 COLLATE BIG5 %2 ?").arg(column, QLatin1String(op))
             : QStringLiteral("public.sp_big5(%1) %2 public.sp_big5(CAST(? AS TEXT))").arg(column, QLatin1String(op));
}

}  // namespace

QString Pdatesales1::normalTime(const QString& typed) {
  const QString t = typed.trimmed();
  if (t.size() == 5) return t;
  const QChar first = t.isEmpty() ? QChar() : t.at(0);
  // Full-width digits also pass isDigit(), hence the limit to codes below 0x80. Any other first
  // character counts as 0: "x:15" gives "0", "0" and ":15", so "00:15". The tail is cut to three
  // characters, which keeps the result within five.
  const int digit = first.isDigit() && first.unicode() < 0x80 ? first.digitValue() : 0;
  return QStringLiteral("0") + QString::number(digit) + t.mid(1, 3);
}

ReportOutput Pdatesales1::run(frame::Workspace& ws, const EmpDailySelection& s) {
  ReportOutput out;
  out.layout = QLatin1String(kLayout);
  const QString bTime = s.timeMode ? normalTime(s.startTime) : QString(QLatin1String(""));
  const QString eTime = s.timeMode ? normalTime(s.endTime) : QString(QLatin1String(""));
  // The same variables are set in both modes, so a layout can name them without knowing the mode.
  out.variables.set(QStringLiteral("dBDate"), s.date);
  out.variables.set(QStringLiteral("dEdate"), s.timeMode ? QVariant(s.endDate) : QVariant(QString(QLatin1String(""))));
  out.variables.set(QStringLiteral("dBtime"), bTime);
  out.variables.set(QStringLiteral("dEtime"), eTime);
  out.variables.set(QStringLiteral("cBsalesno"), s.fromSales);
  out.variables.set(QStringLiteral("cEsalesno"), s.toSales);
  const QString& mark = frame::globals().xsysmark;
  out.variables.set(QStringLiteral("cname1"), text::big5Mid(mark, 265, 10));
  out.variables.set(QStringLiteral("cname2"), text::big5Mid(mark, 275, 10));

  Database& db = ws.db();
  const QList<db::FieldDef> outp = tableFields(db, QStringLiteral("outp"));
  const db::FieldDef* amount = db.tableDef(QStringLiteral("outp"))->field(QStringLiteral("amount"));
  QList<db::FieldDef> fields = outp;
  fields << db::C(QStringLiteral("salesname"), 10) << db::N(QStringLiteral("a"), amount->width, amount->decimals)
         << db::N(QStringLiteral("b"), amount->width, amount->decimals);
  PreparedTable t(db);
  if (!createOutput(out, t, fields)) return out;

  const QString date = QStringLiteral("o.") + q(QStringLiteral("tradedate"));
  const QString time = QStringLiteral("o.") + q(QStringLiteral("tradetime"));
  Selection w(db);
  // Whole days are selected first; the times then narrow only the two edge days, so the days
  // between keep all their bills.
  if (s.timeMode) w.dateRange(date, s.date, s.endDate);
  else w.equals(date, isoOrEmpty(s.date));
  w.codeRange(QStringLiteral("o.") + q(QStringLiteral("salesno")), s.fromSales, s.toSales, s.sales);
  QString where = w.where();
  QVariantList binds = w.binds();
  if (s.timeMode) {
    // The window's edges: the start date from its time on, the end date up to its time.
    where += QStringLiteral(" AND NOT (%1 = ? AND %2) AND NOT (%1 = ? AND %3)")
                 .arg(date, timeCompare(db, time, "<"), timeCompare(db, time, ">"));
    // From 1 May 08:00 to 2 May 03:00, a bill of 1 May 07:59 and one of 2 May 03:01 are dropped,
    // while those at exactly 08:00 and 03:00 stay. The four values follow the placeholders just
    // added, after those of w.
    binds << isoOrEmpty(s.date) << bTime << isoOrEmpty(s.endDate) << eTime;
  }

  // Each selected bill with its number of lines (one for a bill without lines), grouped per
  // employee: the sums, the counts and the group's first bill in stored order.
  const QString outpTable = db.qualified(QStringLiteral("ST"), QStringLiteral("outp"));
  const QString opitem = db.qualified(QStringLiteral("ST"), QStringLiteral("opitem"));
  const QString sales = db.qualified(QStringLiteral("ST"), QStringLiteral("sales"));
  QStringList bill{QStringLiteral("o.%1").arg(q(QStringLiteral("salesno"))), QStringLiteral("o.\"_rowid\"")};
  // The outer statement relies on the names k, f, n and lc. f, the smallest _rowid, picks the one
  // bill that stands for the group, so the join back to outp adds no rows.
  QStringList group{QStringLiteral("b.%1 AS k").arg(q(QStringLiteral("salesno"))),
                    QStringLiteral("MIN(b.\"_rowid\") AS f"), QStringLiteral("COUNT(*) AS n"),
                    QStringLiteral("SUM(b.lc) AS lc")};
  for (const QString& c : kEmployeeSums) {
    bill << QStringLiteral("o.%1").arg(q(c));
    group << QStringLiteral("SUM(b.%1) AS %1").arg(q(c));
  }
  // Lines are counted in a subquery, not by joining opitem, because a join would repeat a bill's
  // amounts once per line and inflate the sums. Bills with 3, 0 and 2 lines give 3 + 1 + 2, so
  // column b counts 6 and column a counts 3.
  bill << QStringLiteral("(SELECT CASE WHEN COUNT(*) = 0 THEN 1 ELSE COUNT(*) END FROM %1 i WHERE i.%2 = o.%2) AS lc")
              .arg(opitem, q(QStringLiteral("tradeno")));
  // Summed columns come from the group g, the rest from its first bill r, in outp's own order so
  // that they meet the prepared table's fields.
  QStringList cols;
  for (const db::FieldDef& f : outp)
    cols << (kEmployeeSums.contains(f.name) ? QStringLiteral("g.%1").arg(q(f.name))
                                            : QStringLiteral("r.%1").arg(q(f.name)));
  const qlonglong one = storedCount(1, amount->decimals);
  cols << QStringLiteral("COALESCE((SELECT s.%1 FROM %2 s WHERE s.%3 = g.k ORDER BY s.\"_rowid\"%4), '')")
              .arg(q(QStringLiteral("salesname")), sales, q(QStringLiteral("salesno")), db.limit(1))
       << QStringLiteral("g.n * %1").arg(one) << QStringLiteral("g.lc * %1").arg(one);
  // The parts go in through one arg() call, which does not look for place markers in text it has
  // just inserted.
  const QString sql =
      QStringLiteral(
          "SELECT %1 FROM (SELECT %2 FROM (SELECT %3 FROM %4 o%5) b GROUP BY b.%6) g "
          "JOIN %4 r ON r.\"_rowid\" = g.f ORDER BY %7")
          .arg(cols.join(QStringLiteral(", ")), group.join(QStringLiteral(", ")), bill.join(QStringLiteral(", ")),
               outpTable, where, q(QStringLiteral("salesno")), db.big5Order(QStringLiteral("g.k")));
  fillOutput(out, t, sql, binds);
  return out;
}

// ---- screen

EmpDailyScreen::EmpDailyScreen(QWidget* parent)
    : ReportScreen({QLatin1String(kName), QStringLiteral("員工銷售日報表"), AmountDecimals::Amtdec,
                    QStringLiteral("S此期間內沒有資料")},
                   parent),
      timeMode_(frame::setting::employeeSalesTime() == frame::setting::EmployeeSalesTime::ByTime) {}

void EmpDailyScreen::buildSelection() {
  const int cw = fontMetrics().averageCharWidth();
  const QString dateCaption = QStringLiteral("銷貨日期");
  date_ = new LabeledText(dateCaption, {}, this);
  date_->setObjectName(QStringLiteral("Getkey1"));
  date_->box()->setAccessibleName(dateCaption);
  date_->box()->setMinimumWidth(cw * 12);
  date_->enableCalendar = true;
  startTime_ = new TextBox(this);
  startTime_->setObjectName(QStringLiteral("Stextbox1"));
  startTime_->setAccessibleName(QStringLiteral("開始時間"));
  startTime_->setMaxLength(5);
  startTime_->setFixedWidth(cw * 8);
  to_ = new Label(QStringLiteral("至"), this);
  to_->setObjectName(QStringLiteral("Slabel1"));
  endDate_ = new TextBox(this);
  endDate_->setObjectName(QStringLiteral("Stextbox2"));
  endDate_->setAccessibleName(QStringLiteral("結束日期"));
  endDate_->setMinimumWidth(cw * 12);
  endDate_->enableCalendar = true;
  endTime_ = new TextBox(this);
  endTime_->setObjectName(QStringLiteral("Stextbox3"));
  endTime_->setAccessibleName(QStringLiteral("結束時間"));
  endTime_->setMaxLength(5);
  endTime_->setFixedWidth(cw * 8);
  // The time-mode controls are created in both modes and only hidden, so their accessors give a
  // real widget in day mode too.
  for (QWidget* w : std::initializer_list<QWidget*>{startTime_, to_, endDate_, endTime_}) w->setHidden(!timeMode_);
  addRow({cell(date_).with(cell(startTime_)).with(cell(to_)).with(cell(endDate_)).with(cell(endTime_))});

  sales_ = codeRange(QStringLiteral("Pchoice_w1"), QStringLiteral("員工代號"), salesLookup());
  addRow({cell(sales_)});
}

void EmpDailyScreen::fillDefaults() {
  const QDate today = frame::globals().xtoday;
  date_->box()->setText(frame::dateText(today));
  // The time boxes are left alone. A blank time becomes "00", so the span from today to tomorrow
  // takes today's bills from "00:00" on and drops tomorrow's, as "00:00" sorts after "00".
  if (timeMode_) endDate_->setText(frame::dateText(today.addDays(1)));
}

EmpDailySelection EmpDailyScreen::selection() const {
  EmpDailySelection s;
  s.timeMode = timeMode_;
  s.date = frame::parseDateText(date_->box()->text());
  // In day mode the end date and the times keep their defaults, so the hidden boxes have no effect
  // on the report.
  if (timeMode_) {
    s.endDate = frame::parseDateText(endDate_->text());
    s.startTime = startTime_->text();
    s.endTime = endTime_->text();
  }
  s.fromSales = sales_->beginValue();
  s.toSales = sales_->endValue();
  s.sales = openEnds(sales_);
  return s;
}

ReportOutput EmpDailyScreen::prepare() { return Pdatesales1::run(ws(), selection()); }

void registerEmpDailyReports() { registerReportScreen<EmpDailyScreen>(QLatin1String(EmpDailyScreen::kName)); }

}  // namespace sp::reports
