/*
 * Lists the sales lines of a period with the category, name, brand and model of their goods. run
 * trims the typed texts into report variables, pairs every output field with a select column,
 * creates the output table and fills it from one query. The steps depend on each other: a failed
 * create or fill returns at once, and the ctm relation is added last, on a filled table.
 */
#include "reports/listings/goodsdetailreport.h"
#include "reports/listings/salesquery.h"

#include <QContextMenuEvent>
#include <QMenu>

#include "forms/framework/controls/keyfield.h"
#include "frame/menus/screens.h"
#include "platform/report/value.h"
#include "platform/text/big5.h"
#include "reports/framework/preparedtable.h"
#include "reports/framework/selection.h"

namespace sp::reports {

using namespace sp::forms;
using db::Database;

using namespace salesquery;

// ---- GoodsDetailReport

ReportOutput GoodsDetailReport::run(frame::Workspace& ws, const GoodsDetailSelection& s) {
  ReportOutput out;
  out.layout = QLatin1String(kLayout);
  // Brand and model compare whole, at the width of their columns, trailing blanks ignored.
  const QString kind = text::rtrim(text::big5Left(s.kind, 25));
  const QString brand = text::big5Left(s.brand, 40), model = text::big5Left(s.model, 40);
  out.variables.set(QStringLiteral("dBdate"), s.from);
  out.variables.set(QStringLiteral("dEdate"), s.to);
  out.variables.set(QStringLiteral("cKindno"), kind);
  // The variables carry brand and model padded to 40, while the filters further down compare them
  // without trailing blanks.
  out.variables.set(QStringLiteral("cModel"), text::big5Pad(brand, 40));
  out.variables.set(QStringLiteral("cSize"), text::big5Pad(model, 40));
  Database& db = ws.db();
  QList<db::FieldDef> fields;
  QStringList cols;
  // fields and cols grow in step, one select column per output field, so adding or moving a column
  // means changing both.
  for (const char* f : {"dtgno", "tradeno", "ctmno", "goodno", "tradeqty", "curtype", "saleprice"}) {
    fields << *fieldOf(db, "opitem", f);
    cols << QStringLiteral("l.") + q(f);
  }
  for (const char* f : {"kindno", "goodname", "model", "size1", "unit"}) {
    fields << *fieldOf(db, "goods", f);
    cols << QStringLiteral("COALESCE(g.%1, '')").arg(q(f));
  }
  fields << *fieldOf(db, "opitem", "tradedate");
  cols << QStringLiteral("l.") + q("tradedate");
  PreparedTable t(db);
  if (!createOutput(out, t, fields)) return out;
  Selection w(db);
  w.dateRange(QStringLiteral("l.") + q("tradedate"), s.from, s.to, s.period);
  // A goods code not on file has no category, brand or model: any of them leaves it out.
  if (!kind.trimmed().isEmpty()) w.equals(QStringLiteral("g.") + q("kindno"), kind);
  // The brand is matched against goods.model and the model against goods.size1, so the selection's
  // model does not go with the column of that name.
  if (!brand.trimmed().isEmpty()) w.equals(QStringLiteral("g.") + q("model"), text::rtrim(brand));
  if (!model.trimmed().isEmpty()) w.equals(QStringLiteral("g.") + q("size1"), text::rtrim(model));
  // The left join keeps a line whose goods are not on file, and COALESCE sorts it under an empty
  // category. The _rowid settles the order of lines equal in category, goods and date.
  const QString sql =
      QStringLiteral("SELECT %1 FROM %2 l LEFT JOIN %3 g ON g.%4 = l.%4%5 ORDER BY %6, %7, l.%8, l.\"_rowid\"")
          .arg(cols.join(QStringLiteral(", ")), db.qualified(QStringLiteral("ST"), QStringLiteral("opitem")),
               db.qualified(QStringLiteral("ST"), QStringLiteral("goods")), q("goodno"), w.where(),
               db.big5Order(QStringLiteral("COALESCE(g.%1, '')").arg(q("kindno"))),
               db.big5Order(QStringLiteral("l.") + q("goodno")), q("tradedate"));
  if (!fillOutput(out, t, sql, w.binds())) return out;
  // If the relation fails, the rows already filled are dropped, so the caller does not get lines
  // lacking their ctm link.
  if (!out.relate(t, QStringLiteral("ctm"), QStringLiteral("ctm"), QStringLiteral("ctmno"), out.layout))
    out.rows.reset();
  return out;
}

}  // namespace sp::reports
