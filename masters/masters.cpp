#include "masters/masters.h"

#include "masters/adjustwindow.h"
#include "masters/endsalesscreen.h"
#include "masters/pgoodsscreen.h"

namespace sp::masters {

void registerMastersScreens() {
  // Each screen of the area adds its registration here.
  registerEndSales();
  registerPGoods();
  registerAdjustWindows();
}

}  // namespace sp::masters
