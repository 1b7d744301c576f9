#pragma once
// pterp "貨品時段別統計報表": the point-of-sale lines of a goods range and a period totalled per
// goods and per time slot of the bill time, in five meal periods or in the 24 hours of the day,
// ordered by slot or by goods.
#include <QDate>

#include "forms/framework/controls/rangepicker.h"
#include "forms/framework/inputs/inputs.h"
#include "frame/data/workspace.h"
#include "reports/framework/reportscreen.h"

namespace sp::reports {

struct TimeSlotSelection {
  enum Mode { Meals = 1, Hours = 2 };
  enum Order { BySlot = 1, ByGoods = 2 };
  int mode = Meals;
  int order = BySlot;
  QString fromGoods;  // blank: from the lowest
  QString toGoods;
  QDate from, to;  // bill dates; an invalid "from": from the first day on file
  OpenEnds goods{}, period{};
};

// One time slot: its number, name and range as printed, and the bill times it takes (as text,
// both ends included). The late-night period takes two spans under one number.
struct TimeSlot {
  QString tline, tname, ttime, first, last;
};
QList<TimeSlot> timeSlots(int mode);

void registerTimeSlotReports();

// The pieces its classes share.
namespace timeslots {
QString q(const QString& name);
QString literal(const QString& s);
// The bill time as five characters: a time not five long (a till's "8:00") gets its leading
// zero, so that it falls in its slot instead of comparing as text after "22:01". A blank time
// becomes "00", which lies in no slot. Compared byte by byte on both engines.
QString billTime(const db::Database& db, const QString& column);
QString two(int n);
}  // namespace timeslots

}  // namespace sp::reports
