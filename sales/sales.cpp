#include "sales/sales.h"

#include "sales/outputscreen.h"
#include "sales/settle.h"
#include "sales/importpickers.h"

namespace sp::sales {

void registerSalesScreens() {
  registerOutputScreen();
  registerSettleDialogs();
  registerImportPickers();
}

}  // namespace sp::sales
