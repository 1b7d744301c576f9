/*
 * Declares the three-unit quantity dialog; calc_ holds the working values and the widget pointers
 * are the view onto them.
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
#include "sales/documents/threeunitcalculator.h"

class QTableWidget;
class QLabel;

namespace sp::forms {
class PickGrid;
}

namespace sp::sales {

// `getoqty` "出貨數量計算": large x factor 1 + middle x factor 2 + small.
class QuantityDialog : public forms::FormSet {
  Q_OBJECT
 public:
  QuantityDialog(forms::FormSet* caller, const QString& request);
  // Reads as the cancel answer until ok() succeeds.
  QString answer() const { return keyValue().toString(); }
  void tryIt();
  void ok();
  void cancel();

 protected:
  void build() override;
  void created() override;

 private:
  // Must run before calc_ computes, since typing does not reach calc_ by itself.
  void readBoxes();
  ThreeUnitCalculator calc_;
  // All widget pointers are null until build() has run, so tryIt() and ok() must not be called
  // earlier.
  NumberField* qty_[3] = {};     // pqty1, pqty2, pqty4
  NumberField* factor_[2] = {};  // pquan1, pquan2
  NumberField* result_ = nullptr;
  CalcButtons buttons_;
};

}  // namespace sp::sales
