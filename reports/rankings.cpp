/*
 * Ranks customers by net sales and employees by the sales of their bill lines, and prints the
 * result as a table or a chart. Both run() methods build a query of key, row place and value,
 * which rankedGroups() reduces to one ranked row per key; the outer query then joins the
 * descriptive columns back. When a chart is chosen, chartOutput() replaces the ranking rows with
 * the chart table. Bind values are collected in one list alongside the SQL, so they must be
 * appended in the order their placeholders appear in the finished text. The shared screen class
 * supplies the selection, and its two subclasses differ in captions and target report.
 */
#include "reports/rankings.h"

#include <sqlite3.h>
#include <QGridLayout>
#include <QIntValidator>
#include <QRadioButton>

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

QString q(const QString& name) { return Database::quote(name); }

// Gives 0 when the table or the field is not defined, so callers treat an unknown column as whole
// numbers.
int decimalsOf(Database& db, const QString& table, const QString& field) {
  const db::TableDef* t = db.tableDef(table);
  const db::FieldDef* f = t ? t->field(field) : nullptr;
  return f ? f->decimals : 0;
}

// The amount decimals the run chose (camodec), as a number.
int amountDecimals(ReportOutput& out) {
  // This call comes first because camodec is read as the choice of this run. Text that is not a
  // number reads as 0.
  setRunDecimals(AmountDecimals::ByMode, out.variables);
  return frame::globals().camodec.trimmed().toInt();
}

// The value of a column's empty field, as SQL.
QString blankSql(const db::FieldDef& f) {
  // Every type not listed, text among them, gets an empty string, so a new numeric type has to be
  // added to the cases above.
  switch (f.type) {
    case db::FieldType::Numeric:
    case db::FieldType::Integer:
    case db::FieldType::Logical:
    case db::FieldType::Double: return QStringLiteral("0");
    default: return QStringLiteral("''");
  }
}

