/*
 * Decides whether the adjust icon and the bell are shown, and lets a permitted user edit a
 * screen's hook file in place. adjustHook applies the rights rule, resolves the path and hands
 * over to editHookFile, which loops between the editor and the hook check until the text passes or
 * the editor is left. Edited text goes to disk only after the check has passed.
 */
#include "pos/parts/fixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "forms/framework/screens/formset.h"
#include "forms/framework/screens/hook.h"
#include "frame/messages/msgbox.h"
#include "frame/settings/globals.h"
#include "frame/settings/settingscatalog.h"
#include "masters/adjustwindow.h"

namespace sp::pos {

namespace st = frame::setting;

bool adjustIconShown() {
  return QFileInfo::exists(QDir(frame::programFolder()).filePath(QStringLiteral("sysinit.set")));
}

bool adjustAllowed(const QString& userRight) {
  if (st::loginMode() != st::LoginMode::Passwords) return true;
  // A rights string shorter than seven characters has no entry for this right and so allows it:
  // "111111" passes, "1111110" is refused.
  return userRight.size() < 7 || userRight.at(6) != QLatin1Char('0');
}

QString hookPathOf(const forms::FormSet& screen) {
  const QString found = forms::hookFilePath(screen.hookName());
  if (!found.isEmpty()) return found;
  // Nothing was found, so this path may not exist; adjustHook tests it and names it in its
  // message.
  return QDir(frame::programFolder()).filePath(QStringLiteral("prg/") + screen.hookName());
}

void adjustHook(forms::FormSet& screen) {
  if (!adjustAllowed(screen.userRight())) {
    frame::msgbox(QString::fromUtf8(kMsgAdjustNotAllowed));
    return;
  }
  const QString path = hookPathOf(screen);
  const QString shownPath = QDir::toNativeSeparators(path);
  if (!QFileInfo::exists(path)) {
    frame::msgbox(QStringLiteral("S欄位名稱及程式調整檔(") + shownPath + QStringLiteral("),不存在"));
    return;
  }
  editHookFile(screen, path, QStringLiteral("S按確定編譯程式") + shownPath,
               QStringLiteral("W程式") + shownPath + QStringLiteral("編寫錯誤,請修正"));
}

bool editHookFile(forms::FormSet& screen, const QString& path, const QString& compileMessage,
                  const QString& faultMessage) {
  QFile in(path);
  if (!in.open(QIODevice::ReadOnly)) {
    frame::msgbox(QStringLiteral("W") + QDir::toNativeSeparators(path) + QStringLiteral(" 無法開啟"));
    return false;
  }
  QString text = QString::fromUtf8(in.readAll());
  in.close();
  // Drops a leading byte order mark so that it neither reaches the check nor is written back.
  if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
  int line = 0;
  for (;;) {
    const auto edited = masters::AdjustWindow::editText(&screen, QDir::toNativeSeparators(path), text, line);
    if (!edited) return false;
    frame::msgbox(compileMessage);
    // "Compiling" checks every line against the screen; the file is read at the next opening.
    if (const auto err = forms::checkHookText(&screen, *edited, screen.hookRootNames())) {
      qWarning("%s line %d: %s", qPrintable(path), err->line, qPrintable(err->message));
      frame::msgbox(faultMessage);
      // The rejected text, not the stored one, is edited next, so the user's typing survives a
      // failed check.
      text = *edited;
      line = err->line;
      continue;
    }
    // QSaveFile replaces the target only in commit(), so a failed write leaves the old hook file
    // whole.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(edited->toUtf8()) < 0 || !out.commit()) {
      frame::msgbox(QStringLiteral("W存檔不成功!請重存!"));
      return false;
    }
    return true;
  }
}

bool bellShown() { return st::speakIcon() == st::SpeakIcon::Shown; }

}  // namespace sp::pos
