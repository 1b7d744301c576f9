#pragma once
// pctmgood "客戶貨號明細列印": the special-price list of one customer (layout rpctmg), opened
// modally by the special-price screen's print button with the customer code.
#include <memory>

#include "forms/framework/inputs/inputs.h"
#include "forms/framework/screens/formset.h"
#include "forms/framework/screens/printpanel.h"
#include "frame/procedures/reportout.h"
#include "platform/report/drivers.h"

namespace sp::masters {

class PctmgoodScreen : public forms::FormSet {
  Q_OBJECT
 public:
  static constexpr char kName[] = "pctmgood";
  explicit PctmgoodScreen(const QString& ctmno, QWidget* parent = nullptr);
  ~PctmgoodScreen() override;
  forms::LabeledText* codeField() const { return code_; }
  forms::PrintPanel* printPanel() const { return panel_; }

  void output(const forms::PrintRun& run);
  report::ReportResult renderTo(const QString& file, report::OutputMode mode);
  const report::ReportResult& lastResult() const { return last_; }

 private:
  bool prepare();
  QString ctmno_;
  forms::LabeledText* code_ = nullptr;
  forms::PrintPanel* panel_ = nullptr;
  std::unique_ptr<db::Cursor> work_, goods_;
  std::unique_ptr<frame::CursorDataSource> goodsSource_;
  report::Variables vars_;
  report::ReportResult last_;
};

// Opens pctmgood for a customer's list with the opener's rights (modal).
void openSpecialPriceList(const QString& ctmno, forms::FormSet* opener);
QString takeSpecialPriceListCode();

}  // namespace sp::masters
