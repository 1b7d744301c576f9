#pragma once
// preduce "資料庫還原": the backup folder's copy put back over the data and the program's
// settings file; laid out as the backup screen.
#include "admin/foldercopyscreen.h"

namespace sp::admin {

class RestoreScreen : public FolderCopyScreen {
  Q_OBJECT
 public:
  static constexpr char kName[] = "preduce";
  explicit RestoreScreen(QWidget* parent = nullptr);
  void confirm() override;

 protected:
  QString firstDefault() const override;
  QString secondDefault() const override;
};

}  // namespace sp::admin
