#include "sales/sales.h"

namespace sp::sales {

void registerSalesScreens() {
}

}  // namespace sp::sales
