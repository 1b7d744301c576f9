#pragma once
// The screens, pickers and windows of the uniform invoices, registered by name so that menus
// and the checkout open them.

namespace sp::invoice {

// Registers every screen and picker of this area; the program calls it once at start.
void registerInvoiceScreens();

}  // namespace sp::invoice
