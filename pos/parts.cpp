#include "pos/parts.h"

#include "pos/deskspart.h"
#include "pos/orderingscreen.h"

namespace sp::pos {

void installParts(OrderingScreen& screen) {
  installDesks(screen);
}

}  // namespace sp::pos
