#include "sales/sales.h"

#include "sales/calcdialogs.h"
#include "sales/getgoods.h"
#include "sales/importpickers.h"
#include "sales/outputscreen.h"
#include "sales/poutput.h"
#include "sales/receiptprinterdialog.h"
#include "sales/settle.h"

namespace sp::sales {

void registerSalesScreens() {
  registerReceiptPrinters();
  registerCalcDialogs();
  registerImportPickers();
  registerOutputScreen();
  registerSettleDialogs();
  registerSalesPrints();
  registerGoodsDialogs();
}

}  // namespace sp::sales
