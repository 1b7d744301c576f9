/*
 * Declares the contact dialog, whose boxes exist only once build() has run.
 */
#pragma once
#include <QString>
#include <array>
#include <optional>
#include "sales/dialogs/document/smalldialogs.h"

#include "forms/framework/inputs/inputs.h"
#include "forms/framework/screens/formset.h"

namespace sp::db {
class Database;
}

namespace sp::sales {

class ContactsDialog : public forms::FormSet {
  Q_OBJECT
 public:
  ContactsDialog(forms::FormSet* caller, forms::EditState state, const QString& ctmno);
  forms::LabeledText* contact() const { return contact_; }
  void leaveContact();

 protected:
  void build() override;
  void created() override;

 private:
  forms::EditState state_;
  // Customer for the # shortcut, and for the nine contacts when no document row is current.
  QString ctmno_;
  forms::LabeledText* contact_ = nullptr;
  // Contact n is at index n - 1; null until build() fills them.
  std::array<forms::LabeledText*, 9> others_{};
};

}  // namespace sp::sales
