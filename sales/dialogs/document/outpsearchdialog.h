#pragma once
#include <QDate>
#include <QLabel>
#include <QString>
#include <QStringList>
#include <memory>
#include "sales/dialogs/document/outpsearch.h"

#include "forms/framework/controls/buttons.h"
#include "forms/framework/controls/keyfield.h"
#include "forms/framework/inputs/inputs.h"
#include "forms/framework/screens/formlayout.h"
#include "forms/framework/screens/formset.h"
#include "forms/framework/search/hitlist.h"
#include "forms/framework/search/pagedquery.h"
#include "masters/masterdialogs.h"

namespace sp::db {
class Cursor;
class Database;
}  // namespace sp::db

namespace sp::sales {

// outpsfmt: a number, or a date range with customer and custom keys.
class OutpSearchDialog : public forms::FormSet {
  Q_OBJECT
 public:
  explicit OutpSearchDialog(forms::FormSet* caller);

  forms::KeyField* numberField() const { return number_; }
  forms::LabeledText* fromField() const { return from_; }
  forms::LabeledText* toField() const { return to_; }
  forms::KeyField* customerField() const { return customer_; }
  forms::LabeledText* customerName() const { return name_; }
  forms::LabeledText* keyField(int n) const { return keys_[n - 1]; }  // 1..3, hidden unless the hook shows them
  forms::CommandButton* customerSearchButton() const { return search_; }
  forms::CommandButton* okButton() const { return ok_; }
  forms::CommandButton* quitButton() const { return quit_; }
  OutpCriteria criteria() const;

  // What leaving the number box does: the document's customer and date, the other boxes closed
  // while a number stands.
  void numberLeft();
  void confirm();
  void quit();
  QString answer() const { return keyValue().toString(); }

  static QString run(forms::FormSet* caller);

 private:
  forms::FormLayout fields();
  void wire();
  void showCustomerName();
  void setRangeOpen(bool open);

  forms::FormSet* caller_;
  forms::KeyField* number_ = nullptr;
  forms::LabeledText *from_ = nullptr, *to_ = nullptr, *name_ = nullptr;
  forms::KeyField* customer_ = nullptr;
  forms::LabeledText* keys_[3] = {};
  forms::CommandButton *search_ = nullptr, *ok_ = nullptr, *quit_ = nullptr;
};

}  // namespace sp::sales
