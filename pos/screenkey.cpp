/*
 * Lets Qt update the button first, then signals its new enabled state.
 */
#include "pos/screenkey.h"

#include <QEvent>

namespace sp::pos {

void ScreenKey::changeEvent(QEvent* e) {
  QPushButton::changeEvent(e);
  if (e->type() == QEvent::EnabledChange) emit enabledChanged(isEnabled());
}

}  // namespace sp::pos
