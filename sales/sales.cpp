#include "sales/sales.h"

#include "sales/calcdialogs.h"
#include "sales/importpickers.h"
#include "sales/receiptprinterdialog.h"
#include "sales/settle.h"

namespace sp::sales {

void registerSalesScreens() {
  registerReceiptPrinters();
  registerCalcDialogs();
  registerImportPickers();
  registerSettleDialogs();
}

}  // namespace sp::sales
