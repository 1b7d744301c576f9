/*
 * Gives other code access to the payment panel without holding a pointer to it. payPanel looks the
 * panel up under the screen's panel parent, and the functions that act on the panel go through it
 * and skip that step when none is found. installPayPanel creates the panel and publishes it as
 * parts().payment.
 */
#include "pos/parts/paypart.h"

#include "frame/messages/msgbox.h"
#include "pos/orderingscreen.h"
#include "pos/rules/paymodes.h"
#include "pos/widgets/paypanel.h"

namespace sp::pos {

PayPanel* payPanel(OrderingScreen& screen) {
  // The search is by type and object name, so the panel must carry kName and sit below
  // panelParent().
  return screen.panelParent()->findChild<PayPanel*>(QString::fromLatin1(PayPanel::kName));
}

void openPayPanel(OrderingScreen& screen) {
  if (PayPanel* p = payPanel(screen)) p->open();
}

void closePayPanel(OrderingScreen& screen) {
  if (PayPanel* p = payPanel(screen)) p->close();
}

bool quickPay(OrderingScreen& screen) {
  PayPanel* p = payPanel(screen);
  return p && p->quickPay();
}

void setPayConfirm(OrderingScreen& screen, std::function<bool()> confirm) {
  if (PayPanel* p = payPanel(screen)) p->setConfirm(std::move(confirm));
}

void setPayReceipts(OrderingScreen& screen, std::function<void()> receipts) {
  if (PayPanel* p = payPanel(screen)) p->setReceipts(std::move(receipts));
}

db::Decimal addServiceCharge(OrderingScreen& screen) {
  QString message;
  // The rule works on the bill alone, so the charge is worked out and returned even without a
  // panel.
  const db::Decimal charge = PayModes::addServiceLine(screen.bill(), &message);
  if (!message.isEmpty()) frame::msgbox(message);
  // Set for a charge of 0 as well, which replaces an amount left from an earlier call.
  if (PayPanel* p = payPanel(screen)) p->setServiceCharge(charge);
  return charge;
}

namespace {

class ScreenPayment : public PaymentPanel {
 public:
  explicit ScreenPayment(OrderingScreen& screen) : screen_(screen) {}
  void open() override { openPayPanel(screen_); }
  void close() override { closePayPanel(screen_); }

 private:
  OrderingScreen& screen_;
};

}  // namespace

void installPayPanel(OrderingScreen& screen) {
  auto* panel = new PayPanel(screen);
  screen.addPanel(panel);
  screen.parts().payment = std::make_shared<ScreenPayment>(screen);
  // A new bill starts with an empty service-charge box.
  screen.addNewStep([panel] { panel->modes().setServiceCharge(db::Decimal(0)); });
}

}  // namespace sp::pos
