#pragma once
// company "公司資料建立系統": the invoice issuers of GA, one row each, in code order. Its windows:
// the pick window seekcompany (the picker of every issuer-code field), the search dialog
// companysfmt, the browse window lookcompanybrs and the adjust window scr_company.
#include <QString>
#include <QStringList>

#include "forms/framework/screens/formlayout.h"
#include "forms/framework/screens/screens.h"
#include "invoice/codecombo.h"
#include "invoice/companyrules.h"

namespace sp::invoice {

class CompanyScreen : public forms::RecordScreen {
  Q_OBJECT
 public:
  static constexpr char kName[] = "company";  // its name in the screen registry
  explicit CompanyScreen(QWidget* parent = nullptr);
  forms::KeyField* codeField() const { return code_; }
  CodeCombo* checkDigit() const { return chk_; }
  CodeCombo* printFormat() const { return form_; }
  void showCode(const QString& code);
  void search();
  void browse();

 protected:
  bool setup() override;
  void build() override;

 private:
  forms::Section fields();
  forms::Field codeList(const char* name, const char* caption, const char* field, const char* nameCaption,
                        const CodeList& l, CodeCombo** combo, forms::TextBox** nameBox);
  forms::Field fixedList(const char* name, const char* caption, const char* field, const QStringList& entries,
                         CodeCombo** combo);
  void save();
  void showNames();
  forms::KeyField* code_ = nullptr;
  forms::CommandButton* calendars_[3] = {};
  CodeCombo *area_ = nullptr, *kind_ = nullptr, *pay_ = nullptr, *chk_ = nullptr, *form_ = nullptr;
  forms::TextBox *areaName_ = nullptr, *kindName_ = nullptr, *payName_ = nullptr;
  CodeList areas_, kinds_, pays_;
};

// A calendar key for the date field dateName of the form: while adding or editing it opens
// "萬年曆" and the picked day becomes the field's date; in other states it is disabled.
forms::SideButton calendarButton(forms::FormSet* form, const QString& name, const QString& dateName);

void registerCompany();

}  // namespace sp::invoice
