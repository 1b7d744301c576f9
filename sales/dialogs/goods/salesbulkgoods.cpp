/*
 * Loads candidate goods into the working table, either straight from the goods master or by way of
 * the customer's past sales lines. For past sales it first reads the distinct codes sold, then
 * runs the master's selection once for each code, so the criteria on the goods' own fields still
 * apply. A code without a match is either skipped or added as a bare row.
 */
#include "sales/dialogs/goods/salesbulkgoods.h"
#include "sales/dialogs/goods/opgoodadd.h"

#include <QBoxLayout>
#include <QTableView>

#include "forms/framework/screens/binding.h"
#include "forms/framework/screens/formlayout.h"
#include "frame/data/tableaccess.h"
#include "frame/messages/msgbox.h"
#include "masters/goods/customfields.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/db/values.h"
#include "platform/text/big5.h"
#include "sales/dialogs/goods/getgoods.h"

namespace sp::sales {

using db::Database;

namespace {

bool filled(const QString& s) { return !s.trimmed().isEmpty(); }

// True when a criterion can be met only by a goods record. A custom field counts only while it is
// shown, so text left in a hidden one has no effect here.
bool goodsFieldCriteria(const masters::BulkGoodsCriteria& c) {
  if (filled(c.name) || filled(c.spec) || filled(c.supno) || filled(c.sgoodno) || filled(c.gbarcode)) return true;
  for (int k = 1; k <= masters::kPickCustomFields; ++k)
    if (filled(c.custom[k - 1]) && masters::customFieldShown(k)) return true;
  return false;
}

// Converts a criterion to the form its column stores, so that it compares like with like; a field
// the table lacks passes its value unchanged.
QVariant storedAs(const db::TableDef& t, const QString& field, const QVariant& v) {
  const db::FieldDef* f = t.field(field);
  return f ? db::toStorage(*f, db::normalize(*f, v)) : v;
}

}  // namespace

QList<masters::ListColumn> SalesBulkGoods::columns() {
  QList<masters::ListColumn> cols = masters::bulkListColumns();
  for (masters::ListColumn& c : cols)
    if (c.field == QLatin1String("tradeqty")) c.caption = QStringLiteral("本次出貨數");
  return cols;
}

int SalesBulkGoods::load(Database& db, const SalesBulkCriteria& c, db::Cursor& work, QString* error) {
  if (c.source == BulkSource::Goods) return masters::BulkGoodsSelection::load(db, c.goods, work, error);

  const db::TableDef* lines = db.tableDef(QStringLiteral("opitem"));
  if (!lines) {
    if (error) *error = QStringLiteral("no table opitem");
    return -1;
  }
  // The goods codes sold to the customer in the ranges, once each, in code order.
  const QString code = QStringLiteral("\"goodno\"");
  // fromKey() is used twice with its arguments swapped, which makes the lower and then the upper
  // bound of the code range. Blank codes are left out, and GROUP BY gives each code once however
  // many lines sold it.
  const QString sql =
      QStringLiteral(
          "SELECT %1 FROM %2 WHERE COALESCE(\"ctmno\", '') = ? AND %3 AND %4 AND \"tradedate\" >= ? AND "
          "\"tradedate\" <= ? AND COALESCE(%1, '') <> '' GROUP BY %1 ORDER BY %5")
          .arg(code, db.qualified(*lines), db.fromKey(code, QStringLiteral("?")), db.fromKey(QStringLiteral("?"), code),
               db.big5Order(code));
  QList<QVariantList> sold;
  // The values stand in the order of the question marks: customer, first code, last code, first
  // date, last date.
  if (!db.select(sql,
                 {storedAs(*lines, QStringLiteral("ctmno"), c.ctmno),
                  storedAs(*lines, QStringLiteral("goodno"), c.goods.fromCode),
                  storedAs(*lines, QStringLiteral("goodno"), c.goods.toCode),
                  storedAs(*lines, QStringLiteral("tradedate"), c.dateFrom),
                  storedAs(*lines, QStringLiteral("tradedate"), c.dateTo)},
                 &sold)) {
    if (error) *error = db.lastError();
    return -1;
  }
  const bool onGoodsFields = goodsFieldCriteria(c.goods);
  int added = 0;
  for (const QVariantList& s : sold) {
    const QString goodno = text::rtrim(db::toText(s.value(0)));
    // Each goods through the master's own selection, limited to its code.
    masters::BulkGoodsCriteria one = c.goods;
    // With both ends of the range set to the same code, the other criteria are kept and only this
    // goods can match.
    one.fromCode = one.toCode = goodno;
    const int n = masters::BulkGoodsSelection::load(db, one, work, error);
    if (n < 0) return -1;
    if (n > 0) {
      // The loaded row lies at the end of the table, so it is made current before its price is set
      // to 0.
      work.last();
      work.setValue(QStringLiteral("saleprice"), 0);
      added += n;
      continue;
    }
    // A code that found no match cannot be added bare when a goods field was asked for, since a
    // bare row has no such field to meet it.
    if (onGoodsFields) continue;
    QString err;
    // Tells apart the two remaining reasons for no match: the goods exists but was excluded, or
    // the code is no longer in goods.
    auto g = db::Cursor::openByKey(db, QStringLiteral("goods"), QStringLiteral("goodno"), goodno, &err);
    if (!g) {
      if (error) *error = err;
      return -1;
    }
    if (!g->isEmpty()) continue;  // in goods, but outside the category range
    work.last();
    work.append();
    work.setValue(QStringLiteral("goodno"), QVariant(goodno));
    work.setValue(QStringLiteral("chktype"), 0);
    work.setValue(QStringLiteral("tradeqty"), 0);
    ++added;
  }
  work.first();
  return added;
}

}  // namespace sp::sales
