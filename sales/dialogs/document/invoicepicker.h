#pragma once
#include <QString>
#include "sales/dialogs/document/importpickers.h"

#include "forms/framework/screens/formset.h"
#include "forms/framework/search/seekwindow.h"

namespace sp::forms {
class KeyField;
class PickGrid;
}  // namespace sp::forms

namespace sp::sales {

// lookinvo "INVOICE NO.選擇視窗": lists the caller's selected cursor; answers the first ten
// characters of the chosen invono (also in the caller's cInvono), blank when quit.
class InvoicePicker : public forms::FormSet {
  Q_OBJECT
 public:
  explicit InvoicePicker(forms::FormSet* caller);
  forms::PickGrid* grid() const { return grid_; }
  QString chosen() const { return chosen_; }

 private:
  void pick();
  forms::FormSet* caller_;
  QString alias_;
  forms::PickGrid* grid_ = nullptr;
  QString chosen_;
};

}  // namespace sp::sales
