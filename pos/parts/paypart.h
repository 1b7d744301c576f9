#pragma once
// The payment panel on the ordering screen: installed hidden at the 發票號碼 box, opened by the
// checkout (the screen's payPanel service) and closed by its cancel key or a closed sale.
#include <functional>

#include "platform/db/decimal.h"

namespace sp::pos {

class OrderingScreen;
class PayPanel;

// The screen's panel; nullptr before installPayPanel.
PayPanel* payPanel(OrderingScreen& screen);

// Shows the panel over the hidden tiles: input line 30 blanks, tax kind, boxes refreshed.
void openPayPanel(OrderingScreen& screen);
// Hides it at its resting place; the tiles show again.
void closePayPanel(OrderingScreen& screen);

// Quick pay: the TOTAL as cash and the confirmation at once; a refused sale opens the panel
// (false). False without a panel.
bool quickPay(OrderingScreen& screen);

// The panel's 確認: the checkout's confirmation, true when the sale closed.
void setPayConfirm(OrderingScreen& screen, std::function<bool()> confirm);
// The panel's receipt key: the receipts of the bill on the screen.
void setPayReceipts(OrderingScreen& screen, std::function<void()> receipts);

// The checkout key's service line (svcgoodno at svcrate % of the amount) with the panel's
// 服務費用 box showing it; returns the charge, 0 when no line was added.
db::Decimal addServiceCharge(OrderingScreen& screen);

// The screen's PaymentPanel (parts().payment).
void installPayPanel(OrderingScreen& screen);

}  // namespace sp::pos
