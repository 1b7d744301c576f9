#include "masters/masters.h"

#include "masters/goodsscreen.h"

namespace sp::masters {

void registerMastersScreens() {
  // Each screen of the area adds its registration here.
  registerGoodsScreen();
}

}  // namespace sp::masters
