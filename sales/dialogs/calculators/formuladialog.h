#pragma once
#include <QString>
#include <QVariant>
#include "sales/dialogs/calculators/calcdialogs.h"
#include "sales/dialogs/calculators/numberfield.h"

#include "forms/framework/inputs/inputs.h"
#include "forms/framework/screens/formset.h"
#include "platform/db/decimal.h"
#include "sales/documents/formula.h"
#include "sales/documents/formulacalculator.h"

class QTableWidget;
class QLabel;

namespace sp::forms {
class PickGrid;
}

namespace sp::sales {

// `getoqtyw` "出貨數量計算" and `getpricew` "單價換算視窗": a stored formula over five named
// factors; the price form multiplies its value by a list price.
class FormulaDialog : public forms::FormSet {
  Q_OBJECT
 public:
  FormulaDialog(forms::FormSet* caller, FormulaCalculator::Kind kind, const QString& request);
  QString answer() const { return keyValue().toString(); }
  const FormulaCalculator& calculator() const { return calc_; }
  void tryIt();
  void ok();
  void cancel();

 protected:
  void build() override;
  void created() override;

 private:
  void readBoxes();
  void showResults();
  FormulaCalculator calc_;
  NumberField* value_[5] = {};
  forms::TextBox* formula_ = nullptr;
  NumberField* result_ = nullptr;
  NumberField* listPrice_ = nullptr;  // price form only
  NumberField* converted_ = nullptr;
  CalcButtons buttons_;
};

}  // namespace sp::sales
