#pragma once
// The checkout part of the ordering screen: the checkout behind the 結帳, 現金結帳 and
// 快速結帳 keys (CheckoutFlow with the hooks this build provides) and the shift key.
#include <QString>
#include <functional>
#include <memory>

#include "pos/parts/checkoutflow.h"

namespace sp::pos {

class OrderingScreen;

// The checkout's hooks on this screen: the invoice and ticket checks and prints, the save, the
// receipts, the drawer senders and the payment panel (sound, meal number, New and the sales slip
// are the flow's defaults).
CheckoutFlow::Hooks screenCheckoutHooks(OrderingScreen& screen);

// Sets the screen's checkout when the hooks can save (the checkout keys stay disabled without a
// save). The flow is returned for the payment panel's 確認 (confirm()) either way.
std::shared_ptr<CheckoutFlow> installCheckout(OrderingScreen& screen, CheckoutFlow::Hooks hooks);
// With the screen's hooks; the payment panel's 確認 confirms through it and its receipt key prints
// the bill on the screen.
void installCheckout(OrderingScreen& screen);

}  // namespace sp::pos
