#include "sales/sales.h"

#include "sales/outputscreen.h"
#include "sales/poutput.h"
#include "sales/settle.h"
#include "sales/importpickers.h"
#include "sales/calcdialogs.h"
#include "sales/getgoods.h"
#include "sales/receiptprinterdialog.h"

namespace sp::sales {

void registerSalesScreens() {
  registerOutputScreen();
  registerSettleDialogs();
  registerImportPickers();
  registerCalcDialogs();
  registerSalesPrints();
  registerReceiptPrinters();
  registerGoodsDialogs();
}

}  // namespace sp::sales
