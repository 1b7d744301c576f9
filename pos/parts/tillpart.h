#pragma once
// The base of the ordering screen's part interfaces (pos/parts/tillparts.h).

namespace sp::pos {

class TillPart {
 public:
  virtual ~TillPart() = default;
  // False for the stand-in before the part is installed: its keys stay disabled.
  virtual bool installed() const { return true; }
};

}  // namespace sp::pos
