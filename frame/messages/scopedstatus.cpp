/*
 * Remembers the running count of status notes at the start and, if it has moved by the end, clears
 * the note still up.
 */
#include "frame/messages/scopedstatus.h"

#include "frame/messages/msgbox.h"
#include "frame/messages/msgstate.h"

namespace sp::frame {

using msgstate::noteCount;

ScopedStatus::ScopedStatus() : before_(noteCount()) {}

ScopedStatus::ScopedStatus(const QString& text) : ScopedStatus() { say(text); }

ScopedStatus::~ScopedStatus() {
  if (noteCount() != before_) clearStatus();
}

void ScopedStatus::say(const QString& text) { msgbox(QStringLiteral("C") + text); }

}  // namespace sp::frame
