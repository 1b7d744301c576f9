#include "invoice/invoice.h"

#include "invoice/precplistscreen.h"
#include "invoice/recpheadscreen.h"

namespace sp::invoice {

void registerInvoiceScreens() {
  // Each screen of the area adds its registration here.
  registerRecpLists();
  registerRecpHead();
}

}  // namespace sp::invoice
