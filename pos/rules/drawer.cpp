#include "pos/rules/drawer.h"

#include "frame/settingscatalog.h"
#include "platform/devices/devicebytes.h"
#include "pos/orderingscreen.h"
#include "pos/parts/devicespart.h"

namespace sp::pos {

namespace {

namespace st = frame::setting;

bool is(const QString& v, char c) { return v.trimmed() == QLatin1Char(c); }

DrawerUse box(QList<QByteArray> outputs) { return {DrawerPort::Box, std::move(outputs)}; }

}  // namespace

DrawerUse drawerUse(DrawerSender sender, const QString& invprintmode, const QString& rcpprint, const QString& invport) {
  const QByteArray pulseA = devices::drawerPulse(true);
  switch (sender) {
    case DrawerSender::DrawerKey: return box(devices::drawerOutputs(invprintmode));
    case DrawerSender::AfterSave: return is(rcpprint, '2') ? box(devices::drawerOutputs(invprintmode)) : DrawerUse{};
    case DrawerSender::Confirmation: return is(invprintmode, '4') ? box({pulseA}) : DrawerUse{};
    case DrawerSender::NothingToPrint:
      if (!is(invprintmode, '2')) return {};
      if (is(invport, '0')) return box({pulseA});
      if (is(invport, '1')) return {DrawerPort::Parallel, {pulseA, QByteArray("\x0c", 1)}};
      return {};
    case DrawerSender::Ticket: return box({pulseA});
    case DrawerSender::QuickCash:
      return is(invprintmode, '4') ? box({devices::drawerPulse(false), devices::drawerTail()}) : DrawerUse{};
  }
  return {};
}

DrawerUse drawerUse(DrawerSender sender) {
  return drawerUse(sender, st::stored(st::invprintmode), st::stored(st::rcpprint), st::stored(st::invport));
}

QList<DrawerUse> checkoutDrawerUses(bool quickCash, const QString& invprintmode, const QString& rcpprint) {
  QList<DrawerUse> out;
  const QList<DrawerSender> senders = quickCash
                                          ? QList<DrawerSender>{DrawerSender::QuickCash, DrawerSender::AfterSave}
                                          : QList<DrawerSender>{DrawerSender::AfterSave, DrawerSender::Confirmation};
  for (DrawerSender s : senders) {
    DrawerUse u = drawerUse(s, invprintmode, rcpprint);
    if (u.port != DrawerPort::None) out << u;
  }
  return out;
}

void sendDrawer(OrderingScreen& screen, DrawerSender sender) {
  if (sender == DrawerSender::DrawerKey && screen.services().openDrawer) return screen.services().openDrawer();
  const DrawerUse use = drawerUse(sender);
  if (use.port != DrawerPort::Box || use.outputs.isEmpty()) return;
  // The cashier's own key and the quick cash before its save say so plainly; after the commit
  // the next bill must not wait for an answer.
  const bool afterCommit = sender == DrawerSender::AfterSave || sender == DrawerSender::Confirmation ||
                           sender == DrawerSender::NothingToPrint;
  if (afterCommit) noteToBoxPort(screen, use.outputs);
  else sendToBoxPort(screen, use.outputs);
}

}  // namespace sp::pos
