#include "sales/sales.h"

#include "sales/poutput.h"

namespace sp::sales {

void registerSalesScreens() {
  registerSalesPrints();
}

}  // namespace sp::sales
