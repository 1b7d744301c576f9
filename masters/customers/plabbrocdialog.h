#pragma once
#include "masters/customers/plabelcscreen.h"

namespace sp::masters {

class PlabbrocDialog : public forms::FormSet {
  Q_OBJECT
 public:
  // Works on the caller's label list under `alias`.
  // quitted: set by the quit button (the list is not printed).
  PlabbrocDialog(forms::FormSet* caller, const QString& alias, bool* quitted);
  forms::LineGrid* lineGrid() const { return grid_; }
  forms::CommandButton* okButton() const { return ok_; }
  forms::CommandButton* quitButton() const { return quit_; }
  // A cell typed as the user would (the address rule and the upper-case code included).
  bool typeCell(int row, int column, const QString& text);
  void addressPad(int row);  // right-click on the address: getaddr

 private:
  forms::LineGrid* grid_ = nullptr;
  forms::CommandButton *ok_ = nullptr, *quit_ = nullptr;
  QString alias_;
  bool* quitted_;
};

}  // namespace sp::masters
