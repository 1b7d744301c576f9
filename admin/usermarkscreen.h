#pragma once
// usermark "系統權限設定": the accounts that may sign in, each with its password (kept only
// as the sign-in's salted verifier), contact data, the employee it stands for, the three
// ordering-screen marks, and one rights row per function of the function list. The rules
// of the rights rows are admin::RightsRows; the optional rights open in usermark2 and the
// printout in pusermark, both by name. seekuser picks an account.
#include "admin/rightsrows.h"
#include "forms/framework/screens/formlayout.h"
#include "forms/framework/screens/screens.h"
#include "forms/framework/search/seekwindow.h"

namespace sp::admin {

class UserMarkScreen : public forms::RecordScreen {
  Q_OBJECT
 public:
  static constexpr char kName[] = "usermark";
  explicit UserMarkScreen(QWidget* parent = nullptr);

  // Columns of the rights grid, 0-based.
  enum Column { Funno, Funname, Ok0, Ok9 = Ok0 + 9, Rem };

  const RightsRows& rights() const { return rights_; }
  forms::LabeledText* passwordField() const { return password_; }
  forms::LineGrid* rightsGrid() const { return grid_; }
  forms::CommandButton* optionalButton() const { return optional_; }
  // "管理者密碼": the administrator's password (sapwd).
  forms::CommandButton* adminPasswordButton() const { return adminPassword_; }

  // "選購權限": the optional rights set made ready (adding or editing), then usermark2.
  void openOptionalRights();

 protected:
  bool setup() override;
  void build() override;
  void created() override;
  void onNew() override;
  void onEdit() override;
  bool beforeSave() override;

 private:
  forms::Section recordFields();
  void makeRightsGrid();
  void setBarButtons();
  void save();
  void printRights();
  void clearPassword();
  QString account() const;

  RightsRows rights_;
  forms::LabeledText* password_ = nullptr;
  forms::ComboBox* sales_ = nullptr;
  forms::LineGrid* grid_ = nullptr;
  forms::CommandButton* optional_ = nullptr;
  forms::CommandButton* adminPassword_ = nullptr;
};

// seekuser: accounts and names from the given account on.
forms::SeekList userSeekList();

// Registers usermark and seekuser.
void registerUsermark();

}  // namespace sp::admin
