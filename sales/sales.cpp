#include "sales/sales.h"

#include "sales/getgoods.h"

namespace sp::sales {

void registerSalesScreens() {
  registerGoodsDialogs();
}

}  // namespace sp::sales
