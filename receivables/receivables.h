#pragma once
// The screens of receipts and receivables, registered by name.

namespace sp::receivables {

void registerReceivablesScreens();

}  // namespace sp::receivables
