#pragma once
// The line and function keys of the ordering screen: delete, gift, on the house, the discount,
// allowance and customer mode keys, flavour and taste-and-package, clearing the order, the
// drawer, and the keys that open the customer, dining-mode, meal-number, points and
// invoice-purchase windows.
namespace sp::pos {

class OrderingScreen;

void installLineKeys(OrderingScreen& screen);

}  // namespace sp::pos
