#pragma once
// One of the ordering screen's part interfaces (pos/parts/tillparts.h).
#include "pos/parts/tillpart.h"

namespace sp::pos {

// The keypad (entry modes part): 確認 (keypadEnter true) or leaving the input box (false) in the
// current mode.
class Keypad : public TillPart {
 public:
  virtual void enter(bool keypadEnter) = 0;
};

}  // namespace sp::pos
