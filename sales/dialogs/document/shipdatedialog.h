/*
 * Takes only the caller, with no edit state or text, because the date lives in a bound column and
 * not in a member.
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

class ShipDateDialog : public forms::FormSet {
  Q_OBJECT
 public:
  explicit ShipDateDialog(forms::FormSet* caller);
  void confirm();

 protected:
  void build() override;
  void created() override;
};

}  // namespace sp::sales
