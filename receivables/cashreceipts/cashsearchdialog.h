#pragma once
// cashinsfmt, "收款沖帳查詢處理": a cash receipt by its number as typed, or the receipts of a
// date range (and a customer) listed in lookcashin. The opener's cCashino gets the number typed,
// the number picked from the list (ten blanks when none), or "NOSHOW" and four blanks on quit.
#include "forms/framework/controls/buttons.h"
#include "forms/framework/controls/keyfield.h"
#include "forms/framework/controls/rangepicker.h"
#include "forms/framework/screens/formlayout.h"
#include "forms/framework/screens/formset.h"

namespace sp::receivables {

class CashSearchDialog : public forms::FormSet {
  Q_OBJECT
 public:
  explicit CashSearchDialog(forms::FormSet* opener);
  forms::KeyField* numberField() const { return number_; }
  forms::RangeBox* fromBox() const { return from_; }
  forms::RangeBox* toBox() const { return to_; }
  forms::KeyField* customerField() const { return customer_; }
  forms::TextBox* customerName() const { return name_; }
  forms::CommandButton* customerSearch() const { return search_; }
  forms::CommandButton* okButton() const { return ok_; }
  forms::CommandButton* quitButton() const { return quit_; }

  void confirm();
  void quit();
  // Leaving the number: the receipt's customer and date shown, the other fields closed while a
  // number is there.
  void numberLeft();
  void showCustomerName();
  void searchCustomer();

  static QString run(forms::FormSet* opener);

 protected:
  void created() override;

 private:
  forms::FormLayout fields();
  void followNumber();
  void noCloseBox();
  forms::FormSet* opener_;
  forms::KeyField *number_ = nullptr, *customer_ = nullptr;
  forms::RangeBox *from_ = nullptr, *to_ = nullptr;
  forms::TextBox* name_ = nullptr;
  forms::CommandButton *search_ = nullptr, *ok_ = nullptr, *quit_ = nullptr;
};

}  // namespace sp::receivables
