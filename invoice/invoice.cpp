#include "invoice/invoice.h"

namespace sp::invoice {

void registerInvoiceScreens() {
  // Each screen of the area adds its registration here.
}

}  // namespace sp::invoice
