#pragma once
// The window of long work (db::Progress): what it does, how far, and 取消. It comes up only when
// the work lasts (showAfter()), modal to the whole program so that nothing else starts meanwhile,
// keeps the program's windows painted while the work holds the event loop, and goes with the
// object (or close()). Until it is up, the user's keys and clicks wait. Work that was stopped
// leaves the note kWorkStopped when the object goes, and says nothing else.
#include <QElapsedTimer>
#include <QPointer>
#include <QProgressDialog>

#include "platform/db/progress.h"

class QLabel;
class QProgressBar;
class QWidget;

namespace sp::frame {

// The note a stopped step leaves (a status window that does not wait).
inline constexpr char kWorkStopped[] = "C作業已取消";

class LongWork : public db::Progress {
 public:
  // `text` is the first stage's ("報表資料整理中"); the window sits over `over`'s window.
  explicit LongWork(const QString& text, QWidget* over = nullptr);
  ~LongWork() override;

  // The window, while it is up.
  QProgressDialog* window() const { return dialog_; }
  // Takes the window down: the work is done (a message or a preview follows). Work that goes
  // on brings it up again once it has lasted showAfter() more.
  void close();
  void finish() override { close(); }

  // How long work runs before its window comes up (tests shorten it).
  static int showAfter();
  static void setShowAfter(int ms);
  static constexpr int kShowAfterMs = 500;
  static constexpr char kTitle[] = "處理進度";

 protected:
  void changed() override;
  void poll() override;

 private:
  void open();
  void fill();

  QPointer<QWidget> over_;
  QPointer<QProgressDialog> dialog_;
  QLabel* label_ = nullptr;
  QProgressBar* bar_ = nullptr;
  QElapsedTimer started_;
  bool quiet_ = false;  // being made: nothing is shown nor run yet
};

}  // namespace sp::frame
