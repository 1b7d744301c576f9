#pragma once
// One of the ordering screen's part interfaces (pos/parts/tillparts.h).
#include <QString>

#include "pos/parts/tillpart.h"

namespace sp::pos {

// The till's devices (devices part): the pole display, the drawer key and the sounds.
class Devices : public TillPart {
 public:
  // The display's two lines; nothing without a display.
  virtual void pole(const QString& line1, const QString& line2) = 0;
  // The drawer key; an unopenable drawer says so.
  virtual void openDrawer() = 0;
  // A sound file of the program folder; silent without a player.
  virtual void play(const QString& file) = 0;
};

}  // namespace sp::pos
