#pragma once
// sapwd "管理者密碼變更": the password of the built-in administrator "SA" (kept in the settings
// file as a verifier only), changed by typing the one in force and the new one twice. The users
// form 系統密碼設定 opens it from its button "管理者密碼".
#include <QDialog>

class QLineEdit;

namespace sp::admin {

class AdminPasswordDialog : public QDialog {
  Q_OBJECT
 public:
  static constexpr char kName[] = "sapwd";
  explicit AdminPasswordDialog(QWidget* parent = nullptr);

  QLineEdit* currentBox() const { return current_; }
  QLineEdit* newBox() const { return new_; }
  QLineEdit* repeatBox() const { return repeat_; }
  // "確定": the change, or the reason it was refused (the dialog then stays open).
  void confirm();

 private:
  QLineEdit *current_, *new_, *repeat_;
};

// Registers sapwd as a window the users form opens by name.
void registerAdminPassword();

}  // namespace sp::admin
