#pragma once
// The hand-over from the ordering screen to checkout: the checkout keys give it the bill on
// the screen (the screen's header and lines), its tax kind and the key of the held order it
// was recalled from. A checkout that saved the bill starts the next one with screen.newBill().
#include <QString>

namespace sp::pos {

class OrderingScreen;

class Checkout {
 public:
  enum class Kind {
    Pay,        // 結帳: the payment panel
    ExactCash,  // 現金結帳: the TOTAL taken as cash
    QuickCash,  // 快速結帳: the quick-cash panel
  };
  virtual ~Checkout() = default;
  virtual void checkout(Kind kind, OrderingScreen& screen, const QString& taxKind, const QString& heldKey) = 0;
};

}  // namespace sp::pos
