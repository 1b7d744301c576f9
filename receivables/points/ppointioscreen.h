#pragma once
// ppointio "客戶點數異動明細表": for one customer and a period, the bills that moved its points,
// cash points or prepaid money, each showing that customer's share; printed through rppointio.
#include "forms/framework/controls/keyfield.h"
#include "forms/framework/controls/rangepicker.h"
#include "forms/framework/inputs/inputs.h"
#include "forms/framework/screens/formset.h"
#include "forms/framework/screens/printpanel.h"
#include "platform/report/drivers.h"
#include "receivables/points/pointsrules.h"

namespace sp::receivables {

class PpointioScreen : public forms::FormSet {
  Q_OBJECT
 public:
  static constexpr char kName[] = "ppointio";
  explicit PpointioScreen(QWidget* parent = nullptr);

  forms::RangePicker* period() const { return period_; }
  forms::KeyField* customerBox() const { return customer_; }
  forms::LabeledText* nameBox() const { return name_; }
  forms::CommandButton* searchButton() const { return search_; }
  forms::PrintPanel* printPanel() const { return panel_; }

  PointMovementChoice choice() const;
  void output(const forms::PrintRun& run);
  report::ReportResult renderTo(const QString& file, report::OutputMode mode);
  const report::ReportResult& lastResult() const { return last_; }
  // The name shown for the code in the box (blank when it is not on file).
  void showName();

 protected:
  void build() override;
  void created() override;

 private:
  std::unique_ptr<db::Cursor> prepare(report::Variables* vars);
  void searchCustomer();
  forms::RangePicker* period_ = nullptr;
  forms::KeyField* customer_ = nullptr;
  forms::LabeledText* name_ = nullptr;
  forms::CommandButton* search_ = nullptr;
  forms::PrintPanel* panel_ = nullptr;
  report::ReportResult last_;
};

void registerPpointio();

}  // namespace sp::receivables
