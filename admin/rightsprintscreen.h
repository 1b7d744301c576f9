#pragma once
// pusermark "系統權限設定資料列印": the rights printout of the user on the users form. Opened by
// name, modal, with the account as the value and the users form as caller (whose open views
// it prints); without them it prints the stored user of that account. Its print panel is not
// limited by the user's rights.
#include "admin/rightsprintout.h"
#include "forms/framework/inputs/inputs.h"
#include "forms/framework/screens/formset.h"
#include "forms/framework/screens/printpanel.h"

namespace sp::admin {

class RightsPrintScreen : public forms::FormSet {
  Q_OBJECT
 public:
  RightsPrintScreen(forms::FormSet* usersForm, const QString& account);

  forms::TextBox* accountBox() const { return account_; }
  forms::PrintPanel* printPanel() const { return panel_; }

  // The panel's run: the prepared rows to xreport2, then dropped.
  void output(const forms::PrintRun& run);
  const report::ReportResult& lastResult() const { return last_; }

 protected:
  void build() override;
  void created() override;

 private:
  QString accountText_;
  forms::TextBox* account_ = nullptr;
  forms::PrintPanel* panel_ = nullptr;
  report::ReportResult last_;
};

// Registers the printout as the window pusermark.
void registerPusermark();

}  // namespace sp::admin
