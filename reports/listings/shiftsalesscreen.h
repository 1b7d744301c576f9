/*
 * Declares the screen of the shift sales list, whose two range controls are read by selection() to
 * give prepare() its input.
 */
#pragma once
#include <QDate>
#include "reports/listings/salesdetails.h"

#include "forms/framework/controls/rangepicker.h"
#include "forms/framework/inputs/inputs.h"
#include "frame/data/workspace.h"
#include "reports/framework/reportscreen.h"

namespace sp::reports {

class ShiftSalesScreen : public ReportScreen {
  Q_OBJECT
 public:
  static constexpr char kName[] = "pclasssales";
  explicit ShiftSalesScreen(QWidget* parent = nullptr);
  forms::RangePicker* period() const { return period_; }
  forms::CodeRangePicker* shiftRange() const { return shifts_; }
  ShiftSalesSelection selection() const;
  ReportOutput prepare() override;

 protected:
  void buildSelection() override;

 private:
  // Both are null until buildSelection assigns them, so selection() and the accessors are of use
  // only after that.
  forms::RangePicker* period_ = nullptr;
  forms::CodeRangePicker* shifts_ = nullptr;
};

}  // namespace sp::reports
