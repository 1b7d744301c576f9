/*
 * Builds one SELECT that totals sales lines, and return lines when the rules ask for them, per
 * goods code or goods category, ranks the totals and fills a prepared table from them.
 * fillGrouped() creates the table from preparedFields() and then runs groupedSql(), whose columns
 * come from groupedColumns() in the same order. appendLines() writes the innermost rows, once for
 * sales and once for returns. SQL text and bound values are added together through Sql, so a piece
 * that moves must take its values along.
 */
#include "reports/statistics/goodsrankings.h"

#include <QGridLayout>
#include <QIntValidator>

#include "frame/menus/screens.h"
#include "frame/procedures/reportout.h"
#include "frame/settings/globals.h"
#include "frame/settings/settingscatalog.h"
#include "platform/report/chart.h"
#include "platform/report/value.h"
#include "reports/framework/preparedtable.h"
#include "reports/framework/reportamount.h"
#include "reports/framework/selection.h"
#include "reports/statistics/goodskindscreen.h"
#include "reports/statistics/goodsrankscreen.h"

namespace sp::reports {

using namespace sp::forms;
using db::Database;
namespace setting = frame::setting;

using namespace goodslines;

namespace {

// Sales lines and return lines share one ordering of "first row": every return line after
// every sales line, each kind in stored order.
constexpr qlonglong kReturnBase = 1000000000000LL;

QString q(const QString& name) { return Database::quote(name); }

// Reads the alternative decimals setting unless the mode is Standard. Text that is no number reads
// as 0, and the result is held within 0 to 8, so "12" gives 8.
int amountDecimals() {
  const QString d = setting::amountDecimals() != setting::AmountDecimals::Standard ? setting::stored(setting::altdec)
                                                                                   : setting::stored(setting::amtdec);
  return qBound(0, d.trimmed().toInt(), 8);
}

// The literal that ends a COALESCE in groupedColumns(): an empty string for text and date types, 0
// for the rest.
QString blankOf(const db::FieldDef& f) {
  switch (f.type) {
    case db::FieldType::Char:
    case db::FieldType::Memo:
    case db::FieldType::Date:
    case db::FieldType::DateTime: return QStringLiteral("''");
    default: return QStringLiteral("0");
  }
}

// The pointer goes into the caller's list, so it lasts only while that list lives unchanged; null
// when no field has the name.
const db::FieldDef* fieldOf(const QList<db::FieldDef>& fields, const QString& name) {
  for (const db::FieldDef& f : fields)
    if (f.name == name) return &f;
  return nullptr;
}

// The working lines, one row per selected sales or return line: s 0 a sale, 1 a return; rid its
// stored row; k its goods; amt its amount and qty its quantity (both negative for a return).
void appendLines(Sql& sql, Database& db, const GoodsLineSelection& s, const LineRules& r, bool ret) {
  const QString lines = ret ? QStringLiteral("obitem") : QStringLiteral("opitem");
  const QString head = ret ? QStringLiteral("outback") : QStringLiteral("outp");
  const db::TableDef* def = db.tableDef(lines);
  // The stored scales come from the table definition. If the table or the field is not defined,
  // quantity counts as 3 decimals, price and rate as 4.
  const db::FieldDef* qty = def ? def->field(QStringLiteral("tradeqty")) : nullptr;
  const db::FieldDef* price = def ? def->field(QStringLiteral("saleprice")) : nullptr;
  const db::FieldDef* rate = def ? def->field(QStringLiteral("exrate")) : nullptr;
  // The sign goes into the quantity before the amount is worked out, so plain sums net the returns
  // later: 5 sold and 2 returned add up to 3.
  const QString sign = ret ? QStringLiteral("-") : QString();
  AmountTerm t;
  t.rate = QStringLiteral("i.\"exrate\"");
  t.rateScale = rate ? rate->decimals : 4;
  // A line without its header has no tax kind: valued without any tax step.
  t.tax = r.withTax ? QStringLiteral("CASE WHEN h.\"taxmark\" = 1 THEN 2 ELSE 0 END")
                    : QStringLiteral("CASE WHEN h.\"taxmark\" = 2 THEN 1 ELSE 0 END");
  t.decimals = r.decimals;
  t.outScale = 4;
  const QString key = QStringLiteral("i.\"goodno\"");
  // The first arg() fills %1 alone; the second fills %2 to %6 in one pass, so text inside the
  // generated amount expression is not taken for a marker.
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
  // where() carries its own leading " WHERE ", which is cut off below so that the bare range can
  // stand inside the OR.
  e.codeRange(QStringLiteral("h.\"salesno\""), s.fromSales, s.toSales, s.sales);
  if (!e.where().isEmpty())
    sql.add(QStringLiteral(" AND (h.\"_rowid\" IS NULL OR %1)").arg(e.where().mid(QStringLiteral(" WHERE ").size())),
            e.binds());
  // The list is bound once per call, so a statement with returns carries it twice, each time after
  // the range values of its own half.
  if (r.dataGroup)
    sql.add(QStringLiteral(" AND ") + db.contains(QStringLiteral("?"), QStringLiteral("trim(i.\"dtgno\")")),
            {frame::globals().xdtglist});
}

// groupedColumns() emits its values in this order: the fields of opitem, taxmark, salesno, then
// gkindno if wanted. A column added or moved here needs the same change there.
QList<db::FieldDef> preparedFields(Database& db, bool kindColumn) {
  QList<db::FieldDef> fields = tableFields(db, QStringLiteral("opitem"));
  fields << db::N(QStringLiteral("taxmark"), 1, 0) << db::C(QStringLiteral("salesno"), 10);
  if (kindColumn) fields << db::C(QStringLiteral("gkindno"), 30);
  return fields;
}

}  // namespace

namespace goodslines {

// Passes the ends on as the selection holds them, a blank code or an invalid date included; no
// open end is resolved to a stored value here.
void setLineVariables(ReportOutput& out, const GoodsLineSelection& s) {
  out.variables.set(QStringLiteral("cBgoodno"), s.fromGoods);
  out.variables.set(QStringLiteral("cEgoodno"), s.toGoods);
  out.variables.set(QStringLiteral("dBdate"), s.from);
  out.variables.set(QStringLiteral("dEdate"), s.to);
  out.variables.set(QStringLiteral("cBsalesno"), s.fromSales);
  out.variables.set(QStringLiteral("cEsalesno"), s.toSales);
}

namespace {

// The prepared row's columns over the group g: the sums, the rank, every other column from the
// group's first line (ri a sales line, rb a return line) and the taxmark and salesno of its bill.
QStringList groupedColumns(Database& db, const LineRules& lr, const GroupRules& gr) {
  const QList<db::FieldDef> opitem = tableFields(db, QStringLiteral("opitem"));
  // Without returns this list stays empty, so no column names rb, which groupedSql() does not join
  // in that case either.
  const QList<db::FieldDef> obitem = lr.returns ? tableFields(db, QStringLiteral("obitem")) : QList<db::FieldDef>{};
  QStringList cols;
  for (const db::FieldDef& f : opitem) {
    if (f.name == QLatin1String("saleprice")) cols << QStringLiteral("g.amt");
    else if (f.name == QLatin1String("tradeqty")) cols << QStringLiteral("g.qty");
    else if (gr.rank && f.name == QLatin1String("line_no"))
      cols << QStringLiteral("g.rk * %1").arg(storedCount(1, f.decimals));
    else {
      // The return line's value, brought to the scale of the opitem field. With 4 decimals in
      // opitem and 2 in obitem it is multiplied by storedCount(1, 2); the other way round it is
      // divided. A field that obitem lacks, or holds with another type, is left out and the blank
      // takes its place.
      QString other;
      const db::FieldDef* b = fieldOf(obitem, f.name);
      if (b && b->type == f.type) {
        other = QStringLiteral("rb.") + q(f.name);
        if (b->decimals < f.decimals) other += QStringLiteral(" * %1").arg(storedCount(1, f.decimals - b->decimals));
        else if (b->decimals > f.decimals)
          other += QStringLiteral(" / %1").arg(storedCount(1, b->decimals - f.decimals));
        other += QStringLiteral(", ");
      }
      // At most one of ri and rb is joined to a group, so the order of the two does not mix lines.
      // A stored null also ends as the blank.
      cols << QStringLiteral("COALESCE(ri.%1, %2%3)").arg(q(f.name), other, blankOf(f));
    }
  }
  // If the first line has no bill, taxmark becomes 0 and salesno empty instead of null.
  cols << (lr.returns ? QStringLiteral("COALESCE(hi.\"taxmark\", hb.\"taxmark\", 0)")
                      : QStringLiteral("COALESCE(hi.\"taxmark\", 0)"));
  cols << (lr.returns ? QStringLiteral("COALESCE(hi.\"salesno\", hb.\"salesno\", '')")
                      : QStringLiteral("COALESCE(hi.\"salesno\", '')"));
  if (gr.kindColumn) cols << QStringLiteral("g.k");

  return cols;
}

}  // namespace

// Works from the inside out: u holds the lines, grouped per goods; p, if present, turns goods into
// categories; t is grouped into g0, which is ranked as g; only then are the first line and its
// bill joined. Joining after the grouping keeps the joined rows from multiplying the sums.
Sql groupedSql(Database& db, const GoodsLineSelection& s, const LineRules& lr, const GroupRules& gr) {
  const QStringList cols = groupedColumns(db, lr, gr);

  Sql sql;
  const QString value = gr.byQuantity ? QStringLiteral("g0.qty") : QStringLiteral("g0.amt");
  // Grouping compares bytes on SQLite, so codes that a column's own collation would treat as
  // equal, such as "a1" and "A1", stay separate groups.
  auto bytes = [&](const QString& e) { return db.isSqlite() ? e + QStringLiteral(" COLLATE BINARY") : e; };
  // ROW_NUMBER gives no shared ranks: values 500, 500 and 300 get 1, 2 and 3, and the key order
  // decides between the equal two.
  sql.add(QStringLiteral(
              "SELECT %1 FROM (SELECT g0.k, g0.f, g0.amt, g0.qty, ROW_NUMBER() OVER (ORDER BY %2 DESC, %3) AS rk "
              "FROM (SELECT t.k AS k, MIN(t.f) AS f, SUM(t.amt) AS amt, SUM(t.qty) AS qty FROM (")
              .arg(cols.join(QStringLiteral(", ")), value, db.big5Order(QStringLiteral("g0.k"))));
  // The category is looked up after the lines are grouped per goods, so once per goods and not
  // once per line. If a goods code is stored twice, the row with the lowest _rowid counts; goods
  // that are not on file or have no category share the empty key.
  if (lr.kindKey)
    sql.add(QStringLiteral("SELECT COALESCE((SELECT x.\"kindno\" FROM %1 x WHERE x.\"goodno\" = p.k ORDER BY "
                           "x.\"_rowid\"%2), '') AS k, p.f, p.amt, p.qty FROM (")
                .arg(db.qualified(QStringLiteral("ST"), QStringLiteral("goods")), db.limit(1)));
  // Packs kind and row into one number, so MIN finds the first line. Return row 7 becomes
  // 1000000000007 and loses to sales row 900, which stays 900. This holds as long as row ids stay
  // below kReturnBase.
  sql.add(QStringLiteral("SELECT u.k AS k, MIN(u.s * %1 + u.rid) AS f, SUM(u.amt) AS amt, SUM(u.qty) AS qty FROM (")
              .arg(kReturnBase));
  appendLines(sql, db, s, lr, false);
  // The sales half comes first in the text, so its values must be bound first too.
  if (lr.returns) {
    sql.add(QStringLiteral(" UNION ALL "));
    appendLines(sql, db, s, lr, true);
  }
  sql.add(QStringLiteral(") u GROUP BY ") + bytes(QStringLiteral("u.k")));
  if (lr.kindKey) sql.add(QStringLiteral(") p"));
  // Unpacks f again: below kReturnBase it is the _rowid of a sales line, from there on that of a
  // return line after the base is subtracted. A group made up of returns alone finds no ri and
  // takes its columns from rb.
  sql.add(QStringLiteral(") t GROUP BY %1) g0) g LEFT JOIN %2 ri ON g.f < %3 AND ri.\"_rowid\" = g.f "
                         "LEFT JOIN %4 hi ON hi.\"tradeno\" = ri.\"tradeno\"")
              .arg(bytes(QStringLiteral("t.k")), db.qualified(QStringLiteral("ST"), QStringLiteral("opitem")))
              .arg(kReturnBase)
              .arg(db.qualified(QStringLiteral("ST"), QStringLiteral("outp"))));
  if (lr.returns)
    sql.add(QStringLiteral(" LEFT JOIN %1 rb ON g.f >= %2 AND rb.\"_rowid\" = g.f - %2 LEFT JOIN %3 hb ON "
                           "hb.\"tradeno\" = rb.\"tradeno\"")
                .arg(db.qualified(QStringLiteral("ST"), QStringLiteral("obitem")))
                .arg(kReturnBase)
                .arg(db.qualified(QStringLiteral("ST"), QStringLiteral("outback"))));
  // The limit stands outside the ranking, so ranks are counted over all groups before any are
  // dropped. Its placeholder is the last in the text, as its value is in binds. Sorting by code
  // afterwards shows the same groups, only in another order.
  if (gr.ranks != 0) sql.add(QStringLiteral(" WHERE g.rk <= ?"), {gr.ranks});
  sql.add(QStringLiteral(" ORDER BY ") + (gr.byCode ? db.big5Order(QStringLiteral("g.k")) : QStringLiteral("g.rk")));
  return sql;
}

// On true the caller may read out.rows; on false either the table could not be created or the
// SELECT could not be filled in.
bool fillGrouped(ReportOutput& out, PreparedTable& t, Database& db, const GoodsLineSelection& s, const LineRules& lr,
                 const GroupRules& gr) {
  if (!createOutput(out, t, preparedFields(db, gr.kindColumn))) return false;
  const Sql sql = groupedSql(db, s, lr, gr);
  return fillOutput(out, t, sql.text, sql.binds);
}

// Reads the settings anew on each call. Returns count only when the setting is Subtracted, while
// every tax setting other than Untaxed turns withTax on. dataGroup stays off here; rankLineRules()
// sets it.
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
  lr.dataGroup = frame::globals().xdtgmark == 1;
  return lr;
}

// byCode has to be copied: it defaults to true in GroupRules but to false in the selection, so
// leaving it out would print by goods code.
GroupRules rankGroupRules(const GoodsRankSelection& s) {
  GroupRules gr;
  gr.rank = true;
  gr.byQuantity = s.byQuantity;
  gr.byCode = s.byCode;
  gr.ranks = s.ranks;
  return gr;
}

// Only reads the ranking and copies the result into a cursor of its own, so the caller may replace
// the ranking afterwards. On failure it returns null with the message in *error, which must not be
// null.
std::unique_ptr<db::Cursor> chartTable(const db::Cursor& ranking, int kind, QString* error) {
  const report::GengraphResult g = frame::gengraph(ranking, 1, QStringLiteral("銷貨額"), QStringLiteral("goodno"),
                                                   QStringLiteral("saleprice"), kind);
  if (!g.ok) {
    *error = g.message;
    return nullptr;
  }
  auto c = db::Cursor::inMemory({db::N(QStringLiteral("graphno"), 3, 0), db::C(QStringLiteral("graphname"), 20),
                                 db::M(QStringLiteral("olegraph"))});
  // append() comes before the values, which go into the row just added; first() at the end takes
  // the cursor back from the last row to the start.
  for (int row = 0; row < g.table->rowCount(); ++row) {
    c->append();
    for (int col = 0; col < 3; ++col) c->setValue(col, g.table->value(row, col));
  }
  c->setAlias(QStringLiteral("graphxy"));
  c->first();
  return c;
}

}  // namespace goodslines

void registerGoodsRankingReports() {
  registerReportScreen<GoodsRankScreen>(QLatin1String(GoodsRankScreen::kName));
  registerReportScreen<GoodsKindScreen>(QLatin1String(GoodsKindScreen::kName));
}

}  // namespace sp::reports