// The data-group rule: with _xdtgmark 1 only the groups of _xdtglist take part.
void addDataGroup(Database& db, const QString& column, QString& where, QVariantList& binds) {
  const frame::Globals& g = frame::globals();
  // With any other mark, both the condition and the binds stay untouched.
  if (g.xdtgmark != 1) return;
  where += (where.isEmpty() ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ")) +
           db.contains(QStringLiteral("?"), QStringLiteral("trim(%1)").arg(column));
  // The new placeholder stands at the end of the condition, so its value goes to the end of the
  // list; callers must have appended the values of the earlier conditions already.
  binds << g.xdtglist;
}

// Sales documents and return documents share one ordering of "first row": every return after
// every sale, each kind in stored order.
constexpr qlonglong kReturnBase = 1000000000000LL;

// Groups rows of k (the key), f (the row's place in the first-row order) and v (its value) into
// one row per key before anything is joined: g.k, its first row g.f, its net value g.net and its
// rank g.rk by value down and code up.
QString rankedGroups(Database& db, const QString& rows) {
  // Codes are equal only when their bytes are: no collation needed to group them.
  const QString key = db.isSqlite() ? QStringLiteral("t.k COLLATE BINARY") : QStringLiteral("t.k");
  // For example, rows A 100, B 90 and A -30 give A a net of 70 and B 90, so B gets rank 1 and A
  // rank 2. ROW_NUMBER gives no shared ranks: keys with equal nets are numbered in code order, and
  // a limit of N therefore keeps at most N rows.
  return QStringLiteral(
             "SELECT g0.k, g0.f, g0.net, ROW_NUMBER() OVER (ORDER BY g0.net DESC, %1) AS rk FROM (SELECT t.k AS k, "
             "MIN(t.f) AS f, SUM(t.v) AS net FROM (%2) t GROUP BY %3) g0")
      .arg(db.big5Order(QStringLiteral("g0.k")), rows, key);
}

// The first N ranks (0 all; a negative N keeps none).
QString rankLimit(int ranks, QVariantList& binds) {
  // Ranks start at 1, so a bound 3 keeps ranks 1 to 3 and a bound -1 matches nothing. The text
  // refers to g, so it must follow the joins of the outer query, and its value must be bound after
  // those of the inner rows.
  if (ranks == 0) return {};
  binds << ranks;
  return QStringLiteral(" WHERE g.rk <= ?");
}

// The code name completes two variable names: "ctmno" sets cBctmno and cEctmno, "salesno" sets
// cBsalesno and cEsalesno.
void setRankingVariables(ReportOutput& out, const RankingSelection& s, const QString& codeName) {
  out.variables.set(QStringLiteral("dBdate"), s.from);
  out.variables.set(QStringLiteral("dEdate"), s.to);
  out.variables.set(QStringLiteral("cB") + codeName, s.fromCode);
  out.variables.set(QStringLiteral("cE") + codeName, s.toCode);
  out.variables.set(QStringLiteral("nRanks"), report::number(db::Decimal(s.ranks)));
}

// Kinds 1 to 11 are charts; 0, 12 and anything outside that range leave the ranking table in
// place.
bool chartChosen(int chart) { return chart >= 1 && chart < kNoChart; }

// The chart output: the template row of the chosen kind with the ranking's chart data (one
// category per ranked row, labelled by the key, valued by the amount), printed by the chart
// layout in place of the ranking.
void chartOutput(Database& db, ReportOutput& out, const QString& key, const QString& value, int chart,
                 const QString& layout) {
  // The data source reads the ranking rows in place, so out.rows may be released only after
  // gengraph has finished with them.
  const frame::CursorDataSource ranking(*out.rows);
  const report::GengraphResult g = report::gengraph(ranking, 1, QStringLiteral("銷貨額"), key, value, chart,
                                                    &out.variables, &report::FunctionRegistry::shared());
  // Rows and lookups of the ranking go before the result is checked, so a failure below leaves an
  // error and no rows, rather than a ranking where a chart was asked for.
  out.rows.reset();
  out.lookups.clear();
  if (!g.ok) {
    out.error = g.message;
    return;
  }
  PreparedTable c(db);
  if (!c.create({db::N(QStringLiteral("graphno"), 3, 0), db::C(QStringLiteral("graphname"), 20),
                 db::M(QStringLiteral("olegraph"))})) {
    out.error = c.error();
    return;
  }
  // The template rows are added one by one, each as a select of three bound values in the column
  // order of the table just created.
  for (int row = 0; row < g.table->rowCount(); ++row) {
    const QVariantList binds{report::toDecimal(g.table->value(row, 0)).toString().toInt(),
                             g.table->value(row, 1).toString(), g.table->value(row, 2).toString()};
    if (!c.fill(QStringLiteral("SELECT CAST(? AS INTEGER), ?, ?"), binds)) {
      out.error = c.error();
      return;
    }
  }
  // The layout changes only once the whole chart table is filled; an earlier failure leaves the
  // ranking's layout name.
  out.layout = layout;
  out.rows = c.read();
  if (!out.rows) out.error = c.error();
}

}  // namespace

// ---- pctmtot

