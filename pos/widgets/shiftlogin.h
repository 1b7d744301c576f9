#pragma once
// The shift login "換班登入作業" in its two forms: `class`, which a cashier passes before the
// ordering screen opens (it records the user and the shift, then opens output3), and `class2`,
// the shift change the ordering screen's shift key opens (it hands the employee and the shift
// back to the bill and opens nothing). ShiftRules holds what the OK key decides; the window is
// the touch pad and the boxes around it.
#include <QString>
#include <optional>

#include "forms/framework/screens/formset.h"
#include "pos/widgets/shiftrules.h"

class QGridLayout;
class QLineEdit;
class QPushButton;
class QTimer;

namespace sp::forms {
class KeyField;
}

namespace sp::pos {

inline constexpr char kShiftChangeName[] = "class2";
inline constexpr char kShiftCaption[] = "換班登入作業";

// The window of both forms. The pad keys carry their captions as accessible names: the letters
// A to Z without N, the digits, "00", 倒退 and 清除, and the transfers 班別, 帳號 and 密碼 that
// move the pad's text into the shift, account and password boxes; 確定 and 取消 below.
class ShiftLogin : public forms::FormSet {
  Q_OBJECT
 public:
  static constexpr char kName[] = "class";
  // class: its own workspace; class2: the ordering screen's, `machine` the bill's stno.
  explicit ShiftLogin(QWidget* parent = nullptr);
  ShiftLogin(forms::FormSet* caller, const QString& machine);

  ShiftTwin twin() const { return twin_; }

  QLineEdit* display() const { return display_; }  // Stextbox1
  QLineEdit* shiftBox() const;                     // Fgetkey2
  QLineEdit* shiftNameBox() const { return shiftName_; }
  QLineEdit* machineBox() const { return machine_; }
  QLineEdit* accountBox() const { return account_; }
  QLineEdit* userNameBox() const { return userName_; }
  QLineEdit* passwordBox() const { return password_; }
  QLineEdit* dateBox() const { return date_; }
  QLineEdit* timeBox() const { return time_; }
  QPushButton* padKey(const QString& caption) const;

  // The pad's keys.
  void typeOnPad(const QString& chars);
  void backspace();
  void clearPad();
  void takeShift();
  void takeAccount();
  void takePassword();
  // 確定 and 取消.
  void confirm();
  void cancel();

  // class2 after it closed: the employee and the shift, nullopt when cancelled.
  std::optional<std::pair<QString, QString>> handedBack() const { return handedBack_; }

 protected:
  void build() override;
  void created() override;

 private:
  void makeBoxes();
  QWidget* padPanel();
  void padKeys();
  QLineEdit* addBox(const QString& objectName, const QString& caption, bool readOnly);
  QPushButton* addPadKey(const QString& caption, int row, int col, std::function<void()> fn, int span = 1);
  void showShiftName();
  void showUserName();
  void focusDisplay();

  ShiftTwin twin_;
  QString machineText_;
  forms::KeyField* shift_ = nullptr;
  QLineEdit *shiftName_ = nullptr, *machine_ = nullptr, *account_ = nullptr, *userName_ = nullptr, *password_ = nullptr,
            *date_ = nullptr, *time_ = nullptr, *display_ = nullptr;
  QGridLayout* keys_ = nullptr;
  QTimer* clock_ = nullptr;
  std::optional<std::pair<QString, QString>> handedBack_;
};

// Opens class2 over the ordering screen: the employee code and the shift code, nullopt when the
// pad was cancelled.
std::optional<std::pair<QString, QString>> changeShift(forms::FormSet* caller, const QString& machine);

// Registers class (a modal screen of the registry) and class2 (a picker answering a list of the
// employee and shift codes, "NOSHOW" when cancelled).
void registerShiftLogin();

}  // namespace sp::pos
