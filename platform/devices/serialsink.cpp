/*
 * Hands device output from the caller's thread to writer threads. send finds or creates the writer
 * for a path and pushes a Use; the writer's run takes it from the queue, write sends it through a
 * freshly opened port, and the sink's sent or failed signal reports the outcome. Each writer's
 * mutex guards its queue and flags, but writers_ has no lock, so send, waitIdle and the destructor
 * belong on one thread.
 */
#include "platform/devices/serialsink.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QSerialPort>
#include <QThread>
#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>

namespace sp::devices {

namespace {

struct Use {
  QList<QByteArray> outputs;
  QString kind;
  bool replaceable = false;
};

}  // namespace

// One device's thread: takes the uses in order, each one open-write-close.
class SerialWriter : public QThread {
 public:
  SerialWriter(SerialSink* sink, const QString& path) : sink_(sink), path_(path) {}

  // A replacement takes over the position of the waiting use: with a drawer use and then pole pair
  // A waiting, pushing pair B leaves drawer, B. A use that run has already taken is no longer in
  // the queue and is still written.
  void push(Use use) {
    {
      std::lock_guard lock(mutex_);
      // A replaceable use takes the place of a waiting one of its kind.
      const auto waiting = use.replaceable
                               ? std::find_if(queue_.begin(), queue_.end(),
                                              [&](const Use& w) { return w.replaceable && w.kind == use.kind; })
                               : queue_.end();
      if (waiting != queue_.end()) *waiting = std::move(use);
      else queue_.push_back(std::move(use));
    }
    wake_.notify_one();
  }

  // run returns only once the queue is empty, so uses still waiting are written before wait()
  // returns.
  void finish() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_one();
    wait();
  }

  bool idle() {
    std::lock_guard lock(mutex_);
    return queue_.empty() && !busy_;
  }

 protected:
  void run() override {
    for (;;) {
      Use use;
      {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (queue_.empty()) return;  // stopping, nothing left
        use = std::move(queue_.front());
        queue_.pop_front();
        // Set under the same lock as the pop, so idle cannot see an empty queue while this use is
        // still to be written.
        busy_ = true;
      }
      QString reason;
      const bool ok = write(use, &reason);
      if (ok) emit sink_->sent(use.kind, path_);
      else emit sink_->failed(use.kind, path_, reason);
      std::lock_guard lock(mutex_);
      busy_ = false;
    }
  }

 private:
  bool write(const Use& use, QString* reason) {
    QSerialPort port;
    port.setPortName(path_);
    if (!port.open(QIODevice::WriteOnly)) {
      *reason = port.errorString();
      return false;
    }
    bool ok = port.setBaudRate(QSerialPort::Baud9600) && port.setDataBits(QSerialPort::Data8) &&
              port.setParity(QSerialPort::NoParity) && port.setStopBits(QSerialPort::OneStop) &&
              port.setFlowControl(QSerialPort::NoFlowControl);
    for (const QByteArray& out : use.outputs) {
      if (!ok) break;
      if (port.write(out) != out.size()) {
        ok = false;
        break;
      }
      // Each output leaves before the next one is written, as the devices expect.
      QDeadlineTimer deadline(SerialSink::kWriteTimeoutMs);
      while (ok && port.bytesToWrite() > 0) {
        if (!port.waitForBytesWritten(int(deadline.remainingTime()))) ok = false;
      }
    }
    if (!ok) *reason = port.errorString();
    port.close();
    return ok;
  }

  SerialSink* sink_;
  const QString path_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Use> queue_;
  bool busy_ = false;
  bool stopping_ = false;
};

SerialSink::SerialSink(QObject* parent) : QObject(parent) {}

SerialSink::~SerialSink() {
  for (SerialWriter* w : std::as_const(writers_)) {
    w->finish();
    delete w;
  }
}

void SerialSink::send(const QString& path, const QList<QByteArray>& outputs, const QString& kind, bool replaceWaiting) {
  SerialWriter* w = writers_.value(path);
  if (!w) {
    w = new SerialWriter(this, path);
    writers_.insert(path, w);
    w->start();
  }
  w->push(Use{outputs, kind, replaceWaiting});
}

// Sleeps without running an event loop, so signals queued to this thread arrive only after it
// returns. The writers are checked before the clock, so even 0 ms gives one look.
bool SerialSink::waitIdle(int msecs) {
  QElapsedTimer t;
  t.start();
  for (;;) {
    bool all = true;
    for (SerialWriter* w : std::as_const(writers_)) all = all && w->idle();
    if (all) return true;
    if (t.elapsed() > msecs) return false;
    QThread::msleep(2);
  }
}

}  // namespace sp::devices
