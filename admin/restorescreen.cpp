#include "admin/restorescreen.h"

#include <QDir>
#include <QFileInfo>

#include "admin/databackup.h"
#include "forms/framework/inputs/inputs.h"
#include "frame/messages/longwork.h"
#include "frame/messages/msgbox.h"
#include "frame/settings/globals.h"
#include "platform/db/database.h"

namespace sp::admin {

RestoreScreen::RestoreScreen(QWidget* parent)
    : FolderCopyScreen(QString::fromLatin1(kName), QStringLiteral("資料庫還原"), QStringLiteral("資料存放目錄"),
                       QStringLiteral("資料還原目錄"), parent) {}

QString RestoreScreen::firstDefault() const { return QDir(frame::programFolder()).filePath(QStringLiteral("bak")); }
QString RestoreScreen::secondDefault() const { return programDataFolder(); }

void RestoreScreen::confirm() {
  QString b, d;
  if (!askAndRead(&b, &d)) return;
  db::Database& db = database();
  const QString copy = typedFolder(b), data = typedFolder(d);
  if (!QFileInfo(copy).isDir()) {
    frame::msgbox(QString::fromUtf8(kNoStoreFolder));
    return;
  }
  if (db.isSqlite() && !QFileInfo(data).isDir()) {
    frame::msgbox(QStringLiteral("W 資料庫還原目錄不存在，請先建立"));
    return;
  }
  DataBackup backup(db, frame::programFolder());
  if (db.isSqlite() && QFileInfo(data).canonicalFilePath() != QFileInfo(backup.dataFolder()).canonicalFilePath()) {
    frame::msgbox(QStringLiteral("W 資料庫還原目錄須為本系統資料目錄:") +
                  QDir::toNativeSeparators(backup.dataFolder()));
    return;
  }
  if (db.isSqlite() && DataBackup::sameOrNested(copy, data)) {
    frame::msgbox(QStringLiteral("W 資料庫存放目錄不可與資料庫還原目錄相同或互相包含"));
    return;
  }
  if (!DataBackup::holdsCopy(copy)) {
    frame::msgbox(QStringLiteral("W 資料庫存放目錄沒有資料庫備份"));
    return;
  }
  QString err;
  bool unfit = false;
  // 取消 leaves the live data as they were.
  frame::LongWork work(QStringLiteral("資料還原中,請稍後!"), this);
  backup.progress = &work;
  const bool ok = backup.restore(copy, &err, &unfit);
  work.finish();
  // Stopped and all put back: the note says it. What could not be put back is told as a failure.
  if (work.stopped() && !ok && err == QString::fromUtf8(db::kStoppedText)) return;
  if (!ok) {
    qWarning("preduce: %s", qPrintable(err));
    // A copy that is not fit says why; a failure while copying is the files being in use.
    frame::msgbox(unfit ? QStringLiteral("W ") + err : QStringLiteral("W ") + b + QString::fromUtf8(kInUseText));
    return;
  }
  const QString note = backup.leftOutNote(true);
  frame::msgbox(QStringLiteral("W 資料庫還原成功，請重新進入系統") +
                (note.isEmpty() ? QString() : QLatin1Char('\n') + note));
}

}  // namespace sp::admin
