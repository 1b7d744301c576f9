#include "sales/sales.h"

#include "sales/importpickers.h"

namespace sp::sales {

void registerSalesScreens() {
  registerImportPickers();
}

}  // namespace sp::sales
