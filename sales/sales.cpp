#include "sales/sales.h"

#include "sales/calcdialogs.h"
#include "sales/getgoods.h"
#include "sales/importpickers.h"
#include "sales/receiptprinterdialog.h"

namespace sp::sales {

void registerSalesScreens() {
  registerReceiptPrinters();
  registerCalcDialogs();
  registerImportPickers();
  registerGoodsDialogs();
}

}  // namespace sp::sales