ReportOutput Pctmtot::run(frame::Workspace& ws, const RankingSelection& s) {
  ReportOutput out;
  out.layout = QLatin1String(kLayout);
  setRankingVariables(out, s, QStringLiteral("ctmno"));
  // Every tax setting except Untaxed counts as with tax; the same flag picks the caption and the
  // amount column.
  const bool withTax = setting::reportTax() != setting::ReportTax::Untaxed;
  const bool returns = setting::reportReturns() == setting::ReportReturns::Subtracted;
  out.variables.set(QStringLiteral("cAmtnote"), withTax ? QStringLiteral("含稅金額") : QStringLiteral("未稅金額"));
  const int dec = amountDecimals(out);
  Database& db = ws.db();
  const QList<db::FieldDef> outp = tableFields(db, QStringLiteral("outp"));
  const db::TableDef* outback = db.tableDef(QStringLiteral("outback"));
  // The definition of outback is needed even when returns are not subtracted, because the column
  // loop below looks up each field in it.
  if (outp.isEmpty() || !outback) {
    out.error = QStringLiteral("outp, outback: no such table");
    return out;
  }
  QList<db::FieldDef> fields = outp;
  fields << db::C(QStringLiteral("ctmname"), 50) << db::C(QStringLiteral("ctmkname"), 20);
  PreparedTable t(db);
  if (!createOutput(out, t, fields)) return out;
  // Bills and returns are both brought to this scale, so their values can be summed directly and
  // the net fits the tamount column.
  const int outScale = decimalsOf(db, QStringLiteral("outp"), QStringLiteral("tamount"));
  // A document's amount by the tax mode: its total with tax, or its amount with kind 2 taken out.
  auto amount = [&](const QString& table, const QString& p) {
    AmountTerm a;
    const QString value = withTax ? QStringLiteral("tamount") : QStringLiteral("amount");
    a.value = p + q(value);
    a.valueScale = decimalsOf(db, table, value);
    a.rate = p + q(QStringLiteral("exrate"));
    a.rateScale = decimalsOf(db, table, QStringLiteral("exrate"));
    // The tax term is set only in the untaxed mode; tamount is taken as it stands.
    if (!withTax) a.tax = QStringLiteral("CASE WHEN %1 = 2 THEN 1 ELSE 0 END").arg(p + q(QStringLiteral("taxmark")));
    a.decimals = dec;
    a.outScale = outScale;
    return amountSql(db, a);
  };
  auto where = [&](const QString& p, QVariantList& binds) {
    // Called once for each half of the union, with that half's alias. Each call appends its own
    // values, code range and dates first and the data group last, so the calls must follow the
    // order of the halves in the text.
    Selection w(db);
    w.codeRange(p + q(QStringLiteral("ctmno")), s.fromCode, s.toCode, s.codes);
    w.dateRange(p + q(QStringLiteral("tradedate")), s.from, s.to, s.period);
    QString sql = w.where();
    binds << w.binds();
    addDataGroup(db, p + q(QStringLiteral("dtgno")), sql, binds);
    return sql;
  };
  QVariantList binds;
  QString rows = QStringLiteral("SELECT o.%1 AS k, o.\"_rowid\" AS f, %2 AS v FROM %3 o")
                     .arg(q(QStringLiteral("ctmno")), amount(QStringLiteral("outp"), QStringLiteral("o.")),
                          db.qualified(QStringLiteral("ST"), QStringLiteral("outp")));
  rows += where(QStringLiteral("o."), binds);
  if (returns) {
    // A return enters with its amount negated and its place moved behind all bills: _rowid 7
    // becomes 1000000000007. A bill of 1000 and a return of 200 net 800, and a customer with
    // returns only still gets a row, with a net below zero.
    rows += QStringLiteral(" UNION ALL SELECT b.%1, %2 + b.\"_rowid\", -(%3) FROM %4 b")
                .arg(q(QStringLiteral("ctmno")))
                .arg(kReturnBase)
                .arg(amount(QStringLiteral("outback"), QStringLiteral("b.")), db.qualified(*outback));
    rows += where(QStringLiteral("b."), binds);
  }
  const QString ctm = db.qualified(QStringLiteral("ST"), QStringLiteral("ctm"));
  // The names of the code's first customer row.
  auto name = [&](const char* field) { return QStringLiteral("COALESCE(c.%1, '')").arg(q(QLatin1String(field))); };
  const int taxScale = decimalsOf(db, QStringLiteral("outp"), QStringLiteral("tax"));
  // The customer's first document gives the other columns: a bill, else a return, which fills
  // the columns it shares with the bill at the bill's scale.
  QStringList cols;
  // Walks the columns of outp in order, so the select list lines up with fields; the two customer
  // names follow last in both.
  for (const db::FieldDef& f : outp) {
    if (f.name == QLatin1String("tamount")) {
      cols << QStringLiteral("g.net");
      continue;
    }
    if (f.name == QLatin1String("tax")) {
      // The tax column carries the rank, raised to that column's stored scale: with two decimals,
      // rank 3 is stored as 300.
      cols << QStringLiteral("g.rk * %1").arg(storedCount(1, taxScale));
      continue;
    }
    const db::FieldDef* b = outback->field(f.name);
    QString v = blankSql(f);
    // A return supplies a column only if outback has it with the same type; otherwise the blank
    // value stands. With returns switched off, v must not name rb, since that table is not joined
    // then.
    if (returns && b && b->type == f.type) {
      v = QStringLiteral("rb.") + q(f.name);
      // Numeric values are stored as counts at their column's scale. Two decimals in outback
      // against four in outp means multiplying by 100, and the reverse means dividing by 100.
      if (f.type == db::FieldType::Numeric && b->decimals < f.decimals)
        v = QStringLiteral("%1 * %2").arg(v).arg(storedCount(1, f.decimals - b->decimals));
      else if (f.type == db::FieldType::Numeric && b->decimals > f.decimals)
        v = QStringLiteral("%1 / %2").arg(v).arg(storedCount(1, b->decimals - f.decimals));
    }
    // A place below the base is a bill, so the column comes from ro; from the base up it is a
    // return and comes from v.
    cols << QStringLiteral("CASE WHEN g.f < %1 THEN ro.%2 ELSE %3 END").arg(kReturnBase).arg(q(f.name), v);
  }
  cols << name("ctmname") << name("ctmkname");
  // A LEFT JOIN, because a customer whose first document is a return matches no bill and would
  // otherwise drop out of the ranking.
  QString sql = QStringLiteral("SELECT %1 FROM (%2) g LEFT JOIN %3 ro ON g.f < %4 AND ro.\"_rowid\" = g.f")
                    .arg(cols.join(QStringLiteral(", ")), rankedGroups(db, rows),
                         db.qualified(QStringLiteral("ST"), QStringLiteral("outp")))
                    .arg(kReturnBase);
  // Subtracting the base gives back the _rowid of the return, undoing the shift made in the union.
  if (returns)
    sql += QStringLiteral(" LEFT JOIN %1 rb ON g.f >= %2 AND rb.\"_rowid\" = g.f - %2")
               .arg(db.qualified(*outback))
               .arg(kReturnBase);
  // Joining on the lowest _rowid alone keeps one row per customer even if ctm holds a code more
  // than once.
  sql += QStringLiteral(" LEFT JOIN %1 c ON c.\"_rowid\" = (SELECT MIN(x.\"_rowid\") FROM %1 x WHERE x.%2 = g.k)")
             .arg(ctm, q(QStringLiteral("ctmno")));
  // The rank value is appended last, as its placeholder follows those of the grouped rows.
  sql += rankLimit(s.ranks, binds) + QStringLiteral(" ORDER BY g.rk");
  if (!fillOutput(out, t, sql, binds)) return out;
  // An empty ranking keeps the table layout and makes no chart.
  if (chartChosen(s.chart) && !out.rows->isEmpty())
    chartOutput(db, out, QStringLiteral("ctmno"), QStringLiteral("tamount"), s.chart, QLatin1String(kChartLayout));
  return out;
}

