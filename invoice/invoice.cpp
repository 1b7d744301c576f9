#include "invoice/invoice.h"

#include "invoice/precplistscreen.h"

namespace sp::invoice {

void registerInvoiceScreens() {
  // Each screen of the area adds its registration here.
  registerRecpLists();
}

}  // namespace sp::invoice
