#include "pos/parts.h"

#include "pos/addpart.h"
#include "pos/cataloguepart.h"
#include "pos/customerpart.h"
#include "pos/devicespart.h"
#include "pos/modespart.h"
#include "pos/linekeyspart.h"
#include "pos/orderingscreen.h"
#include "pos/padspart.h"

namespace sp::pos {

void installParts(OrderingScreen& screen) {
  (void)screen;
  installCustomer(screen);
  installEntryModes(screen);
  installAddRule(screen);
  installPads(screen);
  installDevices(screen);
  installCatalogue(screen);
  installLineKeys(screen);
}

}  // namespace sp::pos
