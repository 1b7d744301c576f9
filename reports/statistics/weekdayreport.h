#pragma once
#include <QDate>
#include "reports/statistics/cardweek.h"

#include "forms/framework/controls/rangepicker.h"
#include "frame/data/workspace.h"
#include "reports/framework/reportscreen.h"

namespace sp::reports {

// Seven rows, Monday to Sunday: weekname (一 … 日), amount the lines of the goods range on
// bills of that weekday valued at quantity × price × rate (0 as 1) rounded to amtdec, scount
// the distinct bills, dateitem the distinct days of the month in date order, "3,10,17" (whole
// entries within 60 characters; empty when the weekday had no bill).
class WeekdayReport {
 public:
  static constexpr char kName[] = "pweek";  // its form id
  static constexpr char kLayout[] = "rpweek";
  static constexpr int kDateItemWidth = 60;
  static ReportOutput run(frame::Workspace& ws, const WeekSelection& s);
};

}  // namespace sp::reports
