#pragma once
// Long work (a report's preparation, an export, a backup, a re-index ...) says here what it does
// and how far it is, and learns whether the user stopped it. Nothing here shows a window: the
// frame's frame::LongWork does, and a rules class or the data layer takes a Progress* where
// null means nobody watches. While a connection is watched (db::ProgressScope in database.h)
// its long statements keep the window alive and a stop interrupts them.
#include <QElapsedTimer>
#include <QString>
#include <functional>

namespace sp::db {

// What a stopped step says where it says why it ended (its error, the engine's message).
inline constexpr char kStoppedText[] = "作業已取消";

class Progress {
 public:
  Progress() = default;
  virtual ~Progress() = default;
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;

  // A new stage: what it does in the system's words ("索引重建中") and how many units it has
  // (0: not known), counted from 0 again; `unit` words the count ("個資料表", "頁", "筆").
  void stage(const QString& text, qint64 total = 0, const QString& unit = {});
  // What it does now, the count kept.
  void setText(const QString& text);
  void setTotal(qint64 total);
  // Reports the count: `n` more units done, or `done` of them; false once the work is stopped.
  bool advance(qint64 n = 1);
  bool setDone(qint64 done);
  // Between units, as often as the work likes (while one long statement runs): the window is
  // kept painted, at most every kPollMs; false once the work is stopped.
  bool keepAlive();

  // The work is done, or a window of its own follows (a preview, a message): the work's window
  // goes. More work may follow and bring it up again.
  virtual void finish() {}

  // The user asked the work to stop (取消); it stays stopped.
  void stop();
  bool stopped() const { return stopped_; }

  QString text() const { return text_; }
  qint64 done() const { return done_; }
  qint64 total() const { return total_; }
  QString unit() const { return unit_; }
  // How far: "12 / 91 個資料表"; empty when the total is not known.
  QString howFar() const;

  // Hearers: every new text, and every count reported (also one that repeats the last).
  std::function<void(const QString& text)> onText;
  std::function<void(qint64 done, qint64 total)> onCount;

  static constexpr int kPollMs = 40;

 protected:
  // The text or the count changed (called at most every kPollMs, and at every new text).
  virtual void changed() {}
  // The window may paint and take the click of 取消.
  virtual void poll() {}

 private:
  bool tick(bool force);

  QString text_, unit_;
  qint64 done_ = 0, total_ = 0;
  bool stopped_ = false;
  bool dirty_ = false;
  QElapsedTimer sincePoll_;
};

}  // namespace sp::db
