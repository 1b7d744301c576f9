/*
 * Prepares what the bulk goods selection works on and carries its result into a screen's lines.
 * The work table's fields are built round those of goods, and the starting bounds are read from
 * the ends of the goods and kind codes in Big5 order. The list's columns are first described as
 * caption, field and figure, then turned into grid columns. Once codes have been picked,
 * appendGoodsLines() writes them behind the lines already there.
 */
#include "masters/goods/bulk/bulkgoods.h"

#include "frame/settings/settings.h"
#include "frame/settings/settingscatalog.h"
#include "masters/goods/customfields.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/db/values.h"
#include "platform/text/big5.h"

namespace sp::masters {

using db::Database;

QList<db::FieldDef> bulkWorkFields(const Database& db) {
  QList<db::FieldDef> f{db::N(QStringLiteral("chktype"), 1, 0)};
  // Without a definition of goods the result is just the four added fields.
  if (const db::TableDef* goods = db.tableDef(QStringLiteral("goods"))) f += goods->fields;
  f << db::N(QStringLiteral("tradeqty"), 13, 3) << db::N(QStringLiteral("saleprice2"), 14, 4)
    << db::N(QStringLiteral("saleprice"), 14, 4);
  return f;
}

BulkGoodsDefaults bulkGoodsDefaults(Database& db, QString* error) {
  BulkGoodsDefaults d;
  // Reads one end of a code column: one row in Big5 order, ascending for the lowest code, DESC for
  // the highest. An empty table gives a blank text; error is written only when no value came back
  // and the engine reports an error.
  auto edge = [&](const QString& table, const QString& field, bool last) {
    const QString col = Database::quote(field);
    const QVariant v = db.scalar(QStringLiteral("SELECT %1 FROM %2 ORDER BY %3%4%5")
                                     .arg(col, db.qualified(QStringLiteral("ST"), table), db.big5Order(col),
                                          last ? QStringLiteral(" DESC") : QString(), db.limit(1)));
    if (!v.isValid() && !db.lastError().isEmpty() && error) *error = db.lastError();
    return text::rtrim(v.toString());
  };
  d.fromCode = edge(QStringLiteral("goods"), QStringLiteral("goodno"), false);
  d.toCode = edge(QStringLiteral("goods"), QStringLiteral("goodno"), true);
  d.kindTo = edge(QStringLiteral("kind"), QStringLiteral("kindno"), true);
  return d;
}

QList<ListColumn> bulkListColumns() {
  QList<ListColumn> cols = {
      {QStringLiteral("選擇"), QStringLiteral("chktype")},
      {QStringLiteral("貨品代號"), QStringLiteral("goodno")},
      {QStringLiteral("貨品名稱"), QStringLiteral("goodname")},
      {QStringLiteral("目前庫存"), QStringLiteral("quantity"), frame::Figure::Quantity},
      {QStringLiteral("本次數量"), QStringLiteral("tradeqty"), frame::Figure::Quantity},
      {QStringLiteral("單位"), QStringLiteral("unit")},
      {QStringLiteral("標準售價"), QStringLiteral("listprice"), frame::Figure::Price},
  };
  for (const PickColumn& p : getcolumn(static_cast<int>(cols.size()))) cols.append({p.caption, p.name});
  return cols;
}

QList<forms::GridColumn> listGridColumns(const QList<ListColumn>& columns) {
  QList<forms::GridColumn> out;
  for (const ListColumn& c : columns) {
    out << forms::GridColumn(c.caption, c.field);
    if (c.figure) out.last().as(*c.figure);
  }
  return out;
}

void appendGoodsLines(db::Database& db, db::Cursor& lines, const QStringList& goodsCodes,
                      const QList<QPair<QString, QString>>& fields, int blanks) {
  QString err;
  for (const QString& code : goodsCodes) {
    auto g = db::Cursor::openByKey(db, QStringLiteral("goods"), QStringLiteral("goodno"), code, &err);
    lines.last();
    lines.append();
    lines.setValue(QStringLiteral("goodno"), QVariant(db::keyText(code, 20)));
    // The code is already on the line, so a code without a goods row still leaves a line holding
    // just that code.
    if (g && g->first())
      for (const auto& [line, goods] : fields) lines.setValue(line, g->value(goods));
  }
  for (int i = 0; i < blanks; ++i) {
    lines.last();
    lines.append();
  }
  lines.first();
}

}  // namespace sp::masters