// ---- psaltot

ReportOutput Psaltot::run(frame::Workspace& ws, const RankingSelection& s) {
  ReportOutput out;
  out.layout = QLatin1String(kLayout);
  setRankingVariables(out, s, QStringLiteral("salesno"));
  const int dec = amountDecimals(out);
  Database& db = ws.db();
  const QList<db::FieldDef> opitem = tableFields(db, QStringLiteral("opitem"));
  if (opitem.isEmpty() || !db.tableDef(QStringLiteral("outp"))) {
    out.error = QStringLiteral("opitem, outp: no such table");
    return out;
  }
  QList<db::FieldDef> fields = opitem;
  fields << db::C(QStringLiteral("salesno"), 10) << db::N(QStringLiteral("taxmark"), 1, 0);
  PreparedTable t(db);
  if (!createOutput(out, t, fields)) return out;
  // The line's quantity times price (a count at both scales), by its own rate, kind 2 without tax.
  const QString qty = QStringLiteral("l.") + q(QStringLiteral("tradeqty"));
  const QString price = QStringLiteral("l.") + q(QStringLiteral("saleprice"));
  AmountTerm a;
  a.rate = QStringLiteral("l.") + q(QStringLiteral("exrate"));
  a.rateScale = decimalsOf(db, QStringLiteral("opitem"), QStringLiteral("exrate"));
  a.tax = QStringLiteral("CASE WHEN o.%1 = 2 THEN 1 ELSE 0 END").arg(q(QStringLiteral("taxmark")));
  a.decimals = dec;
  // The summed amount is put into the saleprice column, so it is computed at that column's scale.
  a.outScale = decimalsOf(db, QStringLiteral("opitem"), QStringLiteral("saleprice"));

  Selection w(db);
  // The period is tested on the line's date, the code range on the bill's salesno.
  w.dateRange(QStringLiteral("l.") + q(QStringLiteral("tradedate")), s.from, s.to, s.period);
  w.codeRange(QStringLiteral("o.") + q(QStringLiteral("salesno")), s.fromCode, s.toCode, s.codes);
  QVariantList binds = w.binds();
  // Lines without a bill take no part.
  const QString outpTable = db.qualified(QStringLiteral("ST"), QStringLiteral("outp"));
  const QString opitemTable = db.qualified(QStringLiteral("ST"), QStringLiteral("opitem"));
  // The inner join on tradeno gives each line the employee code of its bill; f is the line's own
  // _rowid, from which the outer query finds the employee's first line.
  const QString rows =
      QStringLiteral("SELECT o.%1 AS k, l.\"_rowid\" AS f, %2 AS v FROM %3 l JOIN %4 o ON o.%5 = l.%5%6")
          .arg(q(QStringLiteral("salesno")),
               lineAmountSql(db, qty, decimalsOf(db, QStringLiteral("opitem"), QStringLiteral("tradeqty")), price,
                             decimalsOf(db, QStringLiteral("opitem"), QStringLiteral("saleprice")), a),
               opitemTable, outpTable, q(QStringLiteral("tradeno")), w.where());
  // The employee's first line gives the other columns, and its bill of the employee the tax kind.
  QStringList cols;
  // The employee's net amount takes the place of the line's price; the remaining columns come from
  // the first line.
  for (const db::FieldDef& f : opitem)
    cols << (f.name == QLatin1String("saleprice") ? QStringLiteral("g.net") : QStringLiteral("r.") + q(f.name));
  cols << QStringLiteral("g.k") << QStringLiteral("h.") + q(QStringLiteral("taxmark"));
  // The bill is looked up by number and employee together, because the group belongs to one
  // salesno. Taking the lowest matching _rowid keeps one row per employee.
  const QString sql = QStringLiteral(
                          "SELECT %1 FROM (%2) g JOIN %3 r ON r.\"_rowid\" = g.f JOIN %4 h ON h.\"_rowid\" = (SELECT "
                          "MIN(x.\"_rowid\") FROM %4 x WHERE x.%5 = r.%5 AND x.%6 = g.k)%7 ORDER BY g.rk")
                          .arg(cols.join(QStringLiteral(", ")), rankedGroups(db, rows), opitemTable, outpTable,
                               q(QStringLiteral("tradeno")), q(QStringLiteral("salesno")), rankLimit(s.ranks, binds));
  if (!fillOutput(out, t, sql, binds)) return out;
  if (out.rows->isEmpty()) return out;
  // The chart returns before the relation below, since the chart table has no salesno column to
  // relate by.
  if (chartChosen(s.chart)) {
    chartOutput(db, out, QStringLiteral("salesno"), QStringLiteral("saleprice"), s.chart, QLatin1String(kChartLayout));
    return out;
  }
  // A failed relation drops the rows, so the ranking is not printed without its sales data.
  if (!out.relate(t, QStringLiteral("sales"), QStringLiteral("sales"), QStringLiteral("salesno"), out.layout))
    out.rows.reset();
  return out;
}

