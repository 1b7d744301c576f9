#pragma once
// usermark2 "選購權限設定視窗": the optional rights of the user on the users form, ticked in a
// grid over the form's psuseritem2_v. Opened by name from the form's 選購權限 button with the
// form as caller, the account as the value and the form's edit state as the first extra
// argument; the window makes the set ready (OptionalRights) and works in the form's workspace,
// so what is ticked is saved or dropped with the user.
#include "forms/framework/controls/buttons.h"
#include "forms/framework/inputs/inputs.h"
#include "forms/framework/screens/formset.h"
#include "forms/framework/screens/linegrid.h"

namespace sp::admin {

class OptionalRightsDialog : public forms::FormSet {
  Q_OBJECT
 public:
  static constexpr char kView[] = "psuseritem2_v";
  // Grid columns: 代號, 功能說明, the ten flags, 特別說明.
  static constexpr int kFirstFlagColumn = 2;

  // caller: the users form, whose workspace holds the views; state: its edit state.
  OptionalRightsDialog(forms::FormSet* caller, forms::EditState state, const QString& account);

  forms::TextBox* accountBox() const { return account_; }
  forms::LineGrid* grid() const { return grid_; }
  forms::CommandButton* exitButton() const { return exit_; }

  // A right-click on the header of grid column `column` (0-based).
  void headerRightClick(int column);
  // A tick of a flag cell (grid column, the row's position).
  void tick(int row, int column, bool on);

 protected:
  bool setup() override;
  void build() override;
  void created() override;

 private:
  forms::EditState state_;
  QString accountText_;
  forms::TextBox* account_ = nullptr;
  forms::LineGrid* grid_ = nullptr;
  forms::CommandButton* exit_ = nullptr;
};

// The account the users form shows: its key box's text, else psusermark_v.logno.
QString shownAccount(const forms::FormSet* usersForm);

// Registers usermark2, pusermark (the rights printout) and their windows.
void registerRightsDialogs();

}  // namespace sp::admin
