/*
 * Declares the discount dialog, whose calculator holds the figures while its boxes show them and
 * take the rate.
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

// `getprice` "輸入折數": the undiscounted price times a rate.
class DiscountDialog : public forms::FormSet {
  Q_OBJECT
 public:
  DiscountDialog(forms::FormSet* caller, const db::Decimal& rate);
  // Empty until ok() succeeds, and empty again after cancel().
  QString answer() const { return keyValue().toString(); }
  void tryIt();
  void ok();
  void cancel();

 protected:
  void build() override;
  void created() override;

 private:
  // Filled by the constructor; afterwards the dialog writes only the rate into it, and tryIt()
  // sets its result.
  DiscountCalculator calc_;
  // The box pointers are null until build() has run.
  NumberField* price2_ = nullptr;
  NumberField* rate_ = nullptr;
  NumberField* result_ = nullptr;
  CalcButtons buttons_;
};

}  // namespace sp::sales
