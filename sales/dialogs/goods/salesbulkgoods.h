#pragma once
#include <QDate>
#include <QList>
#include "sales/dialogs/goods/opgoodadd.h"

#include "masters/goods/bulk/bulkgoods.h"
#include "masters/goods/bulk/ogoodadd.h"

namespace sp::sales {

class SalesBulkGoods {
 public:
  // Appends the candidates below the rows already there (unticked, quantity 0) and makes the
  // first row current. From the goods master as the master's selection loads them; from past
  // sales one row per goods code sold in the code and date range, with the goods' current data
  // and unit price 0 (a code no longer in goods gives a row of its code alone, unless a
  // criterion on the goods' fields is given). Rows added, or -1 when a read failed.
  static int load(db::Database& db, const SalesBulkCriteria& c, db::Cursor& work, QString* error = nullptr);
  // The grid: the master's columns with "本次出貨數" for the quantity.
  static QList<masters::ListColumn> columns();
};

}  // namespace sp::sales
