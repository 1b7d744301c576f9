/*
 * Declares a report screen that takes a period, a staff code range and a shift code range;
 * selection() hands the entries over as one StaffSalesSelection, and prepare() gives the report
 * output.
 */
#pragma once
#include <QDate>
#include "reports/listings/salesdetails.h"

#include "forms/framework/controls/rangepicker.h"
#include "forms/framework/inputs/inputs.h"
#include "frame/data/workspace.h"
#include "reports/framework/reportscreen.h"

namespace sp::reports {

class StaffSalesScreen : public ReportScreen {
  Q_OBJECT
 public:
  static constexpr char kName[] = "psales";
  explicit StaffSalesScreen(QWidget* parent = nullptr);
  forms::RangePicker* period() const { return period_; }
  forms::CodeRangePicker* staffRange() const { return staff_; }
  forms::CodeRangePicker* shiftRange() const { return shifts_; }
  StaffSalesSelection selection() const;
  ReportOutput prepare() override;

 protected:
  void buildSelection() override;

 private:
  // The three pickers start null, so the accessors above return null until they are assigned.
  forms::RangePicker* period_ = nullptr;
  forms::CodeRangePicker* staff_ = nullptr;
  forms::CodeRangePicker* shifts_ = nullptr;
};

}  // namespace sp::reports
