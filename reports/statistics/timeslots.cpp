/*
 * Defines the time slots of the report and the small SQL helpers its classes share, and registers
 * its screen. timeSlots() returns spans whose bounds are "HH:MM" text; billTime() brings the
 * stored time into that same form, so plain text comparison puts a bill into its slot.
 */
#include "reports/statistics/timeslots.h"

#include "frame/menus/screens.h"
#include "frame/settings/globals.h"
#include "frame/settings/settingscatalog.h"
#include "platform/report/value.h"
#include "reports/framework/reportamount.h"
#include "reports/statistics/timeslotscreen.h"

namespace sp::reports {

using namespace sp::forms;
using db::Database;

using namespace timeslots;

namespace timeslots {

QString q(const QString& name) { return Database::quote(name); }

// Doubles each single quote, so a'b becomes 'a''b' and the text cannot end the literal early.
QString literal(const QString& s) {
  return QLatin1Char('\'') + QString(s).replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\'');
}

QString billTime(const Database& db, const QString& column) {
  // NULL counts as blank, and surrounding spaces are cut before the length is tested.
  const QString t = QStringLiteral("TRIM(COALESCE(%1, ''))").arg(column);
  const QString e = QStringLiteral(
                        "(CASE WHEN LENGTH(%1) = 5 THEN %1 ELSE '0' || (CASE WHEN SUBSTR(%1, 1, 1) BETWEEN '0' AND '9' "
                        "THEN SUBSTR(%1, 1, 1) ELSE '0' END) || SUBSTR(%1, 2, 3) END)")
                        .arg(t);
  return e + (db.isSqlite() ? QStringLiteral(" COLLATE BINARY") : QStringLiteral(" COLLATE \"C\""));
}

// 7 becomes "07". The padding makes text order equal number order, which both the slot bounds and
// sorting by tline rely on.
QString two(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

}  // namespace timeslots

QList<TimeSlot> timeSlots(int mode) {
  // Any mode other than Hours gets the meal periods.
  if (mode == TimeSlotSelection::Hours) {
    QList<TimeSlot> hours;
    // The printed number runs one ahead of the hour: h = 8 gives number "09", name "08" and the
    // span 08:00 to 08:59.
    for (int h = 0; h < 24; ++h)
      hours.append({two(h + 1), two(h), two(h) + QStringLiteral(":00~") + two(h) + QStringLiteral(":59"),
                    two(h) + QStringLiteral(":00"), two(h) + QStringLiteral(":59")});
    return hours;
  }
  auto meal = [](const char* line, const char* name, const char* from, const char* to) {
    const QString range = QLatin1String(from) + QLatin1Char('~') + QLatin1String(to);
    return TimeSlot{QLatin1String(line), QString::fromUtf8(name), range, QLatin1String(from), QLatin1String(to)};
  };
  // The late night runs past midnight: 22:01 to 24:00 and 00:00 to 02:59 under one number.
  TimeSlot lateEvening = meal("5", "宵夜時間", "22:01", "02:59"), afterMidnight = lateEvening;
  // Only the bounds change. Number, name and printed range "22:01~02:59" must stay equal in both
  // spans, as that is how the report recognises them as one slot.
  lateEvening.last = QStringLiteral("24:00");
  afterMidnight.first = QStringLiteral("00:00");
  return {meal("1", "早餐時間", "03:00", "10:59"),
          meal("2", "午餐時間", "11:00", "14:30"),
          meal("3", "午茶時間", "14:31", "17:29"),
          meal("4", "晚餐時間", "17:30", "22:00"),
          lateEvening,
          afterMidnight};
}

void registerTimeSlotReports() {
  // Modal: open() returns once the screen is closed.
  registerReportScreen<TimeSlotScreen>(QLatin1String(TimeSlotScreen::kName), frame::ScreenMode::Modal);
}

}  // namespace sp::reports
