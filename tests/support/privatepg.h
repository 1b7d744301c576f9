#pragma once
// A PostgreSQL server of one test's own, to stop and start under a connection as a real outage
// does (the shared test server serves other tests at the same time). Made from the installed
// server's programs in a temporary folder, reached by its socket only; run as the postgres user
// when the test runs as root, since the server refuses root.
#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>

#include "platform/db/database.h"

namespace sp::test {

class PrivateServer {
 public:
  PrivateServer() = default;
  ~PrivateServer() {
    if (started_) stop();
  }
  PrivateServer(const PrivateServer&) = delete;
  PrivateServer& operator=(const PrivateServer&) = delete;

  // The folder of the installed server's programs (the newest version), empty when none is.
  static QString programs() {
    QStringList found;
    for (const QString& v : QDir(QStringLiteral("/usr/lib/postgresql")).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
      if (QFileInfo::exists(QStringLiteral("/usr/lib/postgresql/%1/bin/pg_ctl").arg(v))) found << v;
    if (found.isEmpty()) return {};
    std::sort(found.begin(), found.end(), [](const QString& a, const QString& b) { return a.toInt() < b.toInt(); });
    return QStringLiteral("/usr/lib/postgresql/%1/bin").arg(found.last());
  }

  // Made at the first start; false with the programs' output in `error`.
  bool start(QString* error) {
    if (!made_) {
      if (!dir_.isValid() || programs().isEmpty()) {
        *error = QStringLiteral("no PostgreSQL server programs");
        return false;
      }
      if (::geteuid() == 0) {
        const passwd* pw = ::getpwnam("postgres");
        if (!pw || ::chown(QFile::encodeName(dir_.path()).constData(), pw->pw_uid, pw->pw_gid) != 0) {
          *error = QStringLiteral("no postgres user to run the server as");
          return false;
        }
      }
      QFile::setPermissions(dir_.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                             QFileDevice::ReadOther | QFileDevice::ExeOther | QFileDevice::ReadGroup |
                                             QFileDevice::ExeGroup);
      if (!run(QStringLiteral("initdb"),
               {QStringLiteral("-D"), data(), QStringLiteral("-U"), QStringLiteral("storepos"), QStringLiteral("-A"),
                QStringLiteral("trust"), QStringLiteral("-E"), QStringLiteral("UTF8"), QStringLiteral("--no-locale")},
               error))
        return false;
      made_ = true;
    }
    started_ = run(QStringLiteral("pg_ctl"),
                   {QStringLiteral("-D"), data(), QStringLiteral("-l"), dir_.filePath(QStringLiteral("server.log")),
                    QStringLiteral("-w"), QStringLiteral("-o"),
                    QStringLiteral("-k %1 -p %2 -c listen_addresses='' -c fsync=off").arg(dir_.path()).arg(kPort),
                    QStringLiteral("start")},
                   error);
    return started_;
  }
  // A fast shut-down, as an administrator stops the server: every session is ended.
  bool stop(QString* error = nullptr) {
    QString err;
    const bool ok = run(QStringLiteral("pg_ctl"),
                        {QStringLiteral("-D"), data(), QStringLiteral("-m"), QStringLiteral("fast"),
                         QStringLiteral("-w"), QStringLiteral("stop")},
                        &err);
    if (ok) started_ = false;
    if (error) *error = err;
    return ok;
  }

  db::ConnectionSettings settings() const {
    db::ConnectionSettings s;
    s.backend = db::Backend::PostgreSQL;
    s.host = dir_.path();
    s.port = kPort;
    s.dbName = QStringLiteral("postgres");
    s.user = QStringLiteral("storepos");
    s.busyTimeoutMs = 300;
    return s;
  }

 private:
  // The socket is in the folder of its own: no other server shares its name, whatever the port.
  static constexpr int kPort = 5432;
  QString data() const { return dir_.filePath(QStringLiteral("data")); }
  bool run(const QString& program, QStringList args, QString* error) const {
    QProcess p;
    QString exe = QDir(programs()).filePath(program);
    if (::geteuid() == 0) {
      args.prepend(exe);
      args = QStringList{QStringLiteral("-u"), QStringLiteral("postgres"), QStringLiteral("--")} + args;
      exe = QStringLiteral("runuser");
    }
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(exe, args);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
      *error = program + QStringLiteral(": ") + QString::fromLocal8Bit(p.readAll());
      return false;
    }
    return true;
  }

  QTemporaryDir dir_{QDir::tempPath() + QStringLiteral("/storepos-pgown-XXXXXX")};
  bool made_ = false;
  bool started_ = false;
};

}  // namespace sp::test
