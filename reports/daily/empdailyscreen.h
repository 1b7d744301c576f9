/*
 * Declares the screen of the employee daily report, whose panel asks for one day or for a window
 * of dates and times, and whose prepare passes the selection to EmployeeDayReport::run.
 */
#pragma once
#include <QDate>
#include "reports/daily/empdaily.h"

#include "forms/framework/controls/rangepicker.h"
#include "forms/framework/inputs/inputs.h"
#include "frame/data/workspace.h"
#include "reports/framework/reportscreen.h"

namespace sp::reports {

class EmpDailyScreen : public ReportScreen {
  Q_OBJECT
 public:
  // Repeats the text of EmployeeDayReport::kName; change both together.
  static constexpr char kName[] = "pdatesales1";
  explicit EmpDailyScreen(QWidget* parent = nullptr);
  bool timeMode() const { return timeMode_; }
  forms::LabeledText* dateBox() const { return date_; }
  forms::TextBox* startTimeBox() const { return startTime_; }
  forms::Label* toLabel() const { return to_; }
  forms::TextBox* endDateBox() const { return endDate_; }
  forms::TextBox* endTimeBox() const { return endTime_; }
  forms::CodeRangePicker* salesRange() const { return sales_; }
  EmpDailySelection selection() const;
  ReportOutput prepare() override;

 protected:
  void buildSelection() override;
  void fillDefaults() override;

 private:
  // Set in the constructor and not changed afterwards, so a new value of the setting takes effect
  // with the next screen that is opened.
  bool timeMode_ = false;
  // These pointers are null until buildSelection has run. In day mode the start time, the label
  // and the end boxes are hidden, not missing.
  forms::LabeledText* date_ = nullptr;
  forms::TextBox* startTime_ = nullptr;
  forms::Label* to_ = nullptr;
  forms::TextBox* endDate_ = nullptr;
  forms::TextBox* endTime_ = nullptr;
  forms::CodeRangePicker* sales_ = nullptr;
};

}  // namespace sp::reports
