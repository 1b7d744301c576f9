#pragma once
// What the shift login's OK key decides (ShiftLogin, class and class2): the shift, the account
// and password through the login's verifier, then the rights.
#include <QString>
#include <optional>

namespace sp::db {
class Database;
}

namespace sp::pos {

enum class ShiftTwin {
  Login,   // class: before the ordering screen
  Change,  // class2: from the ordering screen's shift key
};

inline constexpr char kMsgShiftUnknown[] = "S 班別代號不存在,請檢查";
inline constexpr char kMsgShiftBlank[] = "S 班別代號未輸入,請檢查";
inline constexpr char kMsgShiftNotVerified[] = "S 無法通過驗證,請重新輸入密碼";
inline constexpr char kMsgShiftNoRights[] = "W使用等級未建立,請洽系統管理員";
inline constexpr char kMsgShiftDenied[] = "S 使用權限不足,不可使用此功能";

struct ShiftOutcome {
  bool ok = false;
  QString message;            // the refusal to show; empty on success
  bool focusAccount = false;  // the refusal sends the focus to the account box
  bool openOrdering = false;  // class: open output3 (3, 1) now
  QString salesno;            // class2: the user's employee code
  QString schno;              // the shift code as typed, trimmed
};

class ShiftRules {
 public:
  explicit ShiftRules(db::Database& db) : db_(db) {}

  // schname of the first shift of that code (stored order); nullopt when there is none.
  std::optional<QString> shiftName(const QString& code) const;
  // salesname of the employee of the user whose account is exactly `account` (blanks at the
  // ends do not count); nullopt when there is no such user or employee.
  std::optional<QString> employeeName(const QString& account) const;

  // The OK key: the shift, then the account and password through the login's verifier, then the
  // rights. On success the rights matrix holds the user's rights alone (a cell without a row of
  // the user denies), _xnowuser and the ordering marks are the user's, and the shift is recorded
  // in _xschno. A refusal changes nothing, except that class resets the shift to NOSHOW where the
  // password fails or the ordering right is missing.
  ShiftOutcome confirm(ShiftTwin twin, const QString& shift, const QString& account, const QString& password) const;

 private:
  db::Database& db_;
};

}  // namespace sp::pos
