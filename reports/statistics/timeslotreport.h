#pragma once
#include <QDate>
#include "reports/statistics/timeslots.h"

#include "forms/framework/controls/rangepicker.h"
#include "forms/framework/inputs/inputs.h"
#include "frame/data/workspace.h"
#include "reports/framework/reportscreen.h"

namespace sp::reports {

// One row per goods code and slot: tgno, tgname (the goods name cut to 40 characters, empty when
// the code is not on file), tline, tname, ttime, tqty and tprice (quantity × price × the bill's
// rate, 0 as 1, rounded to amtdec per line) summed over the lines whose bill time lies in the
// slot. Bill times without their leading zero ("8:00") count as "08:00"; a time in no slot is
// left out.
class TimeSlotReport {
 public:
  static constexpr char kName[] = "pterp";  // its form id
  static constexpr char kLayout[] = "rpterp";
  static ReportOutput run(frame::Workspace& ws, const TimeSlotSelection& s);
};

}  // namespace sp::reports
