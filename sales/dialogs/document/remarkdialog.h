/*
 * Carries the opener's edit state and text from construction to the built form, and the edited
 * text back through the key value.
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

class RemarkDialog : public forms::FormSet {
  Q_OBJECT
 public:
  RemarkDialog(forms::FormSet* caller, forms::EditState state, const QString& text, const QString& tradeno);
  forms::RemarkBox* box() const { return box_; }
  QString answer() const { return keyValue().toString(); }
  void closeDialog();

 protected:
  void build() override;
  void created() override;

 private:
  forms::EditState state_;
  QString text_;
  // Null until build() has created the controls, so box() is of use only after that.
  forms::RemarkBox* box_ = nullptr;
};

}  // namespace sp::sales
