#include "invoice/invoice.h"

#include "invoice/invoiceadjust.h"

namespace sp::invoice {

void registerInvoiceScreens() {
  // Each screen of the area adds its registration here.
  registerCompanyArea();
}

}  // namespace sp::invoice
