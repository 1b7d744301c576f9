#pragma once
// One of the ordering screen's part interfaces (pos/parts/tillparts.h).
#include "pos/parts/tillpart.h"

namespace sp::pos {

// Catalogue paging (catalogue part): the five tabs filled with the first pages, tab 1 open; the
// opening runs it before the first New.
class CataloguePaging : public TillPart {
 public:
  virtual void firstPage() = 0;
};

}  // namespace sp::pos
