#pragma once
// The till's session as the program stands now: the working date, the user, the shift, the
// machine and the user's rights, read from the program's globals and settings.
#include "pos/rules/tillsession.h"

namespace sp::pos {

TillSession tillSessionNow();

}  // namespace sp::pos
