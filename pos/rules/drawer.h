#pragma once
// Which checkout step opens the cash drawer and with which bytes. The drawer hangs on the box
// port (pboxport) with the serial invoice printer; every sender writes through that port's one
// queue, so the pulses keep their order with the drawer key and the invoice stream.
//
//   sender                              when                                  bytes
//   drawer key (pay and taste panels)   invprintmode "2"                      pulse A, key tail
//                                       any other invprintmode                pulse B, key tail
//   posting save, after the receipts    rcpprint "2"                          as the drawer key
//   confirmation, after the save        invprintmode "4"                      pulse A
//   confirmation, nothing to print      invprintmode "2"; invport "0" serial, pulse A (+ page eject
//                                       "1" the parallel port                 on the parallel port)
//   invoice-printer ticket              first bytes of every ticket           pulse A
//   quick cash, before the save         invprintmode "4"                      pulse B, key tail
#include <QByteArray>
#include <QList>
#include <QString>

#include "frame/settings/settingscatalog.h"

namespace sp::pos {

class TillPorts;

enum class DrawerSender { DrawerKey, AfterSave, Confirmation, NothingToPrint, Ticket, QuickCash };
enum class DrawerPort { None, Box, Parallel };

struct DrawerUse {
  DrawerPort port = DrawerPort::None;
  QList<QByteArray> outputs;  // written in one use of the port, in order
};

// The settings the senders read.
struct DrawerSettings {
  frame::setting::InvoicePrinting printing = frame::setting::InvoicePrinting::None;  // invprintmode
  frame::setting::ReceiptPrint receipts = frame::setting::ReceiptPrint::None;        // rcpprint
  frame::setting::InvoicePort port = frame::setting::InvoicePort::Other;             // invport
  // As they stand now.
  static DrawerSettings read();
};

// What one sender writes with the settings given (None and no bytes when it writes nothing).
DrawerUse drawerUse(DrawerSender sender, const DrawerSettings& settings);

// A checkout's drawer uses on the box port, in the order they are sent: the confirmation's are
// the posting save's (after the receipts) then the confirmation's own; the quick cash's come
// before its save.
QList<DrawerUse> checkoutDrawerUses(bool quickCash, const DrawerSettings& settings);

// Sends a box-port use of the sender on the till's box port (a parallel or empty use is
// left out: the invoice printer's stream owns the parallel port). After the commit an
// unopenable port gives a status note that does not wait.
void sendDrawer(TillPorts& ports, DrawerSender sender, const DrawerSettings& settings);

}  // namespace sp::pos
