/*
 * Gathers the registration calls of the sales dialogs, prints and output screen in one function,
 * so that a caller needs a single entry point.
 */
#include "sales/sales.h"

#include "sales/dialogs/calculators/calcdialogs.h"
#include "sales/dialogs/document/importpickers.h"
#include "sales/dialogs/goods/getgoods.h"
#include "sales/documents/outputscreen.h"
#include "sales/documents/salessettle.h"
#include "sales/prints/poutput.h"
#include "sales/prints/receiptprinterdialog.h"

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
