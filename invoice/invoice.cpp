#include "invoice/invoice.h"

#include "invoice/recpseqscreen.h"
#include "invoice/recpseqset.h"

namespace sp::invoice {

void registerInvoiceScreens() {
  // Each screen of the area adds its registration here.
  registerRecpseqScreens(), registerRecpseqSet();
}

}  // namespace sp::invoice
