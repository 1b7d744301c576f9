#pragma once
// The preview windows' controls carry their caption as their accessible name.
#include <QString>

namespace sp::report {

template <typename W>
W* named(W* w, const QString& name) {
  w->setAccessibleName(name);
  return w;
}

}  // namespace sp::report
