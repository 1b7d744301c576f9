#include "receivables/receivables.h"

#include "receivables/cashreceiptscreen.h"
#include "receivables/cashsearch.h"
#include "receivables/customerstatement.h"
#include "receivables/points.h"
#include "receivables/preoutscreen.h"

namespace sp::receivables {

void registerReceivablesScreens() {
  registerCashin();
  registerPreoutScreens();
  registerCashSearch();
  registerPointsScreens();
  registerStatementScreens();
}

}  // namespace sp::receivables
