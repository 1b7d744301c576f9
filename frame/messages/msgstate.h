#pragma once
// What the message windows keep between calls, shared by the files of frame/messages only.
#include <QtGlobal>

#include "frame/messages/msgbox.h"

namespace sp::frame::msgstate {

// The sink answering messages in place of the windows; empty: the windows.
MessageSink& sinkRef();
// Counts the status notes put up: each replaces the one before, also one that goes to a sink.
quint64& noteCount();

}  // namespace sp::frame::msgstate
