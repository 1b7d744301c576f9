#include "pos/parts.h"

#include "pos/linekeyspart.h"
#include "pos/orderingscreen.h"

namespace sp::pos {

void installParts(OrderingScreen& screen) {
  (void)screen;
  installLineKeys(screen);
}

}  // namespace sp::pos
