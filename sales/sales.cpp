#include "sales/sales.h"

#include "sales/outputscreen.h"
#include "sales/settle.h"

namespace sp::sales {

void registerSalesScreens() {
  registerOutputScreen();
  registerSettleDialogs();
}

}  // namespace sp::sales
