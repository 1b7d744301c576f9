#pragma once
// p2recplist "二聯式發票免稅明細表": the duplicate invoices' tax-free list over a period and a
// range of numbers. Each output button of the print panel builds the list again and prints it.
#include "forms/framework/controls/rangepicker.h"
#include "forms/framework/screens/formset.h"
#include "forms/framework/screens/printpanel.h"
#include "invoice/p2recplist.h"
#include "platform/report/expression.h"

namespace sp::invoice {

// The variables the layout reads.
void duplicateListVariables(report::Variables& v, const DuplicateListCriteria& c);

class P2RecpListScreen : public forms::FormSet {
  Q_OBJECT
 public:
  static constexpr char kName[] = "p2recplist";  // its name in the screen registry
  explicit P2RecpListScreen(QWidget* parent = nullptr);
  forms::RangePicker* dates() const { return dates_; }
  forms::RangePicker* numbers() const { return numbers_; }
  forms::PrintPanel* panel() const { return panel_; }
  DuplicateListCriteria criteria() const;
  bool output(const forms::PrintRun& run);

 protected:
  bool setup() override { return true; }
  void build() override;
  void created() override;

 private:
  forms::RangePicker *dates_ = nullptr, *numbers_ = nullptr;
  forms::PrintPanel* panel_ = nullptr;
};

}  // namespace sp::invoice
