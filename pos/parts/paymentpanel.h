#pragma once
// One of the ordering screen's part interfaces (pos/parts/tillparts.h).
#include "pos/parts/tillpart.h"

namespace sp::pos {

// The payment panel pospay (payment part): shown over the catalogue with the tiles hidden, and
// put back to rest with the tiles shown again.
class PaymentPanel : public TillPart {
 public:
  virtual void open() = 0;
  virtual void close() = 0;
};

}  // namespace sp::pos
