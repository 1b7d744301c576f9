/*
 * Builds four sales listings over the bills of outp: sums per day and shift, bills with staff and
 * shift, card payments, and single goods lines. A screen class lays out the controls and its
 * selection() packs their values into a plain struct; prepare() passes this to the run() of a
 * rules class, which touches no control. Each run() sets the layout variables, builds one SELECT
 * and lets fillOutput fetch the rows or record the error. The SELECT's columns are matched to
 * `fields` by position, so the two lists must be changed together.
 */
#include "reports/salesdetails.h"

#include "frame/menus/screens.h"
#include "platform/report/value.h"

namespace sp::reports {

using namespace sp::forms;
using db::Database;

namespace {

const QString kMessage = QStringLiteral("S此期間內沒有資料");

QString q(const QString& name) { return Database::quote(name); }
QString col(const char* alias, const char* name) {
  return QLatin1String(alias) + QLatin1Char('.') + q(QLatin1String(name));
}

QString st(Database& db, const char* table) { return db.qualified(QStringLiteral("ST"), QLatin1String(table)); }

// Every column of outp as r.<name> (or the group's sum as g.<name>).
QStringList outpColumns(const QList<db::FieldDef>& outp, const char* alias, const QStringList& sums = {}) {
  // The order follows outp's own fields, which is also the order the runs put them into `fields`.
  // `alias` is not used for a summed column: that one comes from the group g.
  QStringList cols;
  for (const db::FieldDef& f : outp)
    cols << (sums.contains(f.name) ? QStringLiteral("g.") + q(f.name)
                                   : QLatin1String(alias) + QLatin1Char('.') + q(f.name));
  return cols;
}

// A name table joined by its code: the code's first row in stored order, so that a code on
// file twice never doubles a bill; no row when the code is not on file. Each code's first row
// is found once for the table, not again for every bill.
QString firstRowJoin(Database& db, const char* table, const char* alias, const char* key, const QString& code) {
  // Example: code 01 on rows 3 and 7 gives f = 3, so only row 3 is joined. The helper alias is
  // made from `alias`, p_f from p, so two joins in one statement need different aliases. `code`
  // goes in as an SQL expression.
  return QStringLiteral(
             " LEFT JOIN (SELECT x.%3 AS k, MIN(x.\"_rowid\") AS f FROM %1 x GROUP BY x.%3) %2_f ON %2_f.k = %4 "
             "LEFT JOIN %1 %2 ON %2.\"_rowid\" = %2_f.f")
      .arg(st(db, table), QLatin1String(alias), q(QLatin1String(key)), code);
}

// The left join leaves NULL when the code is not on file; the report gets an empty text instead.
QString nameOf(const char* alias, const char* field) {
  return QStringLiteral("COALESCE(%1, '')").arg(col(alias, field));
}

// The fallback steps in when the table or the field is not known to the database, so the list of
// fields keeps its length.
db::FieldDef fieldOf(Database& db, const char* table, const char* field, const db::FieldDef& fallback) {
  const db::TableDef* t = db.tableDef(QLatin1String(table));
  const db::FieldDef* f = t ? t->field(QLatin1String(field)) : nullptr;
  return f ? *f : fallback;
}

void setPeriod(ReportOutput& out, const QDate& from, const QDate& to) {
  out.variables.set(QStringLiteral("dBdate"), from);
  out.variables.set(QStringLiteral("dEdate"), to);
}

void setCodes(ReportOutput& out, const char* from, const char* to, const QString& a, const QString& b) {
  out.variables.set(QLatin1String(from), a);
  out.variables.set(QLatin1String(to), b);
}

// ---- the selection controls

// An option group; its caption, beside it, is also its accessible name.
OptionGroup* optionGroup(ReportScreen* s, const QString& objectName, const QStringList& options) {
  auto* g = new OptionGroup(options, {}, s);
  g->setObjectName(objectName);
  return g;
}

}  // namespace

const QStringList& cardKindNames() {
  // The place in this list is the stored card type less one: VISA is 1, JCB is 3. The screen's
  // options, the nCardname variable and the CASE in Pcard::run all count on that order.
  static const QStringList names{QStringLiteral("VISA"), QStringLiteral("MASTER"), QStringLiteral("JCB"),
                                 QStringLiteral("大萊"), QStringLiteral("其它")};
  return names;
}

// Gives one row per trade date and shift. Example: bills of 100 and 250 on one day in shift 01
// become one row with 350 in a summed column and the other columns of the bill stored first.
ReportOutput Pclasssales::run(frame::Workspace& ws, const ShiftSalesSelection& s) {
  ReportOutput out;
  out.layout = QLatin1String(kLayout);
  setPeriod(out, s.from, s.to);
  setCodes(out, "cBschno", "cEschno", s.fromShift, s.toShift);
  Database& db = ws.db();
  const QList<db::FieldDef> outp = tableFields(db, QStringLiteral("outp"));
  QList<db::FieldDef> fields = outp;
  fields << fieldOf(db, "possch", "schname", db::C(QStringLiteral("schname"), 20));
  Selection w(db);
  w.dateRange(col("o", "tradedate"), s.from, s.to, s.period);
  w.codeRange(col("o", "schno"), s.fromShift, s.toShift, s.shifts);
  // One group per date and shift: the sums, every other column from its first bill in stored order.
  QStringList group{QStringLiteral("o.%1 AS k1").arg(q(QStringLiteral("tradedate"))),
                    QStringLiteral("o.%1 AS k2").arg(q(QStringLiteral("schno"))),
                    QStringLiteral("MIN(o.\"_rowid\") AS f")};
  for (const QString& c : kShiftDaySums) group << QStringLiteral("SUM(o.%1) AS %1").arg(q(c));
  QStringList cols = outpColumns(outp, "r", kShiftDaySums);
  cols << nameOf("p", "schname");
  // The shift name is joined after the grouping, on k2, so it cannot change a sum. %3 is used
  // twice: for the rows grouped and for the first bill read back.
  const QString sql =
      QStringLiteral(
          "SELECT %1 FROM (SELECT %2 FROM %3 o%4 GROUP BY o.%5, o.%6) g JOIN %3 r ON r.\"_rowid\" = g.f%7 "
          "ORDER BY g.k1, %8")
          .arg(cols.join(QStringLiteral(", ")), group.join(QStringLiteral(", ")), st(db, "outp"), w.where(),
               q(QStringLiteral("tradedate")), q(QStringLiteral("schno")),
               firstRowJoin(db, "possch", "p", "schno", "g.k2"), db.big5Order(QStringLiteral("g.k2")));
  PreparedTable t(db);
  fillOutput(out, t, fields, sql, w.binds());
  // The same period without the shifts, with binds of its own: it tells whether bills exist that
  // only the shift range kept out. After a failed fill the call below returns at once.
  Selection period(db);
  period.dateRange(col("o", "tradedate"), s.from, s.to, s.period);
  explainOutsideShifts(db, out, s.shifts, period);
  return out;
}

// Gives one row per bill, not grouped, with the names of its staff member and shift beside the
// columns of outp.
ReportOutput Psales::run(frame::Workspace& ws, const StaffSalesSelection& s) {
  ReportOutput out;
  out.layout = QLatin1String(kLayout);
  setPeriod(out, s.from, s.to);
  setCodes(out, "cBschno", "cEschno", s.fromShift, s.toShift);
  setCodes(out, "cBsalesno", "cEsalesno", s.fromStaff, s.toStaff);
  Database& db = ws.db();
  const QList<db::FieldDef> outp = tableFields(db, QStringLiteral("outp"));
  QList<db::FieldDef> fields = outp;
  // salesname comes before schname here and again in `cols`; swapped in one place only, the names
  // would land in each other's column.
  fields << fieldOf(db, "sales", "salesname", db::C(QStringLiteral("salesname"), 10))
         << fieldOf(db, "possch", "schname", db::C(QStringLiteral("schname"), 20));
  Selection w(db);
  w.dateRange(col("o", "tradedate"), s.from, s.to, s.period);
  w.codeRange(col("o", "schno"), s.fromShift, s.toShift, s.shifts);
  w.codeRange(col("o", "salesno"), s.fromStaff, s.toStaff, s.staff);
  QStringList cols = outpColumns(outp, "o");
  cols << nameOf("s", "salesname") << nameOf("p", "schname");
  // The row number ends the ordering, so bills equal in date, number and shift still have a fixed
  // order.
  const QString sql =
      QStringLiteral("SELECT %1 FROM %2 o%3%4%5 ORDER BY o.%6, %7, %8, o.\"_rowid\"")
          .arg(cols.join(QStringLiteral(", ")), st(db, "outp"),
               firstRowJoin(db, "sales", "s", "salesno", col("o", "salesno")),
               firstRowJoin(db, "possch", "p", "schno", col("o", "schno")), w.where(), q(QStringLiteral("tradedate")),
               db.big5Order(col("o", "tradeno")), db.big5Order(col("o", "schno")));
  PreparedTable t(db);
  fillOutput(out, t, fields, sql, w.binds());
  return out;
}

ReportOutput Pcard::run(frame::Workspace& ws, const CardSalesSelection& s) {
  ReportOutput out;
  out.layout = QLatin1String(kLayout);
  setPeriod(out, s.from, s.to);
  // Types 1 to 5 are the kinds of cardKindNames; every other value, such as 0 or 6, becomes 6 and
  // means all cards.
  const int kind = s.cardType >= 1 && s.cardType <= 5 ? s.cardType : 6;
  out.variables.set(QStringLiteral("nCardtype"), report::number(db::Decimal(kind)));
  out.variables.set(QStringLiteral("nCardname"), kind <= 5 ? cardKindNames().at(kind - 1) : QStringLiteral("全部"));
  Database& db = ws.db();
  const QList<db::FieldDef> outp = tableFields(db, QStringLiteral("outp"));
  QList<db::FieldDef> fields = outp;
  fields << db::C(QStringLiteral("cdname"), 10);
  Selection w(db);
  w.dateRange(col("o", "tradedate"), s.from, s.to, s.period);
  // With kind 6 there is no condition on the type, so cards of a type not in the list show up too,
  // with an empty cdname.
  if (kind <= 5) w.equals(col("o", "cardtype"), kind);
  // Grows to CASE ... WHEN 1 THEN 'VISA' WHEN 2 THEN 'MASTER' and so on. The names go in as
  // literals, so none of them may hold a single quote.
  QString cdname = QStringLiteral("CASE o.%1").arg(q(QStringLiteral("cardtype")));
  for (int i = 0; i < cardKindNames().size(); ++i)
    cdname += QStringLiteral(" WHEN %1 THEN '%2'").arg(i + 1).arg(cardKindNames().at(i));
  cdname += QStringLiteral(" ELSE '' END");
  QStringList cols = outpColumns(outp, "o");
  cols << cdname;
  // Bills paid without a card are left out: a missing crdpay counts as 0. The added term has no
  // question mark, so w.binds() still fits the statement.
  QString where = w.where();
  where += (where.isEmpty() ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ")) +
           QStringLiteral("COALESCE(o.%1, 0) <> 0").arg(q(QStringLiteral("crdpay")));
  const QString sql = QStringLiteral("SELECT %1 FROM %2 o%3 ORDER BY o.%4, o.\"_rowid\"")
                          .arg(cols.join(QStringLiteral(", ")), st(db, "outp"), where, q(QStringLiteral("tradedate")));
  PreparedTable t(db);
  fillOutput(out, t, fields, sql, w.binds());
  return out;
}

// Gives one row per line of opitem (i), each with the whole of its bill (o), so a bill with three
// lines shows its bill columns three times.
ReportOutput Pgoodsales::run(frame::Workspace& ws, const GoodsSalesSelection& s) {
  ReportOutput out;
  out.layout = QLatin1String(kLayout);
  setPeriod(out, s.from, s.to);
  setCodes(out, "cBschno", "cEschno", s.fromShift, s.toShift);
  setCodes(out, "cBsalesno", "cEsalesno", s.fromStaff, s.toStaff);
  setCodes(out, "cBgoodno", "cEgoodno", s.fromGoods, s.toGoods);
  // Numbers outside 1 to 4 fall back to 1. The value also picks the sort key below as keys[order -
  // 1], so the limit keeps that index in range.
  const int order = s.order >= 1 && s.order <= 4 ? s.order : 1;
  out.variables.set(QStringLiteral("nOpkey1"), report::number(db::Decimal(order)));
  Database& db = ws.db();
  const QList<db::FieldDef> outp = tableFields(db, QStringLiteral("outp"));
  QList<db::FieldDef> fields;
  fields << fieldOf(db, "opitem", "saleprice", db::N(QStringLiteral("saleprice"), 14, 4))
         << fieldOf(db, "opitem", "tradeqty", db::N(QStringLiteral("tradeqty"), 13, 3));
  fields << outp;
  fields << fieldOf(db, "possch", "schname", db::C(QStringLiteral("schname"), 20))
         << fieldOf(db, "goods", "goodno", db::C(QStringLiteral("goodno"), 20))
         << fieldOf(db, "goods", "goodname", db::C(QStringLiteral("goodname"), 98))
         << fieldOf(db, "sales", "salesname", db::C(QStringLiteral("salesname"), 10));
  Selection w(db);
  w.dateRange(col("o", "tradedate"), s.from, s.to, s.period);
  w.codeRange(col("o", "schno"), s.fromShift, s.toShift, s.shifts);
  w.codeRange(col("o", "salesno"), s.fromStaff, s.toStaff, s.staff);
  // The goods range tests the code on the line itself, while the goodno printed comes from the
  // goods table and is empty when the code is not on file.
  w.codeRange(col("i", "goodno"), s.fromGoods, s.toGoods, s.goods);
  QStringList cols{col("i", "saleprice"), col("i", "tradeqty")};
  cols << outpColumns(outp, "o");
  cols << nameOf("p", "schname") << nameOf("g", "goodno") << nameOf("g", "goodname") << nameOf("s", "salesname");
  // Equal keys keep the bills' date and number, then the lines' stored order.
  const QString keys[] = {col("o", "tradedate"), db.big5Order(col("o", "salesno")), db.big5Order(col("o", "schno")),
                          db.big5Order(nameOf("g", "goodno"))};
  // The inner join drops a line whose bill is not on file.
  const QString sql =
      QStringLiteral("SELECT %1 FROM %2 i JOIN %3 o ON o.%4 = i.%4%5%6%7%8 ORDER BY %9, o.%10, %11, i.\"_rowid\"")
          .arg(cols.join(QStringLiteral(", ")), st(db, "opitem"), st(db, "outp"), q(QStringLiteral("tradeno")),
               firstRowJoin(db, "possch", "p", "schno", col("o", "schno")),
               firstRowJoin(db, "goods", "g", "goodno", col("i", "goodno")),
               firstRowJoin(db, "sales", "s", "salesno", col("o", "salesno")), w.where(), keys[order - 1],
               q(QStringLiteral("tradedate")), db.big5Order(col("o", "tradeno")));
  PreparedTable t(db);
  fillOutput(out, t, fields, sql, w.binds());
  return out;
}

// ---- screens

ReportOutput ShiftSalesScreen::prepare() { return Pclasssales::run(ws(), selection()); }

// The last two values are modal and sharedWorkspace: this screen works in the shared workspace,
// while the other three keep the default of false.
ShiftSalesScreen::ShiftSalesScreen(QWidget* parent)
    : ReportScreen(
          {QLatin1String(kName), QStringLiteral("班別銷售明細表"), AmountDecimals::Amtdec, kMessage, false, true},
          parent) {}

void ShiftSalesScreen::buildSelection() {
  period_ = dateRange(QStringLiteral("Pchoice_x1"), QStringLiteral("營業期間"));
  // The range starts out with dates found in outp. As long as an end is left so, openEnds()
  // reports it and the run sets no bound there.
  fillFromTable(period_, QStringLiteral("tradedate"), QStringLiteral("outp"));
  addRow({cell(period_)});
  shifts_ = codeRange(QStringLiteral("Pchoice_w1"), QStringLiteral("班別代號"), shiftLookup());
  addRow({cell(shifts_)});
}

// Filled by position in the order of the struct's members: dates, shifts, open ends. Neighbouring
// values share a type, so the compiler would not notice two of them swapped.
ShiftSalesSelection ShiftSalesScreen::selection() const {
  return {period_->beginValue().toDate(),
          period_->endValue().toDate(),
          shifts_->beginValue(),
          shifts_->endValue(),
          openEnds(period_),
          openEnds(shifts_)};
}

ReportOutput StaffSalesScreen::prepare() { return Psales::run(ws(), selection()); }

StaffSalesScreen::StaffSalesScreen(QWidget* parent)
    : ReportScreen({QLatin1String(kName), QStringLiteral("營業人員銷售表"), AmountDecimals::Amtdec, kMessage}, parent) {
}

void StaffSalesScreen::buildSelection() {
  period_ = dateRange(QStringLiteral("Pchoice_x1"), QStringLiteral("營業期間"));
  fillFromTable(period_, QStringLiteral("tradedate"), QStringLiteral("outp"));
  addRow({cell(period_)});
  staff_ = codeRange(QStringLiteral("Pchoice_w1"), QStringLiteral("營業人員"), salesLookup());
  addRow({cell(staff_)});
  shifts_ = codeRange(QStringLiteral("Pchoice_w2"), QStringLiteral("班別代號"), shiftLookup());
  addRow({cell(shifts_)});
}

// Shifts come before staff in this list although the screen shows staff first.
StaffSalesSelection StaffSalesScreen::selection() const {
  return {period_->beginValue().toDate(),
          period_->endValue().toDate(),
          shifts_->beginValue(),
          shifts_->endValue(),
          staff_->beginValue(),
          staff_->endValue(),
          openEnds(period_),
          openEnds(shifts_),
          openEnds(staff_)};
}

ReportOutput CardSalesScreen::prepare() { return Pcard::run(ws(), selection()); }

CardSalesScreen::CardSalesScreen(QWidget* parent)
    : ReportScreen({QLatin1String(kName), QStringLiteral("信用卡刷卡明細表"), AmountDecimals::Amtdec, kMessage},
                   parent) {}

void CardSalesScreen::buildSelection() {
  period_ = dateRange(QStringLiteral("Pchoice_x1"), QStringLiteral("營業期間"));
  fillFromTable(period_, QStringLiteral("tradedate"), QStringLiteral("outp"));
  addRow({cell(period_)});
  // 全部 comes sixth, which Pcard::run takes as no limit on the card type.
  QStringList options = cardKindNames();
  options << QStringLiteral("全部");
  kind_ = optionGroup(this, QStringLiteral("Opkey1"), options);
  addRow({cell(kind_, QStringLiteral("卡\u3000\u3000別"))});
}

void CardSalesScreen::fillDefaults() { kind_->setValue(1); }

CardSalesSelection CardSalesScreen::selection() const {
  return {period_->beginValue().toDate(), period_->endValue().toDate(), kind_->value(), openEnds(period_)};
}

ReportOutput GoodsSalesScreen::prepare() { return Pgoodsales::run(ws(), selection()); }

GoodsSalesScreen::GoodsSalesScreen(QWidget* parent)
    : ReportScreen({QLatin1String(kName), QStringLiteral("期間貨品銷貨明細表"), AmountDecimals::Amtdec, kMessage},
                   parent) {}

void GoodsSalesScreen::buildSelection() {
  shifts_ = codeRange(QStringLiteral("Pchoice_w1"), QStringLiteral("班別代號"), shiftLookup());
  addRow({cell(shifts_)});
  staff_ = codeRange(QStringLiteral("Pchoice_w2"), QStringLiteral("收銀代號"), salesLookup());
  addRow({cell(staff_)});
  goods_ = codeRange(QStringLiteral("Pchoice_w3"), QStringLiteral("貨品代號"), goodsLookup(), 22);
  addRow({cell(goods_)});
  // These captions must keep the order of `keys` in Pgoodsales::run: date, cashier, shift, goods.
  order_ = optionGroup(
      this, QStringLiteral("Opkey1"),
      {QStringLiteral("依日期"), QStringLiteral("依收銀員"), QStringLiteral("依班別"), QStringLiteral("依貨品")});
  addRow({cell(order_, QStringLiteral("排序方式"))});
  period_ = dateRange(QStringLiteral("Pchoice_x1"), QStringLiteral("營業期間"));
  fillFromTable(period_, QStringLiteral("tradedate"), QStringLiteral("outp"));
  addRow({cell(period_)});
}

void GoodsSalesScreen::fillDefaults() { order_->setValue(1); }

GoodsSalesSelection GoodsSalesScreen::selection() const {
  GoodsSalesSelection s;
  s.from = period_->beginValue().toDate();
  s.to = period_->endValue().toDate();
  s.fromShift = shifts_->beginValue();
  s.toShift = shifts_->endValue();
  s.fromStaff = staff_->beginValue();
  s.toStaff = staff_->endValue();
  s.fromGoods = goods_->beginValue();
  s.toGoods = goods_->endValue();
  s.order = order_->value();
  s.period = openEnds(period_);
  s.shifts = openEnds(shifts_);
  s.staff = openEnds(staff_);
  s.goods = openEnds(goods_);
  return s;
}

// The name given to the registry is the same kName the screen's constructor passes on as its own
// name, so the two cannot drift apart.
void registerSalesDetailReports() {
  registerReportScreen<ShiftSalesScreen>(QLatin1String(ShiftSalesScreen::kName));
  registerReportScreen<StaffSalesScreen>(QLatin1String(StaffSalesScreen::kName));
  registerReportScreen<CardSalesScreen>(QLatin1String(CardSalesScreen::kName));
  registerReportScreen<GoodsSalesScreen>(QLatin1String(GoodsSalesScreen::kName));
}

}  // namespace sp::reports
