#include "receivables/receivables.h"

#include "receivables/cashinscreen.h"

namespace sp::receivables {

void registerReceivablesScreens() {
  registerCashin();
}

}  // namespace sp::receivables
