#include "pos/parts.h"

#include "pos/customerpart.h"
#include "pos/modespart.h"
#include "pos/addpart.h"
#include "pos/orderingscreen.h"
#include "pos/padspart.h"

namespace sp::pos {

void installParts(OrderingScreen& screen) {
  (void)screen;
  installCustomer(screen);
  installEntryModes(screen);
  installAddRule(screen);
  installPads(screen);
}

}  // namespace sp::pos
