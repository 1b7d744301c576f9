#pragma once
// The checkout part of the ordering screen: the checkout behind the 結帳, 現金結帳 and
// 快速結帳 keys (CheckoutFlow with the hooks this build provides) and the shift key.
#include <QString>
#include <functional>
#include <memory>

#include "pos/checkoutflow.h"

namespace sp::pos {

class OrderingScreen;

// The hooks the screen itself provides: the drawer senders on the box and parallel ports, the
// sound, the meal number, New and the sales slip. The others are left empty.
CheckoutFlow::Hooks screenCheckoutHooks(OrderingScreen& screen);

// Sets the screen's checkout when the hooks can save (the checkout keys stay disabled without a
// save). The flow is returned for the payment panel's 確認 (confirm()) either way.
std::shared_ptr<CheckoutFlow> installCheckout(OrderingScreen& screen, CheckoutFlow::Hooks hooks);
// With the screen's own hooks, and the shift key.
void installCheckout(OrderingScreen& screen);

// What the shift-change pad hands back.
struct ShiftChoice {
  QString userno, schno;
  bool cancelled = false;
};
inline constexpr char kShiftIncomplete[] = "S 請輸入正確的登入資訊及班別,否則無法使用結帳系統";
// The shift key: the pad opens until it gives both a cashier and a shift (login on) or is
// cancelled; unless cancelled the bill's cashier and shift take what it gave.
void runShiftKey(OrderingScreen& screen, const std::function<ShiftChoice()>& pad);

}  // namespace sp::pos
