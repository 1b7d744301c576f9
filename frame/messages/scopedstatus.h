#pragma once
#include <QString>
#include <QtGlobal>

namespace sp::frame {

// The status notes of one step: every note put up while the scope lives (by say(), or by the
// step's own code as a "C" message) goes when the step ends, however it ends.
class ScopedStatus {
 public:
  ScopedStatus();
  explicit ScopedStatus(const QString& text);
  ~ScopedStatus();
  ScopedStatus(const ScopedStatus&) = delete;
  ScopedStatus& operator=(const ScopedStatus&) = delete;

  void say(const QString& text);

 private:
  quint64 before_;  // notes put up before the step began
};

}  // namespace sp::frame
