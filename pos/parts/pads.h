#pragma once
// One of the ordering screen's part interfaces (pos/parts/tillparts.h).
#include <QString>
#include <optional>

#include "platform/db/decimal.h"
#include "pos/parts/tillpart.h"

namespace sp::pos {

// The pads (pads part).
class Pads : public TillPart {
 public:
  struct Flavour {
    QString rem, rem2;
    db::Decimal price;
  };
  // The taste-and-package key on the current line; false when cancelled.
  virtual bool packagePad() = 0;
  // The flavour pad outprem: the line's flavour text and unit price in; the new flavour text,
  // price note and unit price out, nothing when cancelled.
  virtual std::optional<Flavour> flavourPad(const QString& rem, const db::Decimal& price) = 0;
};

}  // namespace sp::pos
