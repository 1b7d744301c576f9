#include "sales/sales.h"

#include "sales/settle.h"

namespace sp::sales {

void registerSalesScreens() {
  registerSettleDialogs();
}

}  // namespace sp::sales
