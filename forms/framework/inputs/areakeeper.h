#pragma once

#include <QString>

#include "forms/framework/screens/formset.h"

namespace sp::forms {

// Picks run with the work area noted and selected again afterwards.
class AreaKeeper {
 public:
  explicit AreaKeeper(FormSet* f) : f_(f), alias_(f ? f->selectedAlias() : QString()) {}
  ~AreaKeeper() {
    if (f_ && !alias_.isEmpty()) f_->select(alias_);
  }

 private:
  FormSet* f_;
  QString alias_;
};

}  // namespace sp::forms
