#pragma once
// pbackup "資料庫備份" and preduce "資料庫還原": two folder boxes, a notice and a confirm button
// over DataBackup. Both modal, in the editing state so that their boxes take typing; one backup
// or restore per press, and they stay open until closed.
#include <QString>

#include "admin/foldercopyscreen.h"

namespace sp::admin {

class BackupScreen : public FolderCopyScreen {
  Q_OBJECT
 public:
  static constexpr char kName[] = "pbackup";
  explicit BackupScreen(QWidget* parent = nullptr);
  void confirm() override;

 protected:
  QString firstDefault() const override;
  QString secondDefault() const override;
};

// Registers pbackup, preduce and delst.
void registerBackupScreens();

}  // namespace sp::admin
