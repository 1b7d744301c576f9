/*
 * Declares the line remark dialog, which keeps the edit state given at construction until
 * created() applies it to the built form.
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

class LineRemarkDialog : public forms::FormSet {
  Q_OBJECT
 public:
  LineRemarkDialog(forms::FormSet* caller, forms::EditState state);
  void closeDialog();

 protected:
  void build() override;
  void created() override;

 private:
  forms::EditState state_;
};

}  // namespace sp::sales
