/*
 * Swaps the shared sink for the object's lifetime; nested scopes must end in reverse order to
 * restore correctly.
 */
#include "frame/messages/scopedmessagesink.h"

#include <utility>

#include "frame/messages/msgstate.h"

namespace sp::frame {

using msgstate::sinkRef;

ScopedMessageSink::ScopedMessageSink(MessageSink sink) : previous_(sinkRef()) { sinkRef() = std::move(sink); }
ScopedMessageSink::~ScopedMessageSink() { sinkRef() = std::move(previous_); }

}  // namespace sp::frame
