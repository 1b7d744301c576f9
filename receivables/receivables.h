#pragma once
// The screens of receipts and receivables.

namespace sp::receivables {

// Registers every screen and window of the area with the screen and picker registries.
void registerReceivablesScreens();

}  // namespace sp::receivables
