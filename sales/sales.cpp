#include "sales/sales.h"

#include "sales/outputscreen.h"
#include "sales/poutput.h"
#include "sales/settle.h"
#include "sales/importpickers.h"
#include "sales/calcdialogs.h"
#include "sales/getgoods.h"

namespace sp::sales {

void registerSalesScreens() {
  registerOutputScreen();
  registerSettleDialogs();
  registerImportPickers();
  registerCalcDialogs();
  registerSalesPrints();
  registerGoodsDialogs();
}

}  // namespace sp::sales
