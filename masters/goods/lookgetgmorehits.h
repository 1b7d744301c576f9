#pragma once
#include "masters/goods/seekgood.h"

namespace sp::masters {

// Set for as long as the object lives.
class LookgetgMoreHits {
 public:
  explicit LookgetgMoreHits(MoreHits more);
  ~LookgetgMoreHits();
  LookgetgMoreHits(const LookgetgMoreHits&) = delete;
  LookgetgMoreHits& operator=(const LookgetgMoreHits&) = delete;
};

}  // namespace sp::masters
