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

namespace sp::pos {

void installParts(OrderingScreen& screen) {
  installCustomer(screen);
  installEntryModes(screen);
  installAddRule(screen);
  installPads(screen);
  installDevices(screen);
  installCatalogue(screen);
  installLineKeys(screen);
  installDesks(screen);
  installCheckout(screen);
}

}  // namespace sp::pos
