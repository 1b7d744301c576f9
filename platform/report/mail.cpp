/*
 * Passes a mail message to the desktop, first through the xdg-email program and, for a message
 * without attachment, through a mailto address if that does not work. zqmail() runs the steps
 * through the three functions of a MailLauncher, so a caller can replace them; system() fills in
 * the real ones.
 */
#include "platform/report/mail.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace sp::report {

QString mailUnavailableMessage() { return QStringLiteral("電子郵件服務程式未安裝完整,請洽硬體資訊人員"); }

bool desktopLaunchSuppressed() {
  // CI set to an empty string counts as not set.
  if (!qEnvironmentVariableIsEmpty("CI")) return true;
  // "offscreen" or "offscreen:<options>"
  const QString platform = qEnvironmentVariable("QT_QPA_PLATFORM").section(QLatin1Char(':'), 0, 0);
  return platform.compare(QLatin1String("offscreen"), Qt::CaseInsensitive) == 0;
}

QStringList xdgEmailArguments(const MailMessage& m) {
  QStringList args;
  args << QStringLiteral("--utf8");
  if (!m.subject.trimmed().isEmpty()) args << QStringLiteral("--subject") << m.subject;
  if (!m.body.trimmed().isEmpty()) args << QStringLiteral("--body") << m.body;
  // The path is made absolute because the mail program may run in another working directory. An
  // attachment "a.pdf" in /tmp becomes "/tmp/a.pdf".
  if (!m.attachment.trimmed().isEmpty())
    args << QStringLiteral("--attach") << QFileInfo(m.attachment.trimmed()).absoluteFilePath();
  if (!m.to.trimmed().isEmpty()) args << m.to.trimmed();
  return args;
}

QUrl mailtoUrl(const MailMessage& m) {
  // The "@" stays readable while other reserved characters are escaped. A subject "A&B" becomes
  // "subject=A%26B", so it cannot split the query.
  QByteArray u = "mailto:" + QUrl::toPercentEncoding(m.to.trimmed(), "@");
  QList<QByteArray> q;
  if (!m.subject.trimmed().isEmpty()) q << "subject=" + QUrl::toPercentEncoding(m.subject);
  if (!m.body.trimmed().isEmpty()) q << "body=" + QUrl::toPercentEncoding(m.body);
  if (!q.isEmpty()) u += "?" + q.join('&');
  return QUrl::fromEncoded(u, QUrl::StrictMode);
}

MailLauncher MailLauncher::system() {
  MailLauncher l;
  l.findProgram = [](const QString& p) { return QStandardPaths::findExecutable(p); };
  l.start = [](const QString& program, const QStringList& args) {
    if (desktopLaunchSuppressed()) return true;
    return QProcess::startDetached(program, args);
  };
  l.openUrl = [](const QUrl& url) {
    if (desktopLaunchSuppressed()) return true;
    return QDesktopServices::openUrl(url);
  };
  return l;
}

MailResult zqmail(const MailMessage& message, const MailLauncher& launcher) {
  MailResult r;
  const QString xdg = launcher.findProgram ? launcher.findProgram(QStringLiteral("xdg-email")) : QString();
  // Tested before anything starts, so a wrong path gets its own message and not the one about a
  // missing mail program.
  if (!message.attachment.trimmed().isEmpty() && !QFileInfo::exists(message.attachment.trimmed())) {
    r.message = QStringLiteral("附加檔案不存在:%1").arg(message.attachment.trimmed());
    return r;
  }
  if (!xdg.isEmpty() && launcher.start && launcher.start(xdg, xdgEmailArguments(message))) {
    r.ok = true;
    return r;
  }
  if (message.attachment.trimmed().isEmpty() && launcher.openUrl && launcher.openUrl(mailtoUrl(message))) {
    r.ok = true;
    return r;
  }
  r.message = mailUnavailableMessage();
  return r;
}

}  // namespace sp::report
