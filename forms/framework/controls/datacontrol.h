#pragma once

namespace sp::forms {

// A control showing data of a cursor: read again at every redisplay of the form, and
// its typing written back before a save.
class DataControl {
 public:
  virtual ~DataControl() = default;
  virtual void refreshFromData() = 0;
  virtual void flushToData() {}
};

}  // namespace sp::forms
