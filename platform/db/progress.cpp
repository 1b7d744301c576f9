/*
 * Keeps the text and count of the running stage and passes reports through tick, which limits how
 * often the window is served and answers whether work may go on.
 */
#include "platform/db/progress.h"

namespace sp::db {

void Progress::stage(const QString& text, qint64 total, const QString& unit) {
  // Set before setText, whose forced tick already shows the new stage's count.
  unit_ = unit;
  total_ = total;
  done_ = 0;
  setText(text);
}

void Progress::setText(const QString& text) {
  text_ = text;
  if (onText) onText(text);
  tick(true);
}

void Progress::setTotal(qint64 total) {
  total_ = total;
  // Nothing is repainted here; the next due tick shows it.
  dirty_ = true;
}

bool Progress::advance(qint64 n) { return setDone(done_ + n); }

bool Progress::setDone(qint64 done) {
  done_ = done;
  dirty_ = true;
  if (onCount) onCount(done_, total_);
  // The last unit is shown as it is: the window may stay up a moment on what follows.
  return tick(total_ > 0 && done_ >= total_);
}

bool Progress::keepAlive() { return tick(false); }

void Progress::stop() { stopped_ = true; }

QString Progress::howFar() const {
  if (total_ <= 0) return {};
  QString s = QStringLiteral("%1 / %2").arg(done_).arg(total_);
  if (!unit_.isEmpty()) s += QLatin1Char(' ') + unit_;
  return s;
}

bool Progress::tick(bool force) {
  if (force || !sincePoll_.isValid() || sincePoll_.elapsed() >= kPollMs) {
    if (force || dirty_) changed();
    dirty_ = false;
    poll();
    // Restarted after poll, so time spent painting does not use up the 40 ms pause.
    sincePoll_.start();
  }
  // Read after poll, so a stop made during it is returned at once.
  return !stopped_;
}

}  // namespace sp::db
