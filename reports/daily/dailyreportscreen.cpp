/*
 * Builds the day and shift-range panel that the daily report screens inherit, and reads it back as
 * a DailySelection. The controls come into being in buildSelection, so fillDefaults and selection
 * must not be called earlier.
 */
#include "reports/daily/dailyreportscreen.h"
#include "reports/daily/dailyreports.h"

#include "frame/menus/screens.h"
#include "frame/procedures/format.h"
#include "frame/settings/globals.h"
#include "platform/report/value.h"
#include "schema/doc_totals.h"

namespace sp::reports {

using namespace sp::forms;
using db::Database;

using namespace daily;

// ---- screens

DailyReportScreen::DailyReportScreen(ReportScreenInfo info, QString dateCaption, QWidget* parent)
    : ReportScreen(std::move(info), parent), dateCaption_(std::move(dateCaption)) {}

void DailyReportScreen::buildSelection() {
  const int cw = fontMetrics().averageCharWidth();
  date_ = new LabeledText(dateCaption_, {}, this);
  date_->setObjectName(QStringLiteral("Getkey1"));
  date_->box()->setAccessibleName(dateCaption_);
  // Measured in average character widths, so the box follows the font.
  date_->box()->setMinimumWidth(cw * 12);
  date_->enableCalendar = true;
  addRow({cell(date_)});

  range_ = codeRange(QStringLiteral("Pchoice_w1"), QStringLiteral("班別代號"), shiftLookup());
  range_->endBox()->setAccessibleName(QStringLiteral("至"));
  addRow({cell(range_)});
}

// The day starts as xtoday, written by dateText and read again by parseDateText in selection; the
// two must agree on the format. The shift range gets no default here.
void DailyReportScreen::fillDefaults() { date_->box()->setText(frame::dateText(frame::globals().xtoday)); }

DailySelection DailyReportScreen::selection() const {
  DailySelection s;
  s.date = frame::parseDateText(date_->box()->text());
  s.fromShift = range_->beginValue();
  s.toShift = range_->endValue();
  s.shifts = openEnds(range_);
  return s;
}

}  // namespace sp::reports
