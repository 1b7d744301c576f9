/*
 * Decides from the settings which bytes a checkout step sends to the cash drawer, and sends them.
 * drawerUse is the one decision table: checkoutDrawerUses asks it for the two steps of a checkout
 * and lists the answers, sendDrawer asks it for a single step and writes the answer to the box
 * port. A use with port None means that the step sends nothing.
 */
#include "pos/rules/drawer.h"

#include "platform/devices/devicebytes.h"
#include "pos/rules/tillports.h"

namespace sp::pos {

namespace {

namespace st = frame::setting;

DrawerUse box(QList<QByteArray> outputs) { return {DrawerPort::Box, std::move(outputs)}; }

// The drawer key's bytes: the invoice printer's mode takes the longer pulse.
QList<QByteArray> keyOutputs(const DrawerSettings& s) {
  return devices::drawerOutputs(s.printing == st::InvoicePrinting::InvoicePrinter);
}

}  // namespace

DrawerSettings DrawerSettings::read() { return {st::invoicePrinting(), st::receiptPrint(), st::invoicePort()}; }

DrawerUse drawerUse(DrawerSender sender, const DrawerSettings& s) {
  const QByteArray pulseA = devices::drawerPulse(true);
  switch (sender) {
    case DrawerSender::DrawerKey: return box(keyOutputs(s));
    case DrawerSender::AfterSave:
      return s.receipts == st::ReceiptPrint::PrintAndDrawer ? box(keyOutputs(s)) : DrawerUse{};
    case DrawerSender::Confirmation: return s.printing == st::InvoicePrinting::Drawer ? box({pulseA}) : DrawerUse{};
    case DrawerSender::NothingToPrint:
      if (s.printing != st::InvoicePrinting::InvoicePrinter) return {};
      if (s.port == st::InvoicePort::Com) return box({pulseA});
      // One use with two outputs: the pulse has to go ahead of the page eject.
      if (s.port == st::InvoicePort::Lpt) return {DrawerPort::Parallel, {pulseA, QByteArray("\x0c", 1)}};
      return {};
    case DrawerSender::Ticket: return box({pulseA});
    case DrawerSender::QuickCash:
      return s.printing == st::InvoicePrinting::Drawer ? box({devices::drawerPulse(false), devices::drawerTail()})
                                                       : DrawerUse{};
  }
  return {};
}

QList<DrawerUse> checkoutDrawerUses(bool quickCash, const DrawerSettings& settings) {
  QList<DrawerUse> out;
  // QuickCash and Confirmation both answer to the Drawer printing mode, so a checkout asks one of
  // them; asking both would pulse before and again after the save. With that mode and
  // PrintAndDrawer receipts, a normal checkout lists two uses: the drawer key's bytes, then pulse
  // A.
  const QList<DrawerSender> senders = quickCash
                                          ? QList<DrawerSender>{DrawerSender::QuickCash, DrawerSender::AfterSave}
                                          : QList<DrawerSender>{DrawerSender::AfterSave, DrawerSender::Confirmation};
  for (DrawerSender s : senders) {
    DrawerUse u = drawerUse(s, settings);
    if (u.port != DrawerPort::None) out << u;
  }
  return out;
}

void sendDrawer(TillPorts& ports, DrawerSender sender, const DrawerSettings& settings) {
  // The drawer key is left to the port's own openDrawer; its case in drawerUse is not reached from
  // here.
  if (sender == DrawerSender::DrawerKey) return ports.openDrawer();
  const DrawerUse use = drawerUse(sender, settings);
  if (use.port != DrawerPort::Box || use.outputs.isEmpty()) return;
  // The cashier's own key and the quick cash before its save say so plainly; after the commit
  // the next bill must not wait for an answer.
  const bool afterCommit = sender == DrawerSender::AfterSave || sender == DrawerSender::Confirmation ||
                           sender == DrawerSender::NothingToPrint;
  if (afterCommit) ports.noteToBoxPort(use.outputs);
  else ports.sendToBoxPort(use.outputs);
}

}  // namespace sp::pos
