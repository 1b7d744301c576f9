#pragma once
// The totals rule every change of the bill's lines applies (OrderBill::billtotals).
#include <QString>

#include "pos/rules/bill.h"

namespace sp::db {
class Cursor;
}

namespace sp::pos {

// billtotals over plain values: the sum of the rounded line amounts; 5% tax on 三聯; any other
// kind gives 0 (an old tax is never kept: a bill that turned 二聯 owes no tax).
class BillTotals {
 public:
  static Decimal lineAmount(const Decimal& qty, const Decimal& price, int amountDecimals);
  static Decimal tax(const Decimal& amount, const QString& taxKind, int amountDecimals);
  // Every visible line of the cursor (its position is kept).
  static Totals compute(db::Cursor& lines, const QString& taxKind, const Decimals& d);
};

}  // namespace sp::pos
