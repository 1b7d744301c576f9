#include "reports/rankings.h"

#include <sqlite3.h>
#include <QGridLayout>
#include <QIntValidator>
#include <QRadioButton>

#include "frame/globals.h"
#include "frame/reportout.h"
#include "frame/screens.h"
#include "frame/settingscatalog.h"
#include "platform/report/chart.h"
#include "platform/report/value.h"
#include "reports/reportamount.h"

namespace sp::reports {

using namespace sp::forms;
using db::Database;
namespace setting = frame::setting;

namespace {

QString q(const QString& name) { return Database::quote(name); }

int decimalsOf(Database& db, const QString& table, const QString& field) {
  const db::TableDef* t = db.tableDef(table);
  const db::FieldDef* f = t ? t->field(field) : nullptr;
  return f ? f->decimals : 0;
}

// The amount decimals the run chose (camodec), as a number.
int amountDecimals(ReportOutput& out) {
  setRunDecimals(AmountDecimals::ByMode, out.variables);
  return frame::globals().camodec.trimmed().toInt();
}

// The value of a column's empty field, as SQL.
QString blankSql(const db::FieldDef& f) {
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
  if (g.xdtgmark != 1) return;
  where += (where.isEmpty() ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ")) +
           db.contains(QStringLiteral("?"), QStringLiteral("trim(%1)").arg(column));
  binds << g.xdtglist;
}

// Wraps rows carrying rk_v (value), rk_s/rk_r (stored order) and the key into the ranking:
// the key's net value rk_net, its first row, its rank rk_no by value down and code up.
QString rankedRows(Database& db, const QString& rows, const QString& key, const QString& order) {
  const QString k = q(key);
  const QString grouped = QStringLiteral(
                              "SELECT u.*, SUM(u.rk_v) OVER (PARTITION BY u.%1) AS rk_net, "
                              "ROW_NUMBER() OVER (PARTITION BY u.%1 ORDER BY %2) AS rk_first FROM (%3) u")
                              .arg(k, order, rows);
  return QStringLiteral(
             "SELECT f.*, ROW_NUMBER() OVER (ORDER BY f.rk_net DESC, %1) AS rk_no FROM (%2) f WHERE f.rk_first = 1")
      .arg(db.big5Order(QStringLiteral("f.") + k), grouped);
}

// The first N ranks (0 all; a negative N keeps none).
QString rankLimit(int ranks, QVariantList& binds) {
  if (ranks == 0) return {};
  binds << ranks;
  return QStringLiteral(" WHERE r.rk_no <= ?");
}

void setRankingVariables(ReportOutput& out, const RankingSelection& s, const QString& codeName) {
  out.variables.set(QStringLiteral("dBdate"), s.from);
  out.variables.set(QStringLiteral("dEdate"), s.to);
  out.variables.set(QStringLiteral("cB") + codeName, s.fromCode);
  out.variables.set(QStringLiteral("cE") + codeName, s.toCode);
  out.variables.set(QStringLiteral("nRanks"), report::number(db::Decimal(s.ranks)));
}

bool chartChosen(int chart) { return chart >= 1 && chart < kNoChart; }

// The chart output: the template row of the chosen kind with the ranking's chart data (one
// category per ranked row, labelled by the key, valued by the amount), printed by the chart
// layout in place of the ranking.
void chartOutput(Database& db, ReportOutput& out, const QString& key, const QString& value, int chart,
                 const QString& layout) {
  const frame::CursorDataSource ranking(*out.rows);
  const report::GengraphResult g = report::gengraph(ranking, 1, QStringLiteral("銷貨額"), key, value, chart,
                                                    &out.variables, &report::FunctionRegistry::shared());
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
  for (int row = 0; row < g.table->rowCount(); ++row) {
    const QVariantList binds{report::toDecimal(g.table->value(row, 0)).toString().toInt(),
                             g.table->value(row, 1).toString(), g.table->value(row, 2).toString()};
    if (!c.fill(QStringLiteral("SELECT CAST(? AS INTEGER), ?, ?"), binds)) {
      out.error = c.error();
      return;
    }
  }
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
  const bool withTax = setting::reportTax() != setting::ReportTax::Untaxed;
  const bool returns = setting::reportReturns() == setting::ReportReturns::Subtracted;
  out.variables.set(QStringLiteral("cAmtnote"), withTax ? QStringLiteral("含稅金額") : QStringLiteral("未稅金額"));
  const int dec = amountDecimals(out);
  Database& db = ws.db();
  const QList<db::FieldDef> outp = tableFields(db, QStringLiteral("outp"));
  const db::TableDef* outback = db.tableDef(QStringLiteral("outback"));
  if (outp.isEmpty() || !outback) {
    out.error = QStringLiteral("outp, outback: no such table");
    return out;
  }
  QList<db::FieldDef> fields = outp;
  fields << db::C(QStringLiteral("ctmname"), 50) << db::C(QStringLiteral("ctmkname"), 20);
  PreparedTable t(db);
  if (!createOutput(out, t, fields)) return out;
  const int outScale = decimalsOf(db, QStringLiteral("outp"), QStringLiteral("tamount"));
  // A document's amount by the tax mode: its total with tax, or its amount with kind 2 taken out.
  auto amount = [&](const QString& table, const QString& p) {
    AmountTerm a;
    const QString value = withTax ? QStringLiteral("tamount") : QStringLiteral("amount");
    a.value = p + q(value);
    a.valueScale = decimalsOf(db, table, value);
    a.rate = p + q(QStringLiteral("exrate"));
    a.rateScale = decimalsOf(db, table, QStringLiteral("exrate"));
    if (!withTax) a.tax = QStringLiteral("CASE WHEN %1 = 2 THEN 1 ELSE 0 END").arg(p + q(QStringLiteral("taxmark")));
    a.decimals = dec;
    a.outScale = outScale;
    return amountSql(db, a);
  };
  auto where = [&](const QString& p, QVariantList& binds) {
    Selection w(db);
    w.codeRange(p + q(QStringLiteral("ctmno")), s.fromCode, s.toCode, s.codes);
    w.dateRange(p + q(QStringLiteral("tradedate")), s.from, s.to, s.period);
    QString sql = w.where();
    binds << w.binds();
    addDataGroup(db, p + q(QStringLiteral("dtgno")), sql, binds);
    return sql;
  };
  QVariantList binds;
  QStringList billCols, returnCols;
  for (const db::FieldDef& f : outp) {
    billCols << QStringLiteral("o.%1 AS %1").arg(q(f.name));
    // A return fills the columns it shares with the bill, at the bill's scale.
    const db::FieldDef* b = outback->field(f.name);
    QString v = blankSql(f);
    if (b && b->type == f.type) {
      v = QStringLiteral("b.") + q(f.name);
      if (f.type == db::FieldType::Numeric && b->decimals < f.decimals)
        v = QStringLiteral("%1 * %2").arg(v).arg(storedCount(1, f.decimals - b->decimals));
      else if (f.type == db::FieldType::Numeric && b->decimals > f.decimals)
        v = QStringLiteral("%1 / %2").arg(v).arg(storedCount(1, b->decimals - f.decimals));
    }
    returnCols << v;
  }
  QString rows = QStringLiteral("SELECT %1, %2 AS rk_v, 0 AS rk_s, o.\"_rowid\" AS rk_r FROM %3 o")
                     .arg(billCols.join(QStringLiteral(", ")), amount(QStringLiteral("outp"), QStringLiteral("o.")),
                          db.qualified(QStringLiteral("ST"), QStringLiteral("outp")));
  rows += where(QStringLiteral("o."), binds);
  if (returns) {
    rows += QStringLiteral(" UNION ALL SELECT %1, -(%2), 1, b.\"_rowid\" FROM %3 b")
                .arg(returnCols.join(QStringLiteral(", ")), amount(QStringLiteral("outback"), QStringLiteral("b.")),
                     db.qualified(*outback));
    rows += where(QStringLiteral("b."), binds);
  }
  const QString ctm = db.qualified(QStringLiteral("ST"), QStringLiteral("ctm"));
  auto name = [&](const char* field) {
    return QStringLiteral("COALESCE((SELECT c.%1 FROM %2 c WHERE c.%3 = r.%3 ORDER BY c.\"_rowid\"%4), '')")
        .arg(q(QLatin1String(field)), ctm, q(QStringLiteral("ctmno")), db.limit(1));
  };
  const int taxScale = decimalsOf(db, QStringLiteral("outp"), QStringLiteral("tax"));
  QStringList cols;
  for (const db::FieldDef& f : outp) {
    if (f.name == QLatin1String("tamount")) cols << QStringLiteral("r.rk_net");
    else if (f.name == QLatin1String("tax")) cols << QStringLiteral("r.rk_no * %1").arg(storedCount(1, taxScale));
    else cols << QStringLiteral("r.") + q(f.name);
  }
  cols << name("ctmname") << name("ctmkname");
  const QString ranked = rankedRows(db, rows, QStringLiteral("ctmno"), QStringLiteral("u.rk_s, u.rk_r"));
  const QString sql = QStringLiteral("SELECT %1 FROM (%2) r%3 ORDER BY r.rk_no")
                          .arg(cols.join(QStringLiteral(", ")), ranked, rankLimit(s.ranks, binds));
  if (!fillOutput(out, t, sql, binds)) return out;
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
  a.outScale = decimalsOf(db, QStringLiteral("opitem"), QStringLiteral("saleprice"));

  Selection w(db);
  w.dateRange(QStringLiteral("l.") + q(QStringLiteral("tradedate")), s.from, s.to, s.period);
  w.codeRange(QStringLiteral("o.") + q(QStringLiteral("salesno")), s.fromCode, s.toCode, s.codes);
  QVariantList binds = w.binds();
  QStringList lineCols;
  for (const db::FieldDef& f : opitem) lineCols << QStringLiteral("l.%1 AS %1").arg(q(f.name));
  // Lines without a bill take no part.
  const QString rows =
      QStringLiteral(
          "SELECT %1, o.%2 AS %2, o.%3 AS %3, %4 AS rk_v, l.\"_rowid\" AS rk_r FROM %5 l JOIN %6 o ON o.%7 = l.%7%8")
          .arg(lineCols.join(QStringLiteral(", ")), q(QStringLiteral("salesno")), q(QStringLiteral("taxmark")),
               lineAmountSql(db, qty, decimalsOf(db, QStringLiteral("opitem"), QStringLiteral("tradeqty")), price,
                             decimalsOf(db, QStringLiteral("opitem"), QStringLiteral("saleprice")), a),
               db.qualified(QStringLiteral("ST"), QStringLiteral("opitem")),
               db.qualified(QStringLiteral("ST"), QStringLiteral("outp")), q(QStringLiteral("tradeno")), w.where());
  QStringList cols;
  for (const db::FieldDef& f : fields)
    cols << (f.name == QLatin1String("saleprice") ? QStringLiteral("r.rk_net") : QStringLiteral("r.") + q(f.name));
  const QString ranked = rankedRows(db, rows, QStringLiteral("salesno"), QStringLiteral("u.rk_r"));
  const QString sql = QStringLiteral("SELECT %1 FROM (%2) r%3 ORDER BY r.rk_no")
                          .arg(cols.join(QStringLiteral(", ")), ranked, rankLimit(s.ranks, binds));
  if (!fillOutput(out, t, sql, binds)) return out;
  if (out.rows->isEmpty()) return out;
  if (chartChosen(s.chart)) {
    chartOutput(db, out, QStringLiteral("salesno"), QStringLiteral("saleprice"), s.chart, QLatin1String(kChartLayout));
    return out;
  }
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
  if (captions_.customerSearch) customerSearchOnRightClick(codes_, this, true);
  else codes_->endBox()->onRightClick = [this](const QPoint&) { codes_->copyBeginToEnd(); };

  period_ = dateRange(QStringLiteral("Pchoice_x1"), captions_.period);
  fillFromTable(period_, QStringLiteral("tradedate"), QStringLiteral("outp"));

  addRow({cell(captions_.codesFirst ? static_cast<QWidget*>(codes_) : period_)});
  addRow({cell(captions_.codesFirst ? static_cast<QWidget*>(period_) : codes_)});

  ranks_ = new LabeledText(QStringLiteral("顯示名次"), {}, this);
  ranks_->setObjectName(QStringLiteral("Getkey1"));
  ranks_->box()->setAccessibleName(QStringLiteral("顯示名次"));
  // A whole number only: the box cannot hold anything the run would misread.
  ranks_->box()->setValidator(new QIntValidator(-99999, 99999, ranks_->box()));
  ranks_->box()->setMaximumWidth(cw * 10);
  addRow({cell(ranks_)});

  chart_ = new OptionGroup(report::chartKindCaptions(), {}, this);
  chart_->setObjectName(QStringLiteral("Opkey1"));
  chart_->setTitle(captions_.chartTitle);
  chart_->setAccessibleName(captions_.chartTitle.isEmpty() ? QStringLiteral("圖表選擇") : captions_.chartTitle);
  chart_->arrange(4);
  addRow({cell(chart_)});
}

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
  s.ranks = ranks_->box()->text().trimmed().toInt();
  s.chart = chart_->value();
  s.period = openEnds(period_);
  s.codes = openEnds(codes_);
  return s;
}

CustomerRankingScreen::CustomerRankingScreen(QWidget* parent)
    : RankingScreen(
          {QLatin1String(kName), QStringLiteral("客戶銷售排名表"), AmountDecimals::ByMode, QStringLiteral("W無此資料"),
           false, false, QStringLiteral("prtseter2")},
          {QStringLiteral("客戶代號"), QStringLiteral("銷售期間"), QString(), KeyLookup::customer(), true, false},
          parent) {}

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
