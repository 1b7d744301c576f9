/*
 * Holds one process-wide set of dialog functions, replaced as a whole and handed out by const
 * reference.
 */
#include "frame/menus/framedialogs.h"

#include <utility>

namespace sp::frame {

namespace {
FrameDialogs& dialogsRef() {
  static FrameDialogs d;
  return d;
}
}  // namespace

void setFrameDialogs(FrameDialogs dialogs) { dialogsRef() = std::move(dialogs); }
const FrameDialogs& frameDialogs() { return dialogsRef(); }

}  // namespace sp::frame
