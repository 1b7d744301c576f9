#pragma once
// The print screens of the invoice lists: precplist (發票狀況明細) and p2recplist (二聯免稅明細).
// Each output button of the print panel builds the list again and prints it.
#include "forms/framework/formset.h"
#include "forms/framework/inputs.h"
#include "forms/framework/keyfield.h"
#include "forms/framework/printpanel.h"
#include "forms/framework/rangepicker.h"
#include "invoice/p2recplist.h"
#include "invoice/precplist.h"
#include "platform/report/expression.h"

namespace sp::invoice {

// The variables the layouts read.
void statusListVariables(report::Variables& v, const StatusListCriteria& c, const QString& titlename);
void duplicateListVariables(report::Variables& v, const DuplicateListCriteria& c);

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

// Registers precplist, p2recplist and their adjust windows.
void registerRecpLists();

}  // namespace sp::invoice
