/*
 * Prints the bill on the screen through a ReceiptPrints object that belongs to the screen and is
 * found again by its object name.
 */
#include "pos/parts/receiptspart.h"

#include <QTime>

#include "frame/messages/msgbox.h"
#include "frame/procedures/reportout.h"
#include "frame/settings/globals.h"
#include "pos/orderingscreen.h"
#include "pos/rules/receiptprints.h"
#include "pos/rules/receipts.h"

namespace sp::pos {

ReceiptOutput receiptOutput(const QString& pdfFolder) {
  return {frame::reportSearchPath(), frame::reportDateStyle(), frame::globals().xtoday, pdfFolder};
}

void showReceiptNotes(ReceiptPrints& prints) {
  // prints is both sender and context, so the connection ends with it.
  QObject::connect(&prints, &ReceiptPrints::note, &prints, [](const QString& m) { frame::msgbox(m); });
}

ReceiptPrints& receiptPrints(OrderingScreen& screen) {
  const QString name = QStringLiteral("receiptPrints");
  // Only direct children count, so a ReceiptPrints of the same name deeper in the screen's object
  // tree is not taken for this one.
  if (auto* p = screen.findChild<ReceiptPrints*>(name, Qt::FindDirectChildrenOnly)) return *p;
  // The output settings are read once, here; later calls return the same object without reading
  // them again.
  auto* p = new ReceiptPrints(reportReceiptSink(receiptOutput()), &screen);
  p->setObjectName(name);
  showReceiptNotes(*p);
  return *p;
}

void printScreenBill(OrderingScreen& screen) { receiptPrints(screen).printBill(screen.bill(), QTime::currentTime()); }

void installReceipts(OrderingScreen& screen) {
  screen.addKey(KeyArea::Function, QStringLiteral("Shape47"), QStringLiteral("收據"),
                [&screen] { printScreenBill(screen); });
}

}  // namespace sp::pos
