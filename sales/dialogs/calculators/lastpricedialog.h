/*
 * Declares the earlier-price picker, whose result can be read through answer(), the key value or a
 * property set on the caller.
 */
#pragma once
#include <QString>
#include <QVariant>
#include "sales/dialogs/calculators/calcdialogs.h"
#include "sales/dialogs/calculators/numberfield.h"

#include "forms/framework/inputs/inputs.h"
#include "forms/framework/screens/formset.h"
#include "platform/db/decimal.h"
#include "sales/documents/formula.h"

class QTableWidget;
class QLabel;

namespace sp::forms {
class PickGrid;
}

namespace sp::sales {

// `lookprice` "最近銷貨售價": the earlier sales prices the form prepared, one picked.
class LastPriceDialog : public forms::FormSet {
  Q_OBJECT
 public:
  explicit LastPriceDialog(forms::FormSet* caller);
  forms::PickGrid* grid() const { return grid_; }
  db::Decimal answer() const { return answer_; }
  void pick();
  void cancel();

 protected:
  void build() override;
  void created() override;

 private:
  forms::FormSet* caller_;
  // Fixed at construction; a later change of the caller's selected cursor does not affect this
  // dialog. Empty when there is no caller.
  QString alias_;
  forms::PickGrid* grid_ = nullptr;
  // Holds kNoPriceChosen until pick() succeeds.
  db::Decimal answer_ = kNoPriceChosen;
};

}  // namespace sp::sales
