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

}  // namespace sp::sales
