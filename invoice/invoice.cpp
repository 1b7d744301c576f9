/*
 * Chains the areas' own register functions into one call; an area added later needs its line here
 * as well.
 */
#include "invoice/invoice.h"

#include "invoice/invoiceadjust.h"
#include "invoice/precplistscreen.h"
#include "invoice/recpheadscreen.h"
#include "invoice/recpseqscreen.h"
#include "invoice/recpseqsetwindow.h"

namespace sp::invoice {

void registerInvoiceScreens() {
  registerCompanyArea();
  registerRecpseqScreens();
  registerRecpseqSet();
  registerRecpLists();
  registerRecpHead();
}

}  // namespace sp::invoice
