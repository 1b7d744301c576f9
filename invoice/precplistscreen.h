#pragma once
// precplist "發票狀況明細": the invoice status list of one month. Each output button of the print
// panel builds the list again and prints it.
#include "forms/framework/controls/keyfield.h"
#include "forms/framework/controls/rangepicker.h"
#include "forms/framework/inputs/inputs.h"
#include "forms/framework/screens/formset.h"
#include "forms/framework/screens/printpanel.h"
#include "invoice/precplist.h"
#include "platform/report/expression.h"

namespace sp::invoice {

// The variables the layout reads.
void statusListVariables(report::Variables& v, const StatusListCriteria& c, const QString& titlename);

class PRecpListScreen : public forms::FormSet {
  Q_OBJECT
 public:
  static constexpr char kName[] = "precplist";  // its name in the screen registry
  explicit PRecpListScreen(QWidget* parent = nullptr);
  forms::TextBox* year() const { return year_; }
  forms::TextBox* month() const { return month_; }
  forms::KeyField* issuer() const { return issuer_; }
  forms::TextBox* issuerName() const { return issuerName_; }
  forms::RangePicker* period() const { return period_; }
  forms::PrintPanel* panel() const { return panel_; }
  StatusListCriteria criteria() const;
  bool output(const forms::PrintRun& run);

 protected:
  bool setup() override { return true; }
  void build() override;
  void created() override;

 private:
  void showIssuerName();
  forms::TextBox *year_ = nullptr, *month_ = nullptr, *issuerName_ = nullptr;
  forms::KeyField* issuer_ = nullptr;
  forms::RangePicker* period_ = nullptr;
  forms::PrintPanel* panel_ = nullptr;
};

// Registers precplist, p2recplist and their adjust windows.
void registerRecpLists();

}  // namespace sp::invoice
