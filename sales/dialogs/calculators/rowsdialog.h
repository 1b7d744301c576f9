#pragma once
#include <QString>
#include <QVariant>
#include "sales/dialogs/calculators/calcdialogs.h"
#include "sales/dialogs/calculators/numberfield.h"

#include "forms/framework/inputs/inputs.h"
#include "forms/framework/screens/formset.h"
#include "platform/db/decimal.h"
#include "sales/documents/formula.h"
#include "sales/documents/rowscalculator.h"

class QTableWidget;
class QLabel;

namespace sp::forms {
class PickGrid;
}

namespace sp::sales {

// `getoqtyf` "運算式計算": rows of length and pieces joined by their operators, times a
// coefficient; the rows stay with the line.
class RowsDialog : public forms::FormSet {
  Q_OBJECT
 public:
  RowsDialog(forms::FormSet* caller, const QString& rem1);
  const RowsCalculator& calculator() const { return calc_; }
  const RowsCalculator::Result& result() const { return result_; }
  QTableWidget* rowsGrid() const { return grid_; }
  void tryIt();
  void ok();
  void cancel();
  // The grid as a user works it: entering it, moving down past the last row, deleting.
  void enterGrid();
  void appendRow();
  void deleteRow();

 protected:
  void build() override;
  void created() override;

 private:
  static RowsCalculator fromCaller(forms::FormSet* caller, const QString& rem1);
  void showRows();
  void showRow(int i);
  void cellEdited(int row, int column);
  void readBoxes();
  void hand(const RowsCalculator::Result& r);
  void editHook();
  forms::FormSet* caller_;
  RowsCalculator calc_;
  RowsCalculator::Result result_;
  QTableWidget* grid_ = nullptr;
  NumberField* coefficient_ = nullptr;
  NumberField* quantity_ = nullptr;
  NumberField* detail_ = nullptr;
  forms::LabeledText* defaultOp_ = nullptr;
  CalcButtons buttons_;
  bool filling_ = false;
};

}  // namespace sp::sales
