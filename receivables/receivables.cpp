#include "receivables/receivables.h"

#include "receivables/preoutscreen.h"

namespace sp::receivables {

void registerReceivablesScreens() {
  registerPreoutScreens();
}

}  // namespace sp::receivables