// ---- screens

RankingScreen::RankingScreen(ReportScreenInfo info, Captions captions, QWidget* parent)
    : ReportScreen(std::move(info), parent), captions_(std::move(captions)) {}

void RankingScreen::buildSelection() {
  const int cw = fontMetrics().averageCharWidth();
  // codeRange() here is the screen's own accessor.
  codes_ = ReportScreen::codeRange(QStringLiteral("Pchoice_w1"), captions_.codes, captions_.lookup);
  // With customerSearch set, the search helper handles the right-click; otherwise a right-click in
  // the end box copies the start code into it.
  if (captions_.customerSearch) customerSearchOnRightClick(codes_, this, true);
  else codes_->endBox()->onRightClick = [this](const QPoint&) { codes_->copyBeginToEnd(); };

  period_ = dateRange(QStringLiteral("Pchoice_x1"), captions_.period);
  fillFromTable(period_, QStringLiteral("tradedate"), QStringLiteral("outp"));

  // The flag changes only which row is on top: the customer screen shows the period first, the
  // employee screen the codes.
  addRow({cell(captions_.codesFirst ? static_cast<QWidget*>(codes_) : period_)});
  addRow({cell(captions_.codesFirst ? static_cast<QWidget*>(period_) : codes_)});

  ranks_ = new LabeledText(QStringLiteral("顯示名次"), {}, this);
  ranks_->setObjectName(QStringLiteral("Getkey1"));
  ranks_->box()->setAccessibleName(QStringLiteral("顯示名次"));
  // A whole number only: the box cannot hold anything the run would misread.
  ranks_->box()->setValidator(new QIntValidator(-99999, 99999, ranks_->box()));
  ranks_->box()->setMaximumWidth(cw * 10);
  addRow({cell(ranks_)});

  // The chosen option number goes unchanged into the selection, so the order of these captions has
  // to agree with kNoChart and with the kinds gengraph takes.
  chart_ = new OptionGroup(report::chartKindCaptions(), {}, this);
  chart_->setObjectName(QStringLiteral("Opkey1"));
  chart_->setTitle(captions_.chartTitle);
  // A screen without a visible chart title still gives the group an accessible name.
  chart_->setAccessibleName(captions_.chartTitle.isEmpty() ? QStringLiteral("圖表選擇") : captions_.chartTitle);
  chart_->arrange(4);
  addRow({cell(chart_)});
}

