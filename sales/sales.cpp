#include "sales/sales.h"

#include "sales/receiptprinterdialog.h"

namespace sp::sales {

void registerSalesScreens() {
  registerReceiptPrinters();
}

}  // namespace sp::sales
