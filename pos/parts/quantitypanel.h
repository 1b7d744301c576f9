#pragma once
// One of the ordering screen's part interfaces (pos/parts/tillparts.h).
#include "pos/parts/tillpart.h"

namespace sp::pos {

// The quantity and price panel (entry modes part).
class QuantityPanel : public TillPart {
 public:
  // Opens the panel on the current line.
  virtual void open() = 0;
  // Loads the boxes from the current line (quantity, unit price, amount), shown or hidden as
  // the panel is.
  virtual void reload() = 0;
  // The line grid took the focus: the panel hides without applying.
  virtual void gridFocused() = 0;
};

}  // namespace sp::pos
