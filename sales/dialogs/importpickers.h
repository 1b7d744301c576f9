#pragma once
// The pick windows of a sales document's imports and delivery person: the source chooser
// salcref, the seek windows seeksalc (customer orders), seekquot (quotations), seekinp (purchase
// receipts) and seeksender (delivery persons), and lookinvo over the outside invoice list.
// All run in the caller's data workspace and keep the base form set's hook (Scr_stdforms).
#include <QString>

#include "forms/framework/formset.h"
#include "forms/framework/seekwindow.h"

namespace sp::forms {
class KeyField;
class PickGrid;
}  // namespace sp::forms

namespace sp::sales {

// salcref "帶入資料選擇視窗": order, quotation or receipt number; one field at a time. Its answer
// goes to the caller's cSalctemp (trimmed, blank-filled to ten) and cType (1, 2, 3; 0 for none).
class SourceChooser : public forms::FormSet {
  Q_OBJECT
 public:
  explicit SourceChooser(forms::FormSet* caller);
  forms::KeyField* field(int kind) const;  // 1 order, 2 quotation, 3 receipt
  int kind() const { return kind_; }
  QString number() const { return number_; }
  void confirm();
  void quit();

 protected:
  void created() override;

 private:
  void followFields();
  forms::FormSet* caller_;
  forms::KeyField* fields_[3] = {};
  int kind_ = 0;
  QString number_;
};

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

// The seek lists of seeksalc, seekquot, seekinp and seeksender.
QList<forms::SeekList> importSeekLists();

// Registers the windows above and the barcode panel getbarcode.
void registerImportPickers();

}  // namespace sp::sales
