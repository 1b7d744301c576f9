#include "frame/menus/shell.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTextEdit>

#include "platform/report/mail.h"

namespace sp::frame {

namespace {

std::function<bool(const QUrl&)>& urlOpener() {
  static std::function<bool(const QUrl&)> f;
  return f;
}

// Runs one standard edit command on whichever kind of text control the target is.
void edit(QWidget* w, const char* command) {
  if (!w) return;
  if (auto* c = qobject_cast<QComboBox*>(w); c && c->lineEdit()) w = c->lineEdit();
  if (auto* s = qobject_cast<QAbstractSpinBox*>(w)) {
    if (qstrcmp(command, "selectAll") == 0) s->selectAll();
    else if (auto* le = s->findChild<QLineEdit*>()) QMetaObject::invokeMethod(le, command);
    return;
  }
  if (qobject_cast<QLineEdit*>(w) || qobject_cast<QTextEdit*>(w) || qobject_cast<QPlainTextEdit*>(w))
    QMetaObject::invokeMethod(w, command);
}

// A value of a desktop entry: one line, backslashes and line breaks escaped.
QString entryValue(const QString& v) {
  QString out = v;
  out.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
  out.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
  out.replace(QLatin1Char('\r'), QStringLiteral("\\r"));
  return out;
}

// The program as an Exec argument: quoted, with the characters the quoting reserves escaped.
QString execArgument(const QString& path) {
  QString q = path;
  for (const char* c : {"\\", "\"", "`", "$"}) q.replace(QLatin1String(c), QLatin1String("\\") + QLatin1String(c));
  q = QLatin1Char('"') + q + QLatin1Char('"');
  q.replace(QLatin1Char('%'), QStringLiteral("%%"));
  return entryValue(q);
}

}  // namespace

QMenu* editMenu(QWidget* target, QWidget* parent) {
  QWidget* t = target ? target : QApplication::focusWidget();
  auto* m = new QMenu(parent);
  struct Cmd {
    const char* caption;
    const char* slot;
  };
  for (const Cmd& c : {Cmd{"剪  下", "cut"}, Cmd{"複  製", "copy"}, Cmd{"貼 上", "paste"}, Cmd{"全 選", "selectAll"}}) {
    QAction* a = m->addAction(QString::fromUtf8(c.caption));
    const char* slot = c.slot;
    QObject::connect(a, &QAction::triggered, m, [t, slot] { edit(t, slot); });
  }
  return m;
}

void tool_menu_model(QWidget* target, const QPoint* pos) {
  QMenu* m = editMenu(target);
  m->exec(pos ? *pos : QCursor::pos());
  delete m;
}

QString genlnk(const QString& name, const QString& target, const QString& icon, const QString& workingFolder,
               const QString& desktopFolder) {
  QString folder = desktopFolder;
  if (folder.isEmpty()) folder = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
  const QString base = name.trimmed();
  // The name becomes a file name: it must not leave the desktop folder.
  if (folder.isEmpty() || base.isEmpty() || base.contains(QLatin1Char('/')) || base == QLatin1String(".") ||
      base == QLatin1String(".."))
    return {};
  if (!QDir().mkpath(folder)) return {};
  const QString path = QDir(folder).filePath(base + QStringLiteral(".desktop"));

  QString entry;
  entry += QStringLiteral("[Desktop Entry]\n");
  entry += QStringLiteral("Type=Application\n");
  entry += QStringLiteral("Version=1.0\n");
  entry += QStringLiteral("Name=") + entryValue(base) + QLatin1Char('\n');
  entry += QStringLiteral("Comment=MorvaneERP執行捷徑 2005.05.10\n");
  entry += QStringLiteral("Exec=") + execArgument(target) + QLatin1Char('\n');
  if (!workingFolder.isEmpty()) entry += QStringLiteral("Path=") + entryValue(workingFolder) + QLatin1Char('\n');
  if (!icon.isEmpty()) entry += QStringLiteral("Icon=") + entryValue(icon) + QLatin1Char('\n');
  entry += QStringLiteral("Terminal=false\n");

  QSaveFile f(path);
  if (!f.open(QIODevice::WriteOnly)) return {};
  f.write(entry.toUtf8());
  if (!f.commit()) return {};
  // Desktops start only entries that are executable.
  QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner | QFileDevice::ExeUser);
  return path;
}

bool openUrl(const QUrl& url) {
  if (!url.isValid() || url.isEmpty()) return false;
  if (urlOpener()) return urlOpener()(url);
  if (report::desktopLaunchSuppressed()) return true;
  return QDesktopServices::openUrl(url);
}

void setUrlOpener(std::function<bool(const QUrl&)> opener) { urlOpener() = std::move(opener); }

bool startOnScreenKeyboard() {
  if (report::desktopLaunchSuppressed()) return false;
#ifdef Q_OS_WIN
  return QProcess::startDetached(QStringLiteral("osk"), {});
#else
  for (const char* program : {"onboard", "florence", "matchbox-keyboard", "squeekboard"}) {
    const QString path = QStandardPaths::findExecutable(QLatin1String(program));
    if (!path.isEmpty()) return QProcess::startDetached(path, {});
  }
  return false;
#endif
}

}  // namespace sp::frame
