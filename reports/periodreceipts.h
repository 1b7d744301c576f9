#pragma once
// pdayci "客戶期間收款明細表": the cash receipts of a period and a customer range, one row per
// receipt, by customer code and then receipt date, on separate sheets per customer or not.
#include <QDate>

#include "forms/framework/inputs.h"
#include "forms/framework/rangepicker.h"
#include "frame/data/workspace.h"
#include "reports/reportscreen.h"

namespace sp::reports {

struct PeriodReceiptSelection {
  QDate from, to;   // an invalid "from": from the first receipt on file
  QString fromCtm;  // blank: from the lowest code
  QString toCtm;
  bool separate = false;  // 分張列印: one customer a sheet (rpdayci), else rpdayci2
  OpenEnds period{}, customers{};
};

// Every receipt of cashin in the selection with all its columns and the customer's ctmname
// (empty when the customer is not on file); the layouts may print the related customer and
// currency rows.
class Pdayci {
 public:
  static constexpr char kLayout[] = "rpdayci";    // 分張列印
  static constexpr char kLayout2[] = "rpdayci2";  // one list
  static ReportOutput run(frame::Workspace& ws, const PeriodReceiptSelection& s);
};

class PeriodReceiptsScreen : public ReportScreen {
  Q_OBJECT
 public:
  static constexpr char kName[] = "pdayci";
  explicit PeriodReceiptsScreen(QWidget* parent = nullptr);
  forms::RangePicker* period() const { return period_; }
  forms::CodeRangePicker* customers() const { return customers_; }
  forms::CheckBox* separate() const { return separate_; }
  PeriodReceiptSelection selection() const;
  ReportOutput prepare() override { return Pdayci::run(ws(), selection()); }

 protected:
  void buildSelection() override;
  void fillDefaults() override;

 private:
  forms::RangePicker* period_ = nullptr;
  forms::CodeRangePicker* customers_ = nullptr;
  forms::CheckBox* separate_ = nullptr;
};

void registerPeriodReceiptReports();

}  // namespace sp::reports
