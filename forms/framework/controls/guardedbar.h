#pragma once

namespace sp::forms {

// A command bar or print panel whose buttons the rights may hide.
class GuardedBar {
 public:
  virtual ~GuardedBar() = default;
  virtual void applyRights() = 0;
};

}  // namespace sp::forms
