#include "pos/parts.h"

#include "pos/orderingscreen.h"
#include "pos/padspart.h"

namespace sp::pos {

void installParts(OrderingScreen& screen) {
  (void)screen;
  installPads(screen);
}

}  // namespace sp::pos
