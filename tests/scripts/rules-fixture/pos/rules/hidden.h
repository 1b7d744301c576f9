#pragma once
// A rule that fetches its inputs and shows its own message: scripts/check-rules must refuse it.
#include "frame/messages/msgbox.h"
#include "pos/orderingscreen.h"

inline bool passwordsOn() { return sp::frame::setting::is(sp::frame::setting::loginmode, '1'); }
inline QDate workDate() { return sp::frame::globals().xtoday; }
