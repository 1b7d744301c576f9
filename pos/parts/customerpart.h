#pragma once
// The customer part of the ordering screen: the customer panel ctmsfmt, the header boxes that
// follow the bill's customer (name, open receivable, points, prepaid balance and the billing
// month), the history key, and the dining-mode window behind the dining-mode keys.
#include <QString>

#include "pos/parts/tillpart.h"

namespace sp::pos {

class OrderingScreen;

// The customer part's interface (one of pos/parts/tillparts.h).
class CustomerPart : public TillPart {
 public:
  // The bill's customer changed: unpaid, points, prepaid, billing month.
  virtual void customerChanged(const QString& ctmno) = 0;
  // The customer panel ctmsfmt: the customer keys, the taste panel's shortcut.
  virtual void openPanel() = 0;
  // The dining-mode key: outpstype over the bill's sendtype, the answer into 用餐.
  virtual void dineMode() = 0;
};

void installCustomer(OrderingScreen& screen);

// What every change of the bill's customer shows: the name and points follow the code; a
// customer on file also sets 目前未收, 預收 and the bill's billing month.
void showCustomer(OrderingScreen& screen, const QString& ctmno);

// The history key: the customer's history window, or "S 目前尚無歷史資料".
void showHistory(OrderingScreen& screen);

// The history window lookoutph and the dining-mode window outpstype, by name.
void registerCustomerWindows();

}  // namespace sp::pos
