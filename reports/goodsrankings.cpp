/*
 * Produces two sales reports, goods ranked by amount or quantity and totals per goods category,
 * and the screens that start them. A screen's controls become a selection; the rules classes turn
 * it, with the current settings, into LineRules and GroupRules. From these groupedSql() builds a
 * single statement, in which appendLines() supplies the sales lines and, if returns are
 * subtracted, the return lines. fillGrouped() stores its result in a prepared table, which the
 * ranking may then turn into a chart. The column lists of preparedFields() and groupedSql() must
 * keep the same order.
 */
#include "reports/goodsrankings.h"

#include <QGridLayout>
#include <QIntValidator>

#include "frame/menus/screens.h"
#include "frame/procedures/reportout.h"
#include "frame/settings/globals.h"
#include "frame/settings/settingscatalog.h"
#include "platform/report/chart.h"
#include "platform/report/value.h"
#include "reports/reportamount.h"

namespace sp::reports {

using namespace sp::forms;
using db::Database;
namespace setting = frame::setting;

namespace {

// The leading W is the message box's letter, not part of the text shown.
const QString kMessage = QStringLiteral("W無此資料");
// Sales lines and return lines share one ordering of "first row": every return line after
// every sales line, each kind in stored order.
constexpr qlonglong kReturnBase = 1000000000000LL;

QString q(const QString& name) { return Database::quote(name); }

// The setting is stored as text: a blank or unreadable one becomes 0, and the result is held
// between 0 and 8, so "12" gives 8.
int amountDecimals() {
  const QString d = setting::amountDecimals() != setting::AmountDecimals::Standard ? setting::stored(setting::altdec)
                                                                                   : setting::stored(setting::amtdec);
  return qBound(0, d.trimmed().toInt(), 8);
}

// The SQL literal for a column without a source line: empty text for characters, memos and dates,
// 0 for the rest. It is the last choice in a COALESCE, which keeps NULL out of the prepared rows.
QString blankOf(const db::FieldDef& f) {
  switch (f.type) {
    case db::FieldType::Char:
    case db::FieldType::Memo:
    case db::FieldType::Date:
    case db::FieldType::DateTime: return QStringLiteral("''");
    default: return QStringLiteral("0");
  }
}

// The result points into the list passed in, so the list must outlive it; nullptr when no field
// has the name.
const db::FieldDef* fieldOf(const QList<db::FieldDef>& fields, const QString& name) {
  for (const db::FieldDef& f : fields)
    if (f.name == name) return &f;
  return nullptr;
}

// The statements of one run: SQL pieces and their bound values in the order they appear.
struct Sql {
  QString text;
  QVariantList binds;
  // Text and values are added together because the placeholders are matched by position. A piece
  // with a "?" must bring its value in the same call or directly after it.
  void add(const QString& s, const QVariantList& b = {}) {
    text += s;
    binds += b;
  }
};

struct LineRules {
  bool kindKey = false;    // the key is the goods' category (else the goods code)
  bool dataGroup = false;  // the data-group limit on the lines' dtgno
  bool returns = false;    // the period's return lines, subtracted
  // Chooses which header taxmark gets a tax step in appendLines(): 1 when set, 2 when not.
  bool withTax = false;
  int decimals = 0;
};

// The working lines, one row per selected sales or return line: s 0 a sale, 1 a return; rid its
// stored row; k its goods; amt its amount and qty its quantity (both negative for a return).
void appendLines(Sql& sql, Database& db, const GoodsLineSelection& s, const LineRules& r, bool ret) {
  // Both kinds of line run through the same code and differ only in their tables, the sign and the
  // value of s. A change to the columns here therefore reaches both halves of the UNION ALL, which
  // must match.
  const QString lines = ret ? QStringLiteral("obitem") : QStringLiteral("opitem");
  const QString head = ret ? QStringLiteral("outback") : QStringLiteral("outp");
  const db::TableDef* def = db.tableDef(lines);
  const db::FieldDef* qty = def ? def->field(QStringLiteral("tradeqty")) : nullptr;
  const db::FieldDef* price = def ? def->field(QStringLiteral("saleprice")) : nullptr;
  const db::FieldDef* rate = def ? def->field(QStringLiteral("exrate")) : nullptr;
  // The minus goes on the quantity before the amount is worked out, so both come out negative.
  // Goods sold 10 times and returned 3 times sum to a quantity of 7.
  const QString sign = ret ? QStringLiteral("-") : QString();
  AmountTerm t;
  t.rate = QStringLiteral("i.\"exrate\"");
  // The numbers of decimals come from the table definition; 4 for the rate, 3 for the quantity and
  // 4 for the price stand in when a field is not found.
  t.rateScale = rate ? rate->decimals : 4;
  // A line without its header has no tax kind: valued without any tax step.
  t.tax = r.withTax ? QStringLiteral("CASE WHEN h.\"taxmark\" = 1 THEN 2 ELSE 0 END")
                    : QStringLiteral("CASE WHEN h.\"taxmark\" = 2 THEN 1 ELSE 0 END");
  t.decimals = r.decimals;
  // Sales and returns give their amounts at the same scale, which lets the statement add them
  // directly.
  t.outScale = 4;
  const QString key = QStringLiteral("i.\"goodno\"");
  // The header is joined with LEFT JOIN so that a line whose header is gone is still counted. The
  // pieces from %2 on are put in by one arg() call, so text inside them is not searched for
  // placeholders.
  sql.add(QStringLiteral("SELECT %1 AS s, i.\"_rowid\" AS rid, %2 AS k, %3 AS amt, %4i.\"tradeqty\" AS qty FROM %5 i "
                         "LEFT JOIN %6 h ON h.\"tradeno\" = i.\"tradeno\"")
              .arg(ret ? 1 : 0)
              .arg(key,
                   lineAmountSql(db, QStringLiteral("(%1i.\"tradeqty\")").arg(sign), qty ? qty->decimals : 3,
                                 QStringLiteral("i.\"saleprice\""), price ? price->decimals : 4, t),
                   sign, db.qualified(QStringLiteral("ST"), lines), db.qualified(QStringLiteral("ST"), head)));
  Selection w(db);
  w.codeRange(QStringLiteral("i.\"goodno\""), s.fromGoods, s.toGoods, s.goods);
  w.dateRange(QStringLiteral("i.\"tradedate\""), s.from, s.to, s.period);
  sql.add(w.where(), w.binds());
  // A line whose header is missing has no employee: it stays whatever the range.
  Selection e(db);
  // With both ends open the condition is just "1 = 1", and lines with a blank employee code stay
  // in. The leading " WHERE " is cut off because the condition is joined to the one above with
  // AND.
  e.codeRange(QStringLiteral("h.\"salesno\""), s.fromSales, s.toSales, s.sales);
  if (!e.where().isEmpty())
    sql.add(QStringLiteral(" AND (h.\"_rowid\" IS NULL OR %1)").arg(e.where().mid(QStringLiteral(" WHERE ").size())),
            e.binds());
  // Keeps a line only when its trimmed dtgno is found in the bound list. This value is the last
  // one of the half, matching the place of its "?".
  if (r.dataGroup)
    sql.add(QStringLiteral(" AND ") + db.contains(QStringLiteral("?"), QStringLiteral("trim(i.\"dtgno\")")),
            {frame::globals().xdtglist});
}

// The variables show the range as it stands in the controls, also for an open end that sets no
// bound in the statement.
void setLineVariables(ReportOutput& out, const GoodsLineSelection& s) {
  out.variables.set(QStringLiteral("cBgoodno"), s.fromGoods);
  out.variables.set(QStringLiteral("cEgoodno"), s.toGoods);
  out.variables.set(QStringLiteral("dBdate"), s.from);
  out.variables.set(QStringLiteral("dEdate"), s.to);
  out.variables.set(QStringLiteral("cBsalesno"), s.fromSales);
  out.variables.set(QStringLiteral("cEsalesno"), s.toSales);
}

// The defaults suit the category report: no rank in line_no, every group kept, rows in key order.
// rankGroupRules() changes them for the ranking.
struct GroupRules {
  bool rank = false;  // line_no takes the rank
  bool byQuantity = false;
  bool byCode = true;  // the rows by key (else by rank)
  int ranks = 0;       // rank <= N when not 0
  bool kindColumn = false;
};

// The order of these fields is that of the SELECT list in groupedSql(): the columns of opitem,
// then taxmark, salesno and, for categories, gkindno. A field added here needs its expression at
// the same place there.
QList<db::FieldDef> preparedFields(Database& db, bool kindColumn) {
  QList<db::FieldDef> fields = tableFields(db, QStringLiteral("opitem"));
  fields << db::N(QStringLiteral("taxmark"), 1, 0) << db::C(QStringLiteral("salesno"), 10);
  if (kindColumn) fields << db::C(QStringLiteral("gkindno"), 30);
  return fields;
}

// The prepared rows as one SELECT: one row per key, the sums, the rank, and every other column
// from the group's first line (a sales line, else a return line, each with its header).
Sql groupedSql(Database& db, const GoodsLineSelection& s, const LineRules& lr, const GroupRules& gr) {
  const QList<db::FieldDef> opitem = tableFields(db, QStringLiteral("opitem"));
  // Left empty when returns are not subtracted. No column below then refers to rb, which is joined
  // only when they are.
  const QList<db::FieldDef> obitem = lr.returns ? tableFields(db, QStringLiteral("obitem")) : QList<db::FieldDef>{};
  QStringList cols;
  for (const db::FieldDef& f : opitem) {
    // In the prepared rows saleprice holds the group's summed amount, not a unit price, and
    // tradeqty its summed quantity. The layouts and the chart read the sums under these names.
    if (f.name == QLatin1String("saleprice")) cols << QStringLiteral("g.amt");
    else if (f.name == QLatin1String("tradeqty")) cols << QStringLiteral("g.qty");
    else if (gr.rank && f.name == QLatin1String("line_no"))
      cols << QStringLiteral("g.rk * %1").arg(storedCount(1, f.decimals));
    else {
      QString other;
      const db::FieldDef* b = fieldOf(obitem, f.name);
      // A return line's column can stand in only when it exists there with the same type;
      // otherwise the blank value is used.
      if (b && b->type == f.type) {
        other = QStringLiteral("rb.") + q(f.name);
        // The two tables may declare different decimals for a column. The return's value is
        // multiplied or divided by the difference, so that it fits the field copied from opitem.
        if (b->decimals < f.decimals) other += QStringLiteral(" * %1").arg(storedCount(1, f.decimals - b->decimals));
        else if (b->decimals > f.decimals)
          other += QStringLiteral(" / %1").arg(storedCount(1, b->decimals - f.decimals));
        other += QStringLiteral(", ");
      }
      // Takes the sales line's value, else the return line's, else the blank. Only one of the two
      // lines is joined to a group, so they never mix within a row.
      cols << QStringLiteral("COALESCE(ri.%1, %2%3)").arg(q(f.name), other, blankOf(f));
    }
  }
  cols << (lr.returns ? QStringLiteral("COALESCE(hi.\"taxmark\", hb.\"taxmark\", 0)")
                      : QStringLiteral("COALESCE(hi.\"taxmark\", 0)"));
  cols << (lr.returns ? QStringLiteral("COALESCE(hi.\"salesno\", hb.\"salesno\", '')")
                      : QStringLiteral("COALESCE(hi.\"salesno\", '')"));
  if (gr.kindColumn) cols << QStringLiteral("g.k");

  Sql sql;
  const QString value = gr.byQuantity ? QStringLiteral("g0.qty") : QStringLiteral("g0.amt");
  // Codes are equal only when their bytes are: no collation needed to group them.
  auto bytes = [&](const QString& e) { return db.isSqlite() ? e + QStringLiteral(" COLLATE BINARY") : e; };
  // ROW_NUMBER gives no shared ranks: amounts of 500, 300 and 300 get 1, 2 and 3, the tie being
  // settled by the key's Big5 order. The ranking is done over all groups, before any limit on the
  // number of ranks.
  sql.add(QStringLiteral(
              "SELECT %1 FROM (SELECT g0.k, g0.f, g0.amt, g0.qty, ROW_NUMBER() OVER (ORDER BY %2 DESC, %3) AS rk "
              "FROM (SELECT t.k AS k, MIN(t.f) AS f, SUM(t.amt) AS amt, SUM(t.qty) AS qty FROM (")
              .arg(cols.join(QStringLiteral(", ")), value, db.big5Order(QStringLiteral("g0.k"))));
  // By category: the lines grouped by goods first, then each goods by the category of its first
  // goods row, as a look-up by code would find it.
  if (lr.kindKey)
    sql.add(QStringLiteral("SELECT COALESCE((SELECT x.\"kindno\" FROM %1 x WHERE x.\"goodno\" = p.k ORDER BY "
                           "x.\"_rowid\"%2), '') AS k, p.f, p.amt, p.qty FROM (")
                .arg(db.qualified(QStringLiteral("ST"), QStringLiteral("goods")), db.limit(1)));
  // f names the group's first line in one number: sales row 900 gives 900, return row 42 gives
  // 1000000000042. The minimum is thus a sales line whenever the group has one. This relies on
  // stored row numbers staying below kReturnBase.
  sql.add(QStringLiteral("SELECT u.k AS k, MIN(u.s * %1 + u.rid) AS f, SUM(u.amt) AS amt, SUM(u.qty) AS qty FROM (")
              .arg(kReturnBase));
  // The sales half comes before the return half both in the text and in the bound values; the two
  // must not be swapped in one alone.
  appendLines(sql, db, s, lr, false);
  if (lr.returns) {
    sql.add(QStringLiteral(" UNION ALL "));
    appendLines(sql, db, s, lr, true);
  }
  sql.add(QStringLiteral(") u GROUP BY ") + bytes(QStringLiteral("u.k")));
  if (lr.kindKey) sql.add(QStringLiteral(") p"));
  // Below kReturnBase f is the row number of a sales line, so ri and its header hi are found. For
  // a group made of returns only both stay NULL, and the columns fall through to rb and hb.
  sql.add(QStringLiteral(") t GROUP BY %1) g0) g LEFT JOIN %2 ri ON g.f < %3 AND ri.\"_rowid\" = g.f "
                         "LEFT JOIN %4 hi ON hi.\"tradeno\" = ri.\"tradeno\"")
              .arg(bytes(QStringLiteral("t.k")), db.qualified(QStringLiteral("ST"), QStringLiteral("opitem")))
              .arg(kReturnBase)
              .arg(db.qualified(QStringLiteral("ST"), QStringLiteral("outp"))));
  // The counterpart for return lines: f 1000000000042 less the base finds row 42 of obitem. The
  // test on f keeps this join empty for a group that has a sales line.
  if (lr.returns)
    sql.add(QStringLiteral(" LEFT JOIN %1 rb ON g.f >= %2 AND rb.\"_rowid\" = g.f - %2 LEFT JOIN %3 hb ON "
                           "hb.\"tradeno\" = rb.\"tradeno\"")
                .arg(db.qualified(QStringLiteral("ST"), QStringLiteral("obitem")))
                .arg(kReturnBase)
                .arg(db.qualified(QStringLiteral("ST"), QStringLiteral("outback"))));
  // 0 means no limit. Ranks start at 1, so a negative number leaves no rows. The value is bound
  // last because its "?" comes after those of the lines.
  if (gr.ranks != 0) sql.add(QStringLiteral(" WHERE g.rk <= ?"), {gr.ranks});
  sql.add(QStringLiteral(" ORDER BY ") + (gr.byCode ? db.big5Order(QStringLiteral("g.k")) : QStringLiteral("g.rk")));
  return sql;
}

// The table is created before the statement fills it, and a failure at either step gives false, so
// callers must not go on to use the rows.
bool fillGrouped(ReportOutput& out, PreparedTable& t, Database& db, const GoodsLineSelection& s, const LineRules& lr,
                 const GroupRules& gr) {
  if (!createOutput(out, t, preparedFields(db, gr.kindColumn))) return false;
  const Sql sql = groupedSql(db, s, lr, gr);
  return fillOutput(out, t, sql.text, sql.binds);
}

// The settings are read anew for each run, so a change applies to the next report without opening
// the screen again.
LineRules lineRules(bool kindKey) {
  LineRules r;
  r.kindKey = kindKey;
  r.returns = setting::reportReturns() == setting::ReportReturns::Subtracted;
  r.withTax = setting::reportTax() != setting::ReportTax::Untaxed;
  r.decimals = amountDecimals();
  return r;
}

LineRules rankLineRules() {
  LineRules lr = lineRules(false);
  // Set here and not in lineRules(), so the data-group limit applies to the ranking but not to the
  // category totals.
  lr.dataGroup = frame::globals().xdtgmark == 1;
  return lr;
}

GroupRules rankGroupRules(const GoodsRankSelection& s) {
  GroupRules gr;
  gr.rank = true;
  gr.byQuantity = s.byQuantity;
  gr.byCode = s.byCode;
  gr.ranks = s.ranks;
  return gr;
}

// The chart table of the ranking rows, in their order: gengraph's template row of the kind.
std::unique_ptr<db::Cursor> chartTable(const db::Cursor& ranking, int kind, QString* error) {
  // Draws the goods codes against saleprice, which holds the summed amounts at this point, even
  // when the ranking goes by quantity.
  const report::GengraphResult g = frame::gengraph(ranking, 1, QStringLiteral("銷貨額"), QStringLiteral("goodno"),
                                                   QStringLiteral("saleprice"), kind);
  if (!g.ok) {
    *error = g.message;
    return nullptr;
  }
  auto c = db::Cursor::inMemory({db::N(QStringLiteral("graphno"), 3, 0), db::C(QStringLiteral("graphname"), 20),
                                 db::M(QStringLiteral("olegraph"))});
  // The rows are copied into a cursor of their own, so the result no longer depends on the graph
  // table.
  for (int row = 0; row < g.table->rowCount(); ++row) {
    c->append();
    for (int col = 0; col < 3; ++col) c->setValue(col, g.table->value(row, col));
  }
  c->setAlias(QStringLiteral("graphxy"));
  // Appending leaves the cursor at the end; going back lets the report start at the first chart
  // row.
  c->first();
  return c;
}

}  // namespace

ReportOutput Pogtot::run(frame::Workspace& ws, const GoodsRankSelection& s) {
  ReportOutput out;
  out.layout = QLatin1String(kLayout);
  setLineVariables(out, s);
  out.variables.set(QStringLiteral("nRanks"), report::number(db::Decimal(s.ranks)));
  out.variables.set(QStringLiteral("cRankby"), s.byQuantity ? QStringLiteral("依數量") : QStringLiteral("依金額"));
  Database& db = ws.db();
  PreparedTable t(db);
  // An error or an empty result returns at once, before a chart or a relation is built on it;
  // ReportScreen::prepared() then shows the message for it.
  if (!fillGrouped(out, t, db, s, rankLineRules(), rankGroupRules(s)) || out.rows->isEmpty()) return out;
  if (s.chart >= 1 && s.chart <= 11) {
    // The chart always shows the amounts, in the order the rows are printed.
    out.rows = chartTable(*out.rows, s.chart, &out.error);
    out.layout = QLatin1String(kChartLayout);
    return out;
  }
  // The list layout needs the goods record of each row. If the relation cannot be made, the rows
  // are dropped so that nothing is printed without it.
  if (!out.relate(t, QStringLiteral("goods"), QStringLiteral("goods"), QStringLiteral("goodno"), out.layout))
    out.rows.reset();
  return out;
}

// Gives the same text and values as run() uses, without running them. The text is built for the
// engine of this db, where the amount function is registered first. binds must not be null.
QString Pogtot::statement(db::Database& db, const GoodsRankSelection& s, QVariantList* binds) {
  registerAmountFunction(db);
  const Sql sql = groupedSql(db, s, rankLineRules(), rankGroupRules(s));
  *binds = sql.binds;
  return sql.text;
}

ReportOutput Pgktot::run(frame::Workspace& ws, const GoodsLineSelection& s) {
  ReportOutput out;
  out.layout = QLatin1String(kLayout);
  setLineVariables(out, s);
  Database& db = ws.db();
  GroupRules gr;
  gr.kindColumn = true;
  PreparedTable t(db);
  // The result needs no test here, because nothing follows that would use the rows.
  fillGrouped(out, t, db, s, lineRules(true), gr);
  return out;
}

// ---- screens

GoodsLinesScreen::GoodsLinesScreen(ReportScreenInfo info, QString salesCaption, QWidget* parent)
    : ReportScreen(std::move(info), parent), salesCaption_(std::move(salesCaption)) {}

void GoodsLinesScreen::buildSelection() {
  goods_ = codeRange(QStringLiteral("Pchoice_w1"), QStringLiteral("貨品代號"), goodsLookup(), 22);
  searchOnRightClick(goods_, this, QStringLiteral("goodsfmt"),
                     QStringLiteral("按滑鼠二下可查詢貨品資料,按滑鼠右鍵可查詢貨品資料"));
  addRow({cell(goods_)});

  period_ = dateRange(QStringLiteral("Pchoice_x1"), QStringLiteral("銷售期間"));
  fillFromTable(period_, QStringLiteral("tradedate"), QStringLiteral("outp"));
  addRow({cell(period_)});

  // The same employee range on both screens, under the caption each one passes to the constructor.
  sales_ = codeRange(QStringLiteral("Pchoice_w2"), salesCaption_, salesLookup());
  addRow({cell(sales_)});
}

// Copies both the typed ends and the marks for ends the picker filled itself. An untouched end is
// still shown in the report's variables but sets no bound, so rows with a blank code are not lost.
GoodsLineSelection GoodsLinesScreen::lineSelection() const {
  GoodsLineSelection s;
  s.fromGoods = goods_->beginValue();
  s.toGoods = goods_->endValue();
  s.from = period_->beginValue().toDate();
  s.to = period_->endValue().toDate();
  s.fromSales = sales_->beginValue();
  s.toSales = sales_->endValue();
  s.goods = openEnds(goods_);
  s.period = openEnds(period_);
  s.sales = openEnds(sales_);
  return s;
}

GoodsRankScreen::GoodsRankScreen(QWidget* parent)
    : GoodsLinesScreen({QLatin1String(kName), QStringLiteral("貨品銷售排名列印"), AmountDecimals::ByMode, kMessage},
                       QStringLiteral("員工代號"), parent) {}

void GoodsRankScreen::buildSelection() {
  // The base comes first: it makes the three ranges that lineSelection() reads and puts their rows
  // above the options added here.
  GoodsLinesScreen::buildSelection();
  const int cw = fontMetrics().averageCharWidth();
  ranks_ = new LabeledText(QStringLiteral("顯示名次"), {}, this);
  ranks_->setObjectName(QStringLiteral("Getkey1"));
  ranks_->box()->setAccessibleName(QStringLiteral("顯示名次"));
  // The validator is owned by the box and goes with it. It lets a lone minus sign stand while
  // typing; the conversion in selection() reads that as 0.
  ranks_->box()->setValidator(new QIntValidator(-99999, 99999, ranks_->box()));
  ranks_->box()->setMaximumWidth(cw * 10);
  addRow({cell(ranks_)});

  byQty_ = new CheckBox(QStringLiteral("依數量排名次"), {}, this);
  byQty_->setObjectName(QStringLiteral("Chkbox1"));
  byQty_->setAccessibleName(QStringLiteral("依數量排名次"));
  addRow({cell(byQty_)});
  byCode_ = new CheckBox(QStringLiteral("依貨號排列"), {}, this);
  byCode_->setObjectName(QStringLiteral("Chkbox2"));
  byCode_->setAccessibleName(QStringLiteral("依貨號排列"));
  addRow({cell(byCode_)});

  chart_ = new OptionGroup(report::chartKindCaptions(), {}, this);
  chart_->setObjectName(QStringLiteral("Opkey1"));
  chart_->setAccessibleName(QStringLiteral("圖表選擇"));
  chart_->arrange(6);
  addRow({cell(chart_)});
}

void GoodsRankScreen::fillDefaults() {
  ranks_->box()->setText(QStringLiteral("0"));
  byQty_->setChecked(false);
  byCode_->setChecked(false);
  // 12 lies outside the 1 to 11 that Pogtot::run() draws, so the screen opens set to the plain
  // list.
  chart_->setValue(12);
}

GoodsRankSelection GoodsRankScreen::selection() const {
  GoodsRankSelection s;
  // Assigns only the base part, the three ranges; the ranking's own fields follow one by one.
  static_cast<GoodsLineSelection&>(s) = lineSelection();
  s.ranks = ranks_->box()->text().trimmed().toInt();  // an empty box reads 0: every rank
  s.byQuantity = byQty_->isChecked();
  s.byCode = byCode_->isChecked();
  s.chart = chart_->value();
  return s;
}

GoodsKindScreen::GoodsKindScreen(QWidget* parent)
    : GoodsLinesScreen({QLatin1String(kName), QStringLiteral("貨品類別銷售統計表"), AmountDecimals::ByMode, kMessage},
                       QStringLiteral("業務代號"), parent) {}

// Makes both screens known to the registry under their kName; opening them by name works only
// after this has run.
void registerGoodsRankingReports() {
  registerReportScreen<GoodsRankScreen>(QLatin1String(GoodsRankScreen::kName));
  registerReportScreen<GoodsKindScreen>(QLatin1String(GoodsKindScreen::kName));
}

}  // namespace sp::reports
