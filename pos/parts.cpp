#include "pos/parts.h"

#include "pos/customerpart.h"
#include "pos/orderingscreen.h"

namespace sp::pos {

void installParts(OrderingScreen& screen) {
  (void)screen;
  installCustomer(screen);
}

}  // namespace sp::pos
