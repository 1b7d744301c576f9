#pragma once
// Long work that nobody watches and that the user stops at a chosen point.
#include <functional>

#include "platform/db/progress.h"

namespace sp::test {

// Work nobody watches that the user stops when `when` first answers true: at a new text or a
// count reported (`polls` counts the turns it was kept alive).
class StoppingWork : public db::Progress {
 public:
  explicit StoppingWork(std::function<bool(const StoppingWork&)> when) : when_(std::move(when)) {
    onText = [this](const QString&) { check(); };
    onCount = [this](qint64, qint64) { check(); };
  }
  // Stopped at its `n`-th turn of keeping the window alive (from inside a statement, or between units).
  static std::function<bool(const StoppingWork&)> atPoll(int n) {
    return [n](const StoppingWork& w) { return w.polls >= n; };
  }
  int polls = 0;

 protected:
  void poll() override {
    ++polls;
    check();
  }

 private:
  void check() {
    if (!stopped() && when_ && when_(*this)) stop();
  }
  std::function<bool(const StoppingWork&)> when_;
};

}  // namespace sp::test
