#pragma once
// The search dialogs supssfmt ("廠商資料查詢", suppliers), conssfmt ("消費者查詢視窗",
// consumers of CS) and ctmsfmt ("客戶主檔查詢視窗", customers). The user types one criterion (code, uniform number,
// phone, name, short name, address, salesperson) and up to five user-field filters; OK finds the code: the code itself,
// the first row of the uniform number, or a list search whose multi-hit list chooses among several. The code comes back
// through the caller's variable, which keeps its value when nothing is found.
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

#include "forms/framework/controls/keyfield.h"
#include "forms/framework/inputs/inputs.h"
#include "forms/framework/screens/formlayout.h"
#include "forms/framework/screens/formset.h"
#include "forms/framework/search/listsearch.h"
#include "forms/framework/search/pickers.h"
#include "forms/framework/search/seekwindow.h"

namespace sp::forms {

// What the dialog's fields hold when OK is pressed.
struct SearchCriteria {
  QString code, idno, phone, name, shortName, address, sales;
  QStringList userFields;  // the five user fields, in order
};

// The searches without a window: the code found, nullopt when nothing was found.
// openList opens the multi-hit list over the workspace's selected table.
std::optional<QString> searchSuppliers(frame::Workspace& ws, const SearchCriteria& c,
                                       const std::function<QString()>& openList);
std::optional<QString> searchConsumers(frame::Workspace& ws, const SearchCriteria& c,
                                       const std::function<QString()>& openList);
// Customers: the phone a literal prefix, name, short name and address a literal
// case-sensitive contains; the tax ID reads the stored table by itself, so the caller's
// customer cursor keeps its order and row. openList gets the list's name: lookctm for
// phone, name, short name and address, lookcsales for the salesperson and none.
std::optional<QString> searchCustomers(frame::Workspace& ws, const SearchCriteria& c,
                                       const std::function<QString(const QString& list)>& openList);

class SearchDialog : public FormSet {
  Q_OBJECT
 public:
  enum class Kind { Supplier, Consumer, Customer };
  SearchDialog(Kind kind, FormSet* caller, const QString& initialCode);

  Kind kind() const { return kind_; }
  // The caller's variable (cSupno, cConsno, cCtmno) as the dialog leaves it.
  QString code() const { return code_; }
  KeyField* codeField() const { return code_f_; }
  KeyField* salesField() const { return sales_f_; }             // conssfmt and ctmsfmt
  LabeledText* criterion(const QString& name) const;            // Getkey1 ...
  LabeledText* userField(int n) const { return user_[n - 1]; }  // 1..5: Getkey5, 13, 14, 17, 20
  CommandButton* okButton() const { return ok_; }
  CommandButton* quitButton() const { return quit_; }
  bool wide() const { return wide_; }
  SearchCriteria criteria() const;

  // Opens the dialog modally; `code` is the caller's variable. True when the dialog opened.
  static bool run(Kind kind, FormSet* caller, QString& code);

 protected:
  bool setup() override;
  void build() override;
  void created() override;

 private:
  void makeFields();
  Section fieldColumns() const;
  void makeButtons();
  void connectOneCriterion();
  void onOk();
  void onQuit();
  // Typing in `source`: holding text it disables `off`; emptied it enables `on`.
  void rule(QLineEdit* source, const QList<QWidget*>& off, const QList<QWidget*>& on);

  Kind kind_;
  FormSet* caller_;
  QString code_;
  KeyField* code_f_ = nullptr;
  KeyField* sales_f_ = nullptr;
  LabeledText *idno_ = nullptr, *phone_ = nullptr, *name_ = nullptr, *short_ = nullptr, *address_ = nullptr;
  LabeledText* user_[5] = {};
  CommandButton *ok_ = nullptr, *quit_ = nullptr;
  bool wide_ = false;
};

// The form name of a search dialog: supssfmt, conssfmt or ctmsfmt.
QString dialogName(SearchDialog::Kind kind);

}  // namespace sp::forms
