/*
 * Gathers the registration calls of the cash receipt, advance receipt, points and statement
 * screens, so one call makes the whole area available.
 */
#include "receivables/receivables.h"

#include "receivables/advances/preoutscreen.h"
#include "receivables/cashreceipts/cashreceiptscreen.h"
#include "receivables/cashreceipts/cashsearch.h"
#include "receivables/points/points.h"
#include "receivables/statements/customerstatement.h"

namespace sp::receivables {

void registerReceivablesScreens() {
  registerCashin();
  registerPreoutScreens();
  registerCashSearch();
  registerPointsScreens();
  registerStatementScreens();
}

}  // namespace sp::receivables
