#include "sales/sales.h"

#include "sales/outputscreen.h"

namespace sp::sales {

void registerSalesScreens() {
  registerOutputScreen();
}

}  // namespace sp::sales
