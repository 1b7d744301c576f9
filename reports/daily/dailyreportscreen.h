/*
 * Declares the common base of the daily report screens: it supplies the panel and the selection,
 * and a derived screen adds the prepare step that runs its report.
 */
#pragma once
#include <QDate>
#include "reports/daily/dailyreports.h"

#include "forms/framework/controls/rangepicker.h"
#include "forms/framework/inputs/inputs.h"
#include "frame/data/workspace.h"
#include "reports/framework/reportscreen.h"

namespace sp::reports {

// The selection panel both share: the day and the shift range.
class DailyReportScreen : public ReportScreen {
  Q_OBJECT
 public:
  DailyReportScreen(ReportScreenInfo info, QString dateCaption, QWidget* parent = nullptr);
  forms::LabeledText* dateBox() const { return date_; }
  forms::CodeRangePicker* shiftRange() const { return range_; }
  DailySelection selection() const;

 protected:
  void buildSelection() override;
  void fillDefaults() override;

 private:
  // Kept as a member because the caption arrives at construction, while the date box that shows it
  // is made later in buildSelection.
  QString dateCaption_;
  forms::LabeledText* date_ = nullptr;
  forms::CodeRangePicker* range_ = nullptr;
};

}  // namespace sp::reports
