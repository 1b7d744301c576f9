#pragma once
// One of the ordering screen's part interfaces (pos/parts/tillparts.h).
#include <QString>

#include "pos/parts/tillpart.h"

namespace sp::pos {

// Adding lines (adding part): a goods code, barcode or composite barcode typed or scanned, or a
// tile's code; false after its message when nothing was added.
class LineAdding : public TillPart {
 public:
  virtual bool addGoods(const QString& code, bool fromTile) = 0;
};

}  // namespace sp::pos
