#include "pos/parts.h"

#include "pos/addpart.h"
#include "pos/orderingscreen.h"

namespace sp::pos {

void installParts(OrderingScreen& screen) {
  (void)screen;
  installAddRule(screen);
}

}  // namespace sp::pos