// The defaults print the full ranking as a table: 0 sets no rank limit and kNoChart makes no
// chart.
void RankingScreen::fillDefaults() {
  ranks_->box()->setText(QStringLiteral("0"));
  chart_->setValue(kNoChart);
}

RankingSelection RankingScreen::selection() const {
  RankingSelection s;
  s.from = period_->beginValue().toDate();
  s.to = period_->endValue().toDate();
  s.fromCode = codes_->beginValue();
  s.toCode = codes_->endValue();
  // An empty box, or a minus sign alone, converts to 0 and so means all ranks.
  s.ranks = ranks_->box()->text().trimmed().toInt();
  s.chart = chart_->value();
  s.period = openEnds(period_);
  s.codes = openEnds(codes_);
  return s;
}

// The last two flags turn the customer search on and put the period above the codes.
CustomerRankingScreen::CustomerRankingScreen(QWidget* parent)
    : RankingScreen(
          {QLatin1String(kName), QStringLiteral("客戶銷售排名表"), AmountDecimals::ByMode, QStringLiteral("W無此資料"),
           false, false, QStringLiteral("prtseter2")},
          {QStringLiteral("客戶代號"), QStringLiteral("銷售期間"), QString(), KeyLookup::customer(), true, false},
          parent) {}

// The flags are the reverse of the customer screen's: no customer search, and the codes above the
// period.
EmployeeRankingScreen::EmployeeRankingScreen(QWidget* parent)
    : RankingScreen({QLatin1String(kName), QStringLiteral("員工銷售排名列印"), AmountDecimals::ByMode,
                     QStringLiteral("W查無資料"), false, false, QStringLiteral("prtseter2")},
                    {QStringLiteral("員工代號"), QStringLiteral("查詢期間"), QStringLiteral("圖表選擇"), salesLookup(),
                     false, true},
                    parent) {}

void registerRankingReports() {
  registerReportScreen<CustomerRankingScreen>(QLatin1String(CustomerRankingScreen::kName));
  registerReportScreen<EmployeeRankingScreen>(QLatin1String(EmployeeRankingScreen::kName));
}

}  // namespace sp::reports
