/*
 * Declares the filter screen for the point balance list and exposes its controls, filter and last
 * result to other code. build() must have run before the accessors or choice() are useful, because
 * the control pointers start as null.
 */
#pragma once
// pctmpoint "客戶點數餘額明細表": the customers' point balances by code range, company address,
// areas, category, salesperson and custom fields, printed through rpctmpoint.
#include <array>

#include "forms/framework/controls/rangepicker.h"
#include "forms/framework/inputs/inputs.h"
#include "forms/framework/screens/formset.h"
#include "forms/framework/screens/printpanel.h"
#include "masters/customers/pctm.h"
#include "platform/report/drivers.h"

namespace sp::receivables {

class PctmpointScreen : public forms::FormSet {
  Q_OBJECT
 public:
  static constexpr char kName[] = "pctmpoint";
  explicit PctmpointScreen(QWidget* parent = nullptr);

  forms::CodeRangePicker* range() const { return range_; }
  forms::LabeledText* addressBox() const { return address_; }
  forms::LabeledText* areaBox() const { return area_; }
  forms::ComboBox* categoryBox() const { return category_; }
  forms::ComboBox* salesBox() const { return sales_; }
  // n must be 1 to 5: customBox(1) returns custom_[0], the box named Text3.
  forms::LabeledText* customBox(int n) const { return custom_[n - 1]; }
  forms::PrintPanel* printPanel() const { return panel_; }

  masters::CustomerListChoice choice() const;
  void output(const forms::PrintRun& run);
  report::ReportResult renderTo(const QString& file, report::OutputMode mode);
  // Default-constructed until a run, and again after a run that found no rows.
  const report::ReportResult& lastResult() const { return last_; }

 protected:
  void build() override;
  void created() override;

 private:
  // Returns true only when there are rows to print; the variables are set in that case alone.
  bool prepare(masters::CustomerList* list, report::Variables* vars);
  forms::CodeRangePicker* range_ = nullptr;
  forms::LabeledText *address_ = nullptr, *area_ = nullptr;
  forms::ComboBox *category_ = nullptr, *sales_ = nullptr;
  std::array<forms::LabeledText*, 5> custom_{};
  forms::PrintPanel* panel_ = nullptr;
  report::ReportResult last_;
};

void registerPctmpoint();

}  // namespace sp::receivables
