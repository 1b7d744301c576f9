#include "pos/parts.h"

#include "pos/orderingscreen.h"

namespace sp::pos {

void installParts(OrderingScreen& screen) {
  (void)screen;
}

}  // namespace sp::pos
