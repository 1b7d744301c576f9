/*
 * Holds the whole time slot report: the slot table, the SQL that totals goods per slot, and the
 * screen that asks for the choices. The screen's selection() yields a TimeSlotSelection, from
 * which Pterp::run() builds one statement and hands it to fillOutput(). Slots and bill times meet
 * as five-character text, so timeSlots() and billTime() have to keep to the same "HH:MM" form.
 */
#include "reports/timeslots.h"

#include "frame/menus/screens.h"
#include "frame/settings/globals.h"
#include "frame/settings/settingscatalog.h"
#include "platform/report/value.h"
#include "reports/reportamount.h"

namespace sp::reports {

using namespace sp::forms;
using db::Database;

namespace {

QString q(const QString& name) { return Database::quote(name); }

// A quote inside the text is doubled, a'b giving 'a''b', so it stays part of the literal.
QString literal(const QString& s) {
  return QLatin1Char('\'') + QString(s).replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\'');
}

// The bill time as five characters: a time not five long (a till's "8:00") gets its leading
// zero, so that it falls in its slot instead of comparing as text after "22:01". A blank time
// becomes "00", which lies in no slot. Compared byte by byte on both engines.
QString billTime(const Database& db, const QString& column) {
  // NULL and blank are treated alike, and spaces around the time do not count towards its length.
  const QString t = QStringLiteral("TRIM(COALESCE(%1, ''))").arg(column);
  const QString e = QStringLiteral(
                        "(CASE WHEN LENGTH(%1) = 5 THEN %1 ELSE '0' || (CASE WHEN SUBSTR(%1, 1, 1) BETWEEN '0' AND '9' "
                        "THEN SUBSTR(%1, 1, 1) ELSE '0' END) || SUBSTR(%1, 2, 3) END)")
                        .arg(t);
  // The collation is tied to the expression itself, so the slot comparisons built on it need not
  // name one.
  return e + (db.isSqlite() ? QStringLiteral(" COLLATE BINARY") : QStringLiteral(" COLLATE \"C\""));
}

// Pads to two digits, 7 to "07". Without it "10" would sort before "9" and the hour bounds would
// not compare correctly as text.
QString two(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

}  // namespace

QList<TimeSlot> timeSlots(int mode) {
  // Hours is the only value tested; every other mode yields the meal periods.
  if (mode == TimeSlotSelection::Hours) {
    QList<TimeSlot> hours;
    // Slot numbers start at 1 while hours start at 0, so 23:00 to 23:59 is number "24" with the
    // name "23".
    for (int h = 0; h < 24; ++h)
      hours.append({two(h + 1), two(h), two(h) + QStringLiteral(":00~") + two(h) + QStringLiteral(":59"),
                    two(h) + QStringLiteral(":00"), two(h) + QStringLiteral(":59")});
    return hours;
  }
  auto meal = [](const char* line, const char* name, const char* from, const char* to) {
    // The printed range is built from the arguments, so later changes to first or last do not
    // alter it.
    const QString range = QLatin1String(from) + QLatin1Char('~') + QLatin1String(to);
    return TimeSlot{QLatin1String(line), QString::fromUtf8(name), range, QLatin1String(from), QLatin1String(to)};
  };
  // The late night runs past midnight: 22:01 to 24:00 and 00:00 to 02:59 under one number.
  TimeSlot lateEvening = meal("5", "宵夜時間", "22:01", "02:59"), afterMidnight = lateEvening;
  // The two halves differ only in their bounds; run() merges them because number, name and range
  // text are equal.
  lateEvening.last = QStringLiteral("24:00");
  afterMidnight.first = QStringLiteral("00:00");
  // Both ends belong to a slot, to the minute: 14:30 is still number 2, 14:31 already number 3.
  return {meal("1", "早餐時間", "03:00", "10:59"),
          meal("2", "午餐時間", "11:00", "14:30"),
          meal("3", "午茶時間", "14:31", "17:29"),
          meal("4", "晚餐時間", "17:30", "22:00"),
          lateEvening,
          afterMidnight};
}

// Sets the variables first, then checks the tables, then builds the statement. Each early return
// hands back the output with its layout and variables already set.
ReportOutput Pterp::run(frame::Workspace& ws, const TimeSlotSelection& s) {
  ReportOutput out;
  out.layout = QLatin1String(kLayout);
  const bool hours = s.mode == TimeSlotSelection::Hours;
  const bool byGoods = s.order == TimeSlotSelection::ByGoods;
  out.variables.set(QStringLiteral("dBdate"), s.from);
  out.variables.set(QStringLiteral("dEdate"), s.to);
  out.variables.set(QStringLiteral("cBgoodno"), s.fromGoods);
  out.variables.set(QStringLiteral("cEgoodno"), s.toGoods);
  out.variables.set(QStringLiteral("cMode"), hours ? QStringLiteral("24段式") : QStringLiteral("五段式"));
  out.variables.set(QStringLiteral("cOrder"), byGoods ? QStringLiteral("依貨號") : QStringLiteral("依時段"));
  out.variables.set(QStringLiteral("nOrder"), report::number(db::Decimal(byGoods ? 2 : 1)));
  Database& db = ws.db();
  const db::TableDef* opitem = db.tableDef(QStringLiteral("opitem"));
  if (!opitem || !db.tableDef(QStringLiteral("outp"))) {
    out.error = QStringLiteral("opitem, outp: no such table");
    return out;
  }
  const db::FieldDef* qty = opitem->field(QStringLiteral("tradeqty"));
  const db::FieldDef* price = opitem->field(QStringLiteral("saleprice"));
  const db::FieldDef* rate = db.tableDef(QStringLiteral("outp"))->field(QStringLiteral("exrate"));
  // Column order as in the SELECT at the end. Two characters are enough for tline, whose highest
  // number is "24".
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
  // Rounding comes before summing: at amtdec 0, three lines of 0.4 total 0, not 1. The result is
  // carried with the four decimals of tprice.
  value.rate = QStringLiteral("o.") + q(rate->name);
  value.rateScale = rate->decimals;
  value.decimals = frame::setting::number(frame::setting::amtdec);
  value.outScale = 4;
  const QString tm = billTime(db, QStringLiteral("o.") + q(QStringLiteral("tradetime")));
  const QString goods = db.qualified(QStringLiteral("ST"), QStringLiteral("goods"));
  // Each line into the number of its slot (the slots do not overlap; a slot of two spans is one
  // number), the lines summed by goods and slot, and only then the slots' names joined.
  const QList<TimeSlot> spans = timeSlots(s.mode);
  // One entry per printed slot; its position is the number used in the SQL.
  QList<TimeSlot> named;
  QStringList when;
  for (const TimeSlot& span : spans) {
    // Looks for a slot already listed with the same three printed texts. The span 00:00 to 02:59
    // finds the late evening at position 4, so 23:10 and 01:20 are summed in one row.
    int n = 0;
    while (n < named.size() &&
           !(named[n].tline == span.tline && named[n].tname == span.tname && named[n].ttime == span.ttime))
      ++n;
    if (n == named.size()) named << span;
    // No ELSE follows these branches: a time outside them yields NULL and is lost in the join with
    // the names.
    when << QStringLiteral("WHEN y.t >= %1 AND y.t <= %2 THEN %3").arg(literal(span.first), literal(span.last)).arg(n);
  }
  QStringList names;
  // Built from the merged list, since a repeated number would repeat the joined totals.
  for (int n = 0; n < named.size(); ++n)
    names << QStringLiteral("SELECT %1 AS sl, %2 AS tline, %3 AS tname, %4 AS ttime")
                 .arg(n)
                 .arg(literal(named[n].tline), literal(named[n].tname), literal(named[n].ttime));
  // Lines are grouped by goods code and slot number before the names are joined, so the printed
  // texts play no part in the grouping. One arg() call fills all the places, which keeps percent
  // signs in inserted text from being read as placeholders.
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
  // Picks one name per code, that of the lowest _rowid, so duplicate goods rows cannot multiply
  // the totals. Codes not on file get an empty name.
  const QString name =
      QStringLiteral(
          "COALESCE((SELECT SUBSTR(gd.%1, 1, 40) FROM %2 gd WHERE gd.%3 = x.gno ORDER BY gd.\"_rowid\"%4), '')")
          .arg(q(QStringLiteral("goodname")), goods, q(QStringLiteral("goodno")), db.limit(1));
  const QString code = db.big5Order(QStringLiteral("x.gno"));
  // The order not chosen serves as the second key. tline sorts properly as text because the hour
  // numbers are padded and the meal numbers have one digit.
  const QString sql =
      QStringLiteral("SELECT x.gno, %1, x.tline, x.tname, x.ttime, x.tqty, x.tprice FROM (%2) x ORDER BY %3")
          .arg(name, grouped, byGoods ? code + QStringLiteral(", x.tline") : QStringLiteral("x.tline, ") + code);
  fillOutput(out, t, sql, w.binds());
  return out;
}

// ---- screen

TimeSlotScreen::TimeSlotScreen(QWidget* parent)
    : ReportScreen({QLatin1String(kName), QStringLiteral("貨品時段別統計報表"), AmountDecimals::Amtdec,
                    QStringLiteral("S查無資料"), true},
                   parent) {}

void TimeSlotScreen::buildSelection() {
  // The order of the captions must follow the Mode values, 1 for meals and 2 for hours.
  mode_ = new OptionGroup({QStringLiteral("五段式"), QStringLiteral("24段式")}, {}, this);
  mode_->setObjectName(QStringLiteral("Opkey1"));
  mode_->setTitle(QStringLiteral("統計方式"));
  mode_->setAccessibleName(QStringLiteral("統計方式"));
  addRow({cell(mode_)});

  // Likewise for Order, with by slot as 1 and by goods as 2.
  order_ = new OptionGroup({QStringLiteral("依時段"), QStringLiteral("依貨號")}, {}, this);
  order_->setObjectName(QStringLiteral("Opkey2"));
  order_->setTitle(QStringLiteral("排序方式"));
  order_->setAccessibleName(QStringLiteral("排序方式"));
  addRow({cell(order_)});

  goods_ = codeRange(QStringLiteral("Pchoice_w1"), QStringLiteral("貨品代號"), goodsLookup(), 22);
  addRow({cell(goods_)});

  period_ = dateRange(QStringLiteral("Pchoice_x1"), QStringLiteral("銷貨期間"));
  addRow({cell(period_)});
}

// Needs the controls that buildSelection() creates.
void TimeSlotScreen::fillDefaults() {
  mode_->setValue(TimeSlotSelection::Meals);
  order_->setValue(TimeSlotSelection::BySlot);
  // Today only, not every day on file.
  const db::TableDef* outp = db::Registry::instance().table(QStringLiteral("outp"));
  const db::FieldDef* date = outp ? outp->field(QStringLiteral("tradedate")) : nullptr;
  for (RangeBox* b : {period_->beginBox(), period_->endBox()}) {
    // The field type is set before the value goes in; if outp or its date field is not registered,
    // only the value is set.
    if (date) b->setType(*date);
    b->setRangeValue(frame::globals().xtoday);
  }
}

TimeSlotSelection TimeSlotScreen::selection() const {
  TimeSlotSelection s;
  // Falls back to the meal periods, and below to slot order, unless the second option is the one
  // set.
  s.mode = mode_->value() == TimeSlotSelection::Hours ? TimeSlotSelection::Hours : TimeSlotSelection::Meals;
  s.order = order_->value() == TimeSlotSelection::ByGoods ? TimeSlotSelection::ByGoods : TimeSlotSelection::BySlot;
  s.fromGoods = goods_->beginValue();
  s.toGoods = goods_->endValue();
  // Text that is no date turns into an invalid QDate.
  s.from = period_->beginValue().toDate();
  s.to = period_->endValue().toDate();
  s.goods = openEnds(goods_);
  s.period = openEnds(period_);
  return s;
}

// Registers the screen under the same name that its constructor hands to ReportScreen.
void registerTimeSlotReports() {
  // Modal: open() returns once the screen is closed.
  registerReportScreen<TimeSlotScreen>(QLatin1String(TimeSlotScreen::kName), frame::ScreenMode::Modal);
}

}  // namespace sp::reports
