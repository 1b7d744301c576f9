#pragma once
// zqmail: hands one message (recipient, subject, text, attachment) to the desktop's mail
// program, which shows it for the user to complete and send.
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>

namespace sp::report {

struct MailMessage {
  QString to, subject, body, attachment;  // a blank part is left out
};

struct MailResult {
  bool ok = false;
  QString message;  // for the caller to show when ok is false
};

// The text the callers show when no mail program takes the message.
QString mailUnavailableMessage();  // "電子郵件服務程式未安裝完整,請洽硬體資訊人員"

QStringList xdgEmailArguments(const MailMessage& m);
QUrl mailtoUrl(const MailMessage& m);  // without the attachment: mailto cannot carry one

// How a message leaves the program; the defaults use xdg-email, else a mailto: address.
struct MailLauncher {
  std::function<QString(const QString& program)> findProgram;  // full path or empty
  std::function<bool(const QString& program, const QStringList& args)> start;
  std::function<bool(const QUrl& url)> openUrl;
  static MailLauncher system();
};

// With an attachment only xdg-email will do; without xdg-email a message with an
// attachment fails rather than going out without it. On a headless run (CI, offscreen)
// the system launcher starts nothing and reports success.
MailResult zqmail(const MailMessage& message, const MailLauncher& launcher = MailLauncher::system());

// True when programs must not be opened on the desktop (environment CI set, or
// QT_QPA_PLATFORM=offscreen).
bool desktopLaunchSuppressed();

}  // namespace sp::report
