#pragma once
#include "frame/messages/msgbox.h"

namespace sp::frame {

// Answers messages through `sink` while it lives; the sink before comes back after.
class ScopedMessageSink {
 public:
  explicit ScopedMessageSink(MessageSink sink);
  ~ScopedMessageSink();
  ScopedMessageSink(const ScopedMessageSink&) = delete;
  ScopedMessageSink& operator=(const ScopedMessageSink&) = delete;

 private:
  MessageSink previous_;
};

}  // namespace sp::frame
