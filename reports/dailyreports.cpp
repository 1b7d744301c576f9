/*
 * Turns a chosen day and shift range into two reports on outp, one grouped per shift and one bill
 * by bill, and supplies the screens that collect the choice. A screen's selection() reads the
 * controls into a DailySelection, which run() turns into report variables, a prepared table and
 * one SQL statement with bound values. Both reports use dailyWhere, so they pick the same bills
 * for the same selection, and both call explainEmpty for a shift range that left nothing. The
 * table's field list and the statement's select list are matched by position.
 */
#include "reports/dailyreports.h"

#include "frame/menus/screens.h"
#include "frame/procedures/format.h"
#include "frame/settings/globals.h"
#include "platform/report/value.h"
#include "schema/doc_totals.h"

namespace sp::reports {

using namespace sp::forms;
using db::Database;

namespace {

const QString kMessage = QStringLiteral("S此期間內沒有資料");

QString q(const QString& name) { return Database::quote(name); }

// The ordering screen's bills of the day: a back-office document of the same day is no guest
// and no money of the drawer.
Selection billsOfDay(Database& db, const DailySelection& s, const QString& prefix) {
  // The prefix is the table alias with its dot, such as "o.", and has to match the alias outp gets
  // in the statement.
  Selection w(db);
  w.equals(prefix + q(QStringLiteral("tradedate")), s.date.isValid() ? s.date.toString(Qt::ISODate) : QString());
  w.equals(prefix + q(QStringLiteral("tkname")), QString::fromUtf8(schema::kBillSource));
  return w;
}

// The day and shift range of both reports, as bound conditions on outp's columns.
Selection dailyWhere(Database& db, const DailySelection& s, const QString& prefix) {
  Selection w = billsOfDay(db, s, prefix);
  w.codeRange(prefix + q(QStringLiteral("schno")), s.fromShift, s.toShift, s.shifts);
  return w;
}

// No bill in a typed shift range, while the day has bills outside it: say so.
void explainEmpty(Database& db, ReportOutput& out, const DailySelection& s) {
  // The shift range is left out of the conditions passed on, as the bills outside it are the ones
  // to be found.
  explainOutsideShifts(db, out, s.shifts, billsOfDay(db, s, QStringLiteral("o.")));
}

// The cash the drawer keeps of what was handed over: the change went back.
QString cashKept(const QString& cash, const QString& change) { return QStringLiteral("%1 - %2").arg(cash, change); }

void setDailyVariables(ReportOutput& out, const DailySelection& s) {
  out.variables.set(QStringLiteral("dDate"), s.date);
  out.variables.set(QStringLiteral("cBschno"), s.fromShift);
  out.variables.set(QStringLiteral("cEschno"), s.toShift);
}

}  // namespace

ReportOutput Pdateclass::run(frame::Workspace& ws, const DailySelection& s) {
  ReportOutput out;
  out.layout = QLatin1String(kLayout);
  setDailyVariables(out, s);
  Database& db = ws.db();
  const QList<db::FieldDef> outp = tableFields(db, QStringLiteral("outp"));
  const db::FieldDef* amount = db.tableDef(QStringLiteral("outp"))->field(QStringLiteral("amount"));
  // The computed columns borrow width and decimals from amount, so outp must have that field.
  QList<db::FieldDef> fields = outp;
  fields << db::C(QStringLiteral("schname"), 20) << db::N(QStringLiteral("a"), amount->width, amount->decimals)
         << db::N(QStringLiteral("b"), amount->width, amount->decimals)
         << db::N(QStringLiteral("cashkept"), amount->width, amount->decimals)
         << db::N(QStringLiteral("recpcount"), amount->width, amount->decimals);
  PreparedTable t(db);
  if (!createOutput(out, t, fields)) return out;
  // One group per shift code: the sums, the counts, and the group's first bill by stored order.
  const Selection w = dailyWhere(db, s, QStringLiteral("o."));
  const QString possch = db.qualified(QStringLiteral("ST"), QStringLiteral("possch"));
  const QString one = QString::number(storedCount(1, amount->decimals));
  // One expression for each added field, in the same order. g is the grouped row, with k its shift
  // code and n its number of bills. The subquery takes the first possch row in stored order, so a
  // shift code held twice there still gives one name and no extra row.
  const QStringList extra{
      QStringLiteral("COALESCE((SELECT p.%1 FROM %2 p WHERE p.%3 = g.k ORDER BY p.\"_rowid\"%4), '')")
          .arg(q(QStringLiteral("schname")), possch, q(QStringLiteral("schno")), db.limit(1)),
      QStringLiteral("g.n * ") + one, QStringLiteral("0"),
      cashKept(QStringLiteral("g.") + q(QStringLiteral("cashpay")),
               QStringLiteral("g.") + q(QStringLiteral("retcash"))),
      QStringLiteral("g.recps * ") + one};
  // An invoice issued is a bill that holds its number (the earlier pages of a long ticket are voided).
  const QStringList counts{QStringLiteral("SUM(CASE WHEN TRIM(COALESCE(o.%1, '')) <> '' THEN 1 ELSE 0 END) AS recps")
                               .arg(q(QStringLiteral("recpno")))};
  // The subtraction in cashkept works on the sums of the group: two bills with 500 and 300 in cash
  // and 20 and 0 in change give cashpay 800, retcash 20 and cashkept 780.
  const QString sql =
      groupedSelect(db, QStringLiteral("outp"), outp, QStringLiteral("schno"), kShiftSums, w, extra, true, counts);
  fillOutput(out, t, sql, w.binds());
  explainEmpty(db, out, s);
  return out;
}

ReportOutput Pdatesales::run(frame::Workspace& ws, const DailySelection& s) {
  ReportOutput out;
  out.layout = QLatin1String(kLayout);
  setDailyVariables(out, s);
  Database& db = ws.db();
  const QList<db::FieldDef> outp = tableFields(db, QStringLiteral("outp"));
  const db::FieldDef* cash = db.tableDef(QStringLiteral("outp"))->field(QStringLiteral("cashpay"));
  QList<db::FieldDef> fields = outp;
  fields << db::N(QStringLiteral("cashkept"), cash->width, cash->decimals);
  PreparedTable t(db);
  if (!createOutput(out, t, fields)) return out;
  QStringList cols;
  // The columns are named one by one to keep the select list in the order of `fields`; cashkept
  // then comes last in both.
  for (const db::FieldDef& f : outp) cols << QStringLiteral("o.") + q(f.name);
  cols << cashKept(QStringLiteral("o.") + q(QStringLiteral("cashpay")),
                   QStringLiteral("o.") + q(QStringLiteral("retcash")));
  const Selection w = dailyWhere(db, s, QStringLiteral("o."));
  // Bill numbers sort in Big5 order, and the stored order settles equal numbers, so that repeated
  // runs list them alike.
  const QString sql =
      QStringLiteral("SELECT %1 FROM %2 o%3 ORDER BY %4, o.\"_rowid\"")
          .arg(cols.join(QStringLiteral(", ")), db.qualified(QStringLiteral("ST"), QStringLiteral("outp")), w.where(),
               db.big5Order(QStringLiteral("o.") + q(QStringLiteral("tradeno"))));
  // A failed fill returns at once, so neither the relation nor the empty-result check works on a
  // table that was not filled.
  if (!fillOutput(out, t, sql, w.binds())) return out;
  // When relate reports failure the rows are dropped, so the output does not go on with bills
  // whose customers cannot be looked up.
  if (!out.relate(t, QStringLiteral("ctm"), QStringLiteral("ctm"), QStringLiteral("ctmno"), out.layout))
    out.rows.reset();
  explainEmpty(db, out, s);
  return out;
}

// ---- screens

DailyReportScreen::DailyReportScreen(ReportScreenInfo info, QString dateCaption, QWidget* parent)
    : ReportScreen(std::move(info), parent), dateCaption_(std::move(dateCaption)) {}

// date_ and range_ are null until this has run, and fillDefaults() and selection() use them
// directly, so it must come first. The width follows the font's average character, leaving room
// for about twelve at any font size.
void DailyReportScreen::buildSelection() {
  const int cw = fontMetrics().averageCharWidth();
  date_ = new LabeledText(dateCaption_, {}, this);
  date_->setObjectName(QStringLiteral("Getkey1"));
  date_->box()->setAccessibleName(dateCaption_);
  date_->box()->setMinimumWidth(cw * 12);
  date_->enableCalendar = true;
  addRow({cell(date_)});

  range_ = codeRange(QStringLiteral("Pchoice_w1"), QStringLiteral("班別代號"), shiftLookup());
  range_->endBox()->setAccessibleName(QStringLiteral("至"));
  addRow({cell(range_)});
}

// Only the day is preset here; the shift range keeps what its control holds.
void DailyReportScreen::fillDefaults() { date_->box()->setText(frame::dateText(frame::globals().xtoday)); }

DailySelection DailyReportScreen::selection() const {
  DailySelection s;
  s.date = frame::parseDateText(date_->box()->text());
  s.fromShift = range_->beginValue();
  s.toShift = range_->endValue();
  // The two codes alone cannot tell a typed end from one the control filled in, so that state is
  // carried along for codeRange and explainEmpty.
  s.shifts = openEnds(range_);
  return s;
}

ShiftDayReportScreen::ShiftDayReportScreen(QWidget* parent)
    : DailyReportScreen({QLatin1String(kName), QStringLiteral("每日交班日報表"), AmountDecimals::Amtdec, kMessage},
                        QStringLiteral("交班日期"), parent) {}

SalesDayReportScreen::SalesDayReportScreen(QWidget* parent)
    : DailyReportScreen({QLatin1String(kName), QStringLiteral("每日銷售日報表"), AmountDecimals::Amtdec, kMessage},
                        QStringLiteral("銷售日期"), parent) {}

// Each screen is registered under its own kName, the same text its constructor passes to the base
// class, so the two agree.
void registerDailyReports() {
  registerReportScreen<ShiftDayReportScreen>(QLatin1String(ShiftDayReportScreen::kName));
  registerReportScreen<SalesDayReportScreen>(QLatin1String(SalesDayReportScreen::kName));
}

}  // namespace sp::reports
