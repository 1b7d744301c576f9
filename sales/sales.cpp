#include "sales/sales.h"

#include "sales/outputscreen.h"
#include "sales/settle.h"
#include "sales/importpickers.h"
#include "sales/calcdialogs.h"
#include "sales/poutput.h"

namespace sp::sales {

void registerSalesScreens() {
  registerOutputScreen();
  registerSettleDialogs();
  registerImportPickers();
  registerCalcDialogs();
  registerSalesPrints();
}

}  // namespace sp::sales
