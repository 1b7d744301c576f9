#pragma once
// A pseudo-terminal pair standing in for a serial device: the program writes to the slave's
// path, the test reads what arrived at the master.
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <QByteArray>
#include <QElapsedTimer>
#include <QString>

namespace sp::test {

class PtyPair {
 public:
  PtyPair() {
    if (::openpty(&master_, &slave_, nullptr, nullptr, nullptr) != 0) return;
    termios t{};
    ::tcgetattr(slave_, &t);
    ::cfmakeraw(&t);  // bytes pass unchanged (no 0A -> 0D 0A)
    ::tcsetattr(slave_, TCSANOW, &t);
    path_ = QString::fromLocal8Bit(::ttyname(slave_));
  }
  ~PtyPair() {
    if (master_ >= 0) ::close(master_);
    if (slave_ >= 0) ::close(slave_);
  }
  PtyPair(const PtyPair&) = delete;
  PtyPair& operator=(const PtyPair&) = delete;

  bool ok() const { return master_ >= 0 && !path_.isEmpty(); }
  QString path() const { return path_; }

  // What arrived, waiting up to `msecs` for at least `atLeast` bytes, then briefly for more.
  QByteArray read(int atLeast, int msecs = 3000) {
    QByteArray got;
    QElapsedTimer t;
    t.start();
    for (;;) {
      const int left = got.size() >= atLeast ? 50 : int(msecs - t.elapsed());
      if (left <= 0) break;
      pollfd p{master_, POLLIN, 0};
      if (::poll(&p, 1, left) <= 0) {
        if (got.size() >= atLeast) break;
        continue;
      }
      char buf[256];
      const ssize_t n = ::read(master_, buf, sizeof buf);
      if (n <= 0) break;
      got.append(buf, int(n));
    }
    return got;
  }

 private:
  int master_ = -1, slave_ = -1;
  QString path_;
};

}  // namespace sp::test
