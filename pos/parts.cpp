#include "pos/parts.h"

#include "pos/cataloguepart.h"
#include "pos/devicespart.h"
#include "pos/orderingscreen.h"

namespace sp::pos {

void installParts(OrderingScreen& screen) {
  (void)screen;
  installDevices(screen);
  installCatalogue(screen);
}

}  // namespace sp::pos
