/*
 * Declares the customer list screen, whose panel runs output() while renderTo() puts the same
 * selection into a file. Both use the members list_ and vars_ as working storage, so one run must
 * end before the next begins.
 */
#pragma once
#include "masters/customers/pctm.h"

namespace sp::masters {

class PctmScreen : public forms::FormSet {
  Q_OBJECT
 public:
  static constexpr char kName[] = "pctm";
  explicit PctmScreen(QWidget* parent = nullptr);
  ~PctmScreen() override;

  forms::CodeRangePicker* range() const { return range_; }
  forms::LabeledText* addressBox() const { return address_; }
  forms::LabeledText* areaBox() const { return area_; }
  forms::ComboBox* categoryBox() const { return category_; }
  forms::ComboBox* salesBox() const { return sales_; }
  // Counts from 1 to 5 like the udcname columns: customBox(1) is custom_[0]. The number is not
  // checked.
  forms::LabeledText* customBox(int n) const { return custom_[n - 1]; }
  forms::OptionGroup* layoutChoice() const { return layout_; }
  forms::OptionGroup* sortChoice() const { return sort_; }
  forms::PrintPanel* printPanel() const { return panel_; }

  CustomerListChoice choice() const;
  // One output of the panel.
  void output(const forms::PrintRun& run);
  // The same list into a file (what the previewer saves); also used by the tests.
  report::ReportResult renderTo(const QString& file, report::OutputMode mode);
  // A default result after a run that found no customers.
  const report::ReportResult& lastResult() const { return last_; }

 protected:
  bool setup() override;
  void created() override;

 private:
  forms::Section choiceFields();
  bool prepare();
  void layoutChosen(int layout);
  forms::CodeRangePicker* range_ = nullptr;
  forms::LabeledText *address_ = nullptr, *area_ = nullptr;
  forms::ComboBox *category_ = nullptr, *sales_ = nullptr;
  std::array<forms::LabeledText*, 5> custom_{};
  forms::OptionGroup *layout_ = nullptr, *sort_ = nullptr;
  forms::PrintPanel* panel_ = nullptr;
  // Filled by prepare() and emptied at the end of each run, so it holds rows only while a report
  // is being made.
  CustomerList list_;
  report::Variables vars_;
  report::ReportResult last_;
};

}  // namespace sp::masters
