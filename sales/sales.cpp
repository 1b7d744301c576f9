#include "sales/sales.h"

#include "sales/outputscreen.h"
#include "sales/poutput.h"
#include "sales/settle.h"

namespace sp::sales {

void registerSalesScreens() {
  registerOutputScreen();
  registerSettleDialogs();
  registerSalesPrints();
}

}  // namespace sp::sales
