#pragma once
// lookphrase "片語參考檔查詢視窗": the pick list of a phrase-enabled field. The field selects the
// phrases it offers into a cursor of its workspace and makes it current; the list shows that
// cursor and answers the chosen phrase's text (blanks at both ends removed), or "NOSHOW".
#include "forms/framework/screens/formset.h"
#include "forms/framework/search/pickers.h"

namespace sp::forms {
class PickGrid;
}

namespace sp::admin {

class LookPhrase : public forms::FormSet {
  Q_OBJECT
 public:
  // alias: the caller's phrase cursor; row and col place the window, in character cells.
  LookPhrase(forms::FormSet* caller, const QString& alias, int row, int col);
  forms::PickGrid* showGrid() const { return grid_; }

  // The picker: over the cursor the caller has selected.
  static QVariant run(const forms::PickRequest& request);

 protected:
  void build() override;

 private:
  void choose();
  forms::FormSet* caller_;
  QString alias_;
  int row_, col_;
  forms::PickGrid* grid_ = nullptr;
};

}  // namespace sp::admin
