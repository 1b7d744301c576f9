#pragma once
// Output to the till's serial devices (pole display, cash drawer). Every use opens the
// device, writes and closes it, at 9600 baud, 8 data bits, no parity, one stop bit. The
// work runs on one writer thread per device, each with its own ordered queue, so a slow,
// missing or jammed device never holds up the screen; a failure comes back as a signal on
// the sink's own thread.
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <memory>

namespace sp::devices {

class SerialWriter;

class SerialSink : public QObject {
  Q_OBJECT
 public:
  explicit SerialSink(QObject* parent = nullptr);
  // Finishes what is queued (each use is bounded by the write timeout) and ends the threads.
  ~SerialSink() override;

  // Queues one use of the device at `path`: open, write each output in turn, close.
  // A use with a non-empty `replaceKind` replaces a use of the same kind still waiting in
  // that device's queue (a newer pole pair makes an older one pointless); `kind` comes back
  // with the outcome.
  void send(const QString& path, const QList<QByteArray>& outputs, const QString& kind = {},
            bool replaceWaiting = false);

  // Waits until every queue is empty and no use is running; false on timeout.
  bool waitIdle(int msecs);

  // How long one output may take to leave before the use counts as failed.
  static constexpr int kWriteTimeoutMs = 2000;

 signals:
  void sent(const QString& kind, const QString& path);
  void failed(const QString& kind, const QString& path, const QString& reason);

 private:
  friend class SerialWriter;
  QHash<QString, SerialWriter*> writers_;
};

}  // namespace sp::devices
