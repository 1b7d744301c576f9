#pragma once
// The login form getpass "系統登入處理" that the start-up opens when login is on; the sign-in
// rules it runs are frame/startup/login.h.
#include <QDialog>

class QLineEdit;

namespace sp::db {
class Database;
}

namespace sp::forms {

class LoginDialog : public QDialog {
  Q_OBJECT
 public:
  static constexpr char kName[] = "password";

  explicit LoginDialog(db::Database& db, QWidget* parent = nullptr);

  QLineEdit* accountBox() const { return account_; }
  QLineEdit* passwordBox() const { return password_; }
  // "進入系統": signs in and closes with Accepted, or shows the refusal and stays open.
  void enter();
  // "放棄登入": closes with Rejected.
  void abandon();

  void reject() override;  // Escape does not abandon: only the button does

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  db::Database& db_;
  QLineEdit* account_;
  QLineEdit* password_;
  bool closing_ = false;
};

// Opens the login form modally: true when a user signed in, false when abandoned.
bool runLoginDialog(db::Database& db, QWidget* parent);

}  // namespace sp::forms
