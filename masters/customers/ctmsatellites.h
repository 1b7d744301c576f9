#pragma once
// The small windows of the customer master. Each works in the master's data workspace; the
// four record windows are bound to its current buffered ctm row, so what they change is saved
// or reverted with that row, and they take the master's edit state: open only while it adds
// or edits. Opened by name through the pickers (registerCustomerSatellites):
//   ctmm          the extra page: English names, invoice title, personal data, bank data
//   attention     contacts 2 to 10
//   ctmsusr       the five custom fields
//   ctmpict       four pictures
//   ctmcopy       the code of the customer to copy from (ten characters) or empty
//   lookctmprice  the customer's sales lines (value: the alias of the prepared list)
#include "forms/framework/formlayout.h"
#include "forms/framework/formset.h"
#include "forms/framework/inputs.h"
#include "forms/framework/keyfield.h"

namespace sp::forms {
class PickGrid;
}

namespace sp::masters {

// ctmm, attention, ctmsusr, ctmpict.
class CustomerRowWindow : public forms::FormSet {
  Q_OBJECT
 public:
  enum class Kind { More, Contacts, CustomFields, Pictures };
  CustomerRowWindow(Kind kind, forms::FormSet* caller);
  void close();         // what was typed goes into the row
  void openCalendar();  // ctmm: the calendar on birthdate

 protected:
  void build() override;
  void created() override;

 private:
  forms::FormLayout moreLayout();
  forms::Section contactRows();
  forms::Section customFieldRows();
  forms::Section pictureRows();
  void connectMore();
  Kind kind_;
  forms::FormSet* caller_;
  forms::LabeledText* taxId_ = nullptr;
  forms::LabeledText* birth_ = nullptr;
  forms::ComboBox* schooling_ = nullptr;  // 最高學歷
};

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

// lookctmprice: "客戶銷貨記錄查詢視窗", the list the master prepared; every button closes.
class CustomerSalesWindow : public forms::FormSet {
  Q_OBJECT
 public:
  CustomerSalesWindow(forms::FormSet* caller, const QString& alias);
  forms::PickGrid* list() const { return grid_; }

 protected:
  void build() override;

 private:
  QString alias_;
  forms::PickGrid* grid_ = nullptr;
};

void registerCustomerSatellites();

}  // namespace sp::masters
