/*
 * Supplies registerCashin, which takes no arguments and does nothing when called.
 */
#include "receivables/cashinscreen.h"

namespace sp::receivables {

void registerCashin() {}

}  // namespace sp::receivables
