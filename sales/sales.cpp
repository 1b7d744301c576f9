#include "sales/sales.h"

#include "sales/calcdialogs.h"

namespace sp::sales {

void registerSalesScreens() {
  registerCalcDialogs();
}

}  // namespace sp::sales
