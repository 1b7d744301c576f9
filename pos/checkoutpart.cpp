/*
 * Ties the checkout to the ordering screen: it turns drawer pulse codes into bytes for the box or
 * parallel port, attaches a CheckoutFlow to the screen, and repeats the shift pad until its answer
 * will do. The drawer hook keeps the screen's address, so the screen must outlive the flow that
 * holds it.
 */
#include "pos/checkoutpart.h"

#include <QFile>
#include <QPushButton>

#include "frame/msgbox.h"
#include "frame/settingscatalog.h"
#include "platform/devices/devicebytes.h"
#include "pos/devicespart.h"
#include "pos/orderingscreen.h"

namespace sp::pos {

namespace {

namespace st = frame::setting;

// Pulse A and a page eject straight to the parallel port the screen names.
void parallelPulse(OrderingScreen& screen) {
  const QString path = screen.prop(QStringLiteral("pportname")).toString().trimmed();
  QFile port(path);
  QByteArray bytes = devices::drawerPulse(true);
  bytes.append('\x0C');
  // The tests stop at the first failure, so an empty path is not opened. A short write is reported
  // like a failed open.
  if (path.isEmpty() || !port.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || port.write(bytes) != bytes.size())
    frame::msgbox(QStringLiteral("S 錢櫃無法開啟,請檢查連接埠:") + path);
}

}  // namespace

CheckoutFlow::Hooks screenCheckoutHooks(OrderingScreen& screen) {
  CheckoutFlow::Hooks h;
  OrderingScreen* s = &screen;
  h.drawer = [s](char pulse) {
    switch (pulse) {
      case kPulseA:
        sendToBoxPort(*s, {devices::drawerPulse(true)});
        break;
      case kPulseBTail:
        sendToBoxPort(*s, {devices::drawerPulse(false), devices::drawerTail()});
        break;
      case kDrawerKey:
        // This one goes through a service of the screen and does nothing when none is set.
        if (s->services().openDrawer) s->services().openDrawer();
        break;
      case kPulseAParallel:
        parallelPulse(*s);
        break;
      default:
        break;
    }
  };
  return h;
}

std::shared_ptr<CheckoutFlow> installCheckout(OrderingScreen& screen, CheckoutFlow::Hooks hooks) {
  auto flow = std::make_shared<CheckoutFlow>(screen, std::move(hooks));
  // Without a save nothing can be checked out: the keys stay disabled.
  screen.setCheckout(flow->ready() ? flow : nullptr);
  return flow;
}

void installCheckout(OrderingScreen& screen) {
  installCheckout(screen, screenCheckoutHooks(screen));
  // The shift-change pad belongs to the shift login; the key waits for it.
  screen.addDisabledKey(KeyArea::Function, QStringLiteral("shiftbtn"), QStringLiteral("換班"));
}

void runShiftKey(OrderingScreen& screen, const std::function<ShiftChoice()>& pad) {
  if (!pad) return;
  ShiftChoice c;
  for (;;) {
    c = pad();
    // A cancel leaves before the fields are looked at. With login off the first answer stands,
    // even with blanks; with login on, a missing cashier or shift brings the message and the pad
    // again.
    if (!st::is(st::loginmode, '1') || c.cancelled) break;
    if (!c.userno.trimmed().isEmpty() && !c.schno.trimmed().isEmpty()) break;
    frame::msgbox(QString::fromUtf8(kShiftIncomplete));
  }
  if (c.cancelled) return;
  screen.bill().setField(QStringLiteral("salesno"), c.userno);
  screen.bill().setField(QStringLiteral("schno"), c.schno);
}

}  // namespace sp::pos
