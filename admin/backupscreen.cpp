/*
 * Checks the two typed folders, then runs one DataBackup under a progress window and reports how
 * it ended. The checks run from the simplest to the most specific, and each one ends the press
 * with its own message before anything is written. The file also registers the backup, restore and
 * data link screens, which share one way of being opened.
 */
#include "admin/backupscreen.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>

#include "admin/databackup.h"
#include "admin/datalinkscreen.h"
#include "admin/restorescreen.h"
#include "forms/framework/controls/buttons.h"
#include "forms/framework/inputs/inputs.h"
#include "forms/framework/screens/formlayout.h"
#include "frame/menus/screens.h"
#include "frame/messages/longwork.h"
#include "frame/messages/msgbox.h"
#include "frame/settings/globals.h"
#include "frame/startup/startup.h"
#include "platform/db/database.h"

namespace sp::admin {
namespace {

constexpr char kNoSource[] = "W 資料庫來源目錄不存在，請先建立";
constexpr char kBackupDone[] = "S 資料庫備份完成，請重新進入系統";

// The registry gets either a started screen or null. The menu position is handed to start() only
// when the arguments carry one; a screen whose start() fails is deleted here, since it was never
// shown and its delete-on-close would not take effect.
template <class Screen>
QWidget* openModal(const frame::ScreenArgs& a) {
  auto* s = new Screen(frame::ScreenRegistry::instance().host());
  s->setAttribute(Qt::WA_DeleteOnClose);
  const bool ok = a ? s->start(a->pad, a->entry) : s->start();
  if (ok) return s;
  delete s;
  return nullptr;
}

}  // namespace

// ---- pbackup

BackupScreen::BackupScreen(QWidget* parent)
    : FolderCopyScreen(QString::fromLatin1(kName), QStringLiteral("資料庫備份"), QStringLiteral("資料庫來源"),
                       QStringLiteral("資料存放目錄"), parent) {}

QString BackupScreen::firstDefault() const { return programDataFolder(); }
QString BackupScreen::secondDefault() const { return QDir(frame::programFolder()).filePath(QStringLiteral("bak")); }

void BackupScreen::confirm() {
  QString s, t;
  if (!askAndRead(&s, &t)) return;
  db::Database& db = database();
  const QString source = typedFolder(s), target = typedFolder(t);
  // PostgreSQL keeps the data on the server: the source box names no folder to test.
  if (db.isSqlite() && !QFileInfo(source).isDir()) {
    frame::msgbox(QString::fromUtf8(kNoSource));
    return;
  }
  if (!QFileInfo(target).isDir()) {
    frame::msgbox(QString::fromUtf8(kNoStoreFolder));
    return;
  }
  DataBackup backup(db, frame::programFolder());
  // Canonical paths resolve links and "..", so another spelling of the data folder is still
  // accepted. A folder that does not exist has an empty canonical path, which is why the existence
  // test comes first.
  if (db.isSqlite() && QFileInfo(source).canonicalFilePath() != QFileInfo(backup.dataFolder()).canonicalFilePath()) {
    frame::msgbox(QStringLiteral("W 資料庫來源目錄須為本系統資料目錄:") +
                  QDir::toNativeSeparators(backup.dataFolder()));
    return;
  }
  if (db.isSqlite() && DataBackup::sameOrNested(source, target)) {
    frame::msgbox(QStringLiteral("W 資料存放目錄不可與資料庫來源目錄相同或互相包含"));
    return;
  }
  QString err;
  // 取消 keeps the previous generation as it was; the note says so, nothing else does.
  frame::LongWork work(QStringLiteral("資料備份中,請稍後!"), this);
  backup.progress = &work;
  const bool ok = backup.backup(target, true, &err);
  work.finish();
  // A stop by the user also comes back as not ok, so it is sorted out before the failure message.
  // The technical reason of a real failure goes to the log only.
  if (!ok && work.stopped()) return;
  if (!ok) {
    qWarning("pbackup: %s", qPrintable(err));
    frame::msgbox(QStringLiteral("W ") + s + QString::fromUtf8(kInUseText));
    return;
  }
  const QString note = backup.leftOutNote(false);
  frame::msgbox(QString::fromUtf8(kBackupDone) + (note.isEmpty() ? QString() : QLatin1Char('\n') + note));
}

void registerBackupScreens() {
  auto& r = frame::ScreenRegistry::instance();
  r.registerScreen(QString::fromLatin1(BackupScreen::kName), openModal<BackupScreen>, frame::ScreenMode::Modal);
  r.registerScreen(QString::fromLatin1(RestoreScreen::kName), openModal<RestoreScreen>, frame::ScreenMode::Modal);
  r.registerScreen(QString::fromLatin1(DataLinkScreen::kName), openModal<DataLinkScreen>, frame::ScreenMode::Modal);
}

}  // namespace sp::admin
