#pragma once
// opgoodadd, "貨品基本檔整批代入" of the sales document: the goods master's bulk selection
// (masters/goods/bulk/ogoodadd) with a second source, the goods the document's customer (cCtmtemp) bought
// between two dates, once per goods. Loads append to the caller's working table (cOldaliasy);
// the caller then prices the ticked rows as its lines.
#include <QDate>
#include <QList>

#include "masters/goods/bulk/bulkgoods.h"
#include "masters/goods/bulk/ogoodadd.h"

namespace sp::sales {

// The working table the caller makes: the bulk selection's fields and the line key pkno N(5).
QList<db::FieldDef> salesBulkWorkFields(const db::Database& db);

// The caller's side of the bulk add: makes the empty working table (a tempfile("F") name,
// salesBulkWorkFields) in the opener's workspace, names it in the opener's cOldaliasy, opens
// opgoodadd over it and leaves it selected. Answers its alias, empty when it could not be made.
// The opener then keeps the ticked rows, prices them as lines and erases the table.
QString openSalesBulkGoods(forms::FormSet* opener);

enum class BulkSource { Goods = 1, PastSales = 2 };  // "貨品基本檔", "銷貨資料檔"

struct SalesBulkCriteria {
  BulkSource source = BulkSource::Goods;
  QDate dateFrom, dateTo;  // past sales only, inclusive
  QString ctmno;           // past sales: the document's customer
  masters::BulkGoodsCriteria goods;
};

}  // namespace sp::sales
