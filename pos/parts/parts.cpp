/*
 * Builds the ordering screen's set of parts by running one installer after another on the same
 * screen.
 */
#include "pos/parts/parts.h"

#include "pos/orderingscreen.h"
#include "pos/parts/addpart.h"
#include "pos/parts/cataloguepart.h"
#include "pos/parts/checkoutpart.h"
#include "pos/parts/customerpart.h"
#include "pos/parts/deskspart.h"
#include "pos/parts/devicespart.h"
#include "pos/parts/linekeyspart.h"
#include "pos/parts/modespart.h"
#include "pos/parts/padspart.h"
#include "pos/parts/paypart.h"
#include "pos/parts/receiptspart.h"
#include "pos/parts/shiftpart.h"

namespace sp::pos {

// An installer must not use, while it runs, a part installed further down; key handlers and hooks
// may, because they look parts up when they are called.
void installParts(OrderingScreen& screen) {
  installCustomer(screen);
  installEntryModes(screen);
  installAddRule(screen);
  installPads(screen);
  installDevices(screen);
  installCatalogue(screen);
  installLineKeys(screen);
  installDesks(screen);
  installReceipts(screen);
  installShift(screen);
  installPayPanel(screen);
  installCheckout(screen);
}

}  // namespace sp::pos
