#include "receivables/receivables.h"

#include "receivables/cashinscreen.h"
#include "receivables/cashsearch.h"
#include "receivables/preoutscreen.h"

namespace sp::receivables {

void registerReceivablesScreens() {
  registerCashin();
  registerPreoutScreens();
  registerCashSearch();
}

}  // namespace sp::receivables
