#pragma once
#include "masters/customers/ctmsatellites.h"

namespace sp::masters {

// ctmcopy: "客戶資料拷貝視窗".
class CustomerCopyDialog : public forms::FormSet {
  Q_OBJECT
 public:
  explicit CustomerCopyDialog(forms::FormSet* caller);
  forms::KeyField* codeField() const { return code_; }
  void ok();      // the box's text blank-padded or cut to 10 characters
  void quit();    // empty text
  void search();  // "...": the customer search dialog

 protected:
  void build() override;
  void created() override;

 private:
  forms::KeyField* code_ = nullptr;
};

}  // namespace sp::masters
