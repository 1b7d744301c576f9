#pragma once
#include "masters/goods/bulk/bulkgoods.h"

namespace sp::masters {

class BulkGoodsSelection {
 public:
  // Load: appends below the rows already listed every goods that meets the criteria, in code
  // order, unticked, tradeqty 0, saleprice2 and saleprice the list price; stopped goods
  // included. The first row becomes current. Returns the rows added, or -1 when the engine failed.
  static int load(db::Database& db, const BulkGoodsCriteria& criteria, db::Cursor& work, QString* error = nullptr);
  // Close of the dialog: every row goes, so the opener finds none.
  static void clear(db::Cursor& work);

  // The opener after the dialog: false (and the message to show) when the list is empty;
  // otherwise the rows not ticked are removed and true.
  static bool keepTicked(db::Cursor& work, QString* message = nullptr);
  // addlines (fourth string, 66, two digits): the blank lines appended after the goods;
  // "00", blank or no number means 20.
  static int addLines();
  static int addLines(const QString& setting);
};

}  // namespace sp::masters
