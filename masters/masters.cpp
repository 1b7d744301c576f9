#include "masters/masters.h"

namespace sp::masters {

void registerMastersScreens() {
  // Each screen of the area adds its registration here.
}

}  // namespace sp::masters
