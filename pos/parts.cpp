/*
 * Puts the ordering screen together by running the parts' install functions one after another.
 */
#include "pos/parts.h"

#include "pos/addpart.h"
#include "pos/cataloguepart.h"
#include "pos/checkoutpart.h"
#include "pos/customerpart.h"
#include "pos/deskspart.h"
#include "pos/devicespart.h"
#include "pos/linekeyspart.h"
#include "pos/modespart.h"
#include "pos/orderingscreen.h"
#include "pos/padspart.h"
#include "pos/paypart.h"
#include "pos/receipts.h"
#include "pos/shiftpart.h"

namespace sp::pos {

// The order counts: steps the parts add to New run in install order, and installCatalogue creates
// the checkout keys before installCheckout runs.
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
