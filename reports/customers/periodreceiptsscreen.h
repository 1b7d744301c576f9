/*
 * Declares the screen that asks for a period, a customer range and separate printing, and passes
 * the answers to PeriodReceiptsReport::run when prepare is called.
 */
#pragma once
#include <QDate>
#include "reports/customers/periodreceipts.h"

#include "forms/framework/controls/rangepicker.h"
#include "forms/framework/inputs/inputs.h"
#include "frame/data/workspace.h"
#include "reports/customers/periodreceiptsreport.h"
#include "reports/framework/reportscreen.h"

namespace sp::reports {

class PeriodReceiptsScreen : public ReportScreen {
  Q_OBJECT
 public:
  // Same text as PeriodReceiptsReport::kName but a constant of its own, so the two must be changed
  // together.
  static constexpr char kName[] = "pdayci";
  explicit PeriodReceiptsScreen(QWidget* parent = nullptr);
  forms::RangePicker* period() const { return period_; }
  forms::CodeRangePicker* customers() const { return customers_; }
  forms::CheckBox* separate() const { return separate_; }
  PeriodReceiptSelection selection() const;
  ReportOutput prepare() override { return PeriodReceiptsReport::run(ws(), selection()); }

 protected:
  void buildSelection() override;
  void fillDefaults() override;

 private:
  // The three controls stay null until buildSelection has run.
  forms::RangePicker* period_ = nullptr;
  forms::CodeRangePicker* customers_ = nullptr;
  forms::CheckBox* separate_ = nullptr;
};

}  // namespace sp::reports
