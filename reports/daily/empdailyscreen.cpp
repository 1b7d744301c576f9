/*
 * Builds the panel of the employee daily report in one of two modes and turns it into an
 * EmpDailySelection. The mode is read from the settings once, in the constructor, and then steers
 * which boxes show, which defaults are set and which fields are read. buildSelection must have run
 * before fillDefaults or selection touches the controls.
 */
#include "reports/daily/empdailyscreen.h"
#include "reports/daily/empdaily.h"

#include "frame/menus/screens.h"
#include "frame/procedures/format.h"
#include "frame/settings/globals.h"
#include "frame/settings/settingscatalog.h"
#include "platform/text/big5.h"
#include "reports/daily/employeedayreport.h"

namespace sp::reports {

using namespace sp::forms;
using db::Database;

using namespace empdaily;

// ---- screen

EmpDailyScreen::EmpDailyScreen(QWidget* parent)
    : ReportScreen({QLatin1String(kName), QStringLiteral("員工銷售日報表"), AmountDecimals::Amtdec,
                    QStringLiteral("S此期間內沒有資料")},
                   parent),
      timeMode_(frame::setting::employeeSalesTime() == frame::setting::EmployeeSalesTime::ByTime) {}

void EmpDailyScreen::buildSelection() {
  const int cw = fontMetrics().averageCharWidth();
  const QString dateCaption = QStringLiteral("銷貨日期");
  date_ = new LabeledText(dateCaption, {}, this);
  date_->setObjectName(QStringLiteral("Getkey1"));
  date_->box()->setAccessibleName(dateCaption);
  date_->box()->setMinimumWidth(cw * 12);
  date_->enableCalendar = true;
  startTime_ = new TextBox(this);
  startTime_->setObjectName(QStringLiteral("Stextbox1"));
  startTime_->setAccessibleName(QStringLiteral("開始時間"));
  // Five characters are just enough for HH:MM.
  startTime_->setMaxLength(5);
  startTime_->setFixedWidth(cw * 8);
  to_ = new Label(QStringLiteral("至"), this);
  to_->setObjectName(QStringLiteral("Slabel1"));
  endDate_ = new TextBox(this);
  endDate_->setObjectName(QStringLiteral("Stextbox2"));
  endDate_->setAccessibleName(QStringLiteral("結束日期"));
  endDate_->setMinimumWidth(cw * 12);
  endDate_->enableCalendar = true;
  endTime_ = new TextBox(this);
  endTime_->setObjectName(QStringLiteral("Stextbox3"));
  endTime_->setAccessibleName(QStringLiteral("結束時間"));
  endTime_->setMaxLength(5);
  endTime_->setFixedWidth(cw * 8);
  // In day mode the window's controls are hidden but still exist, so their accessors return usable
  // pointers in both modes.
  for (QWidget* w : std::initializer_list<QWidget*>{startTime_, to_, endDate_, endTime_}) w->setHidden(!timeMode_);
  addRow({cell(date_).with(cell(startTime_)).with(cell(to_)).with(cell(endDate_)).with(cell(endTime_))});

  sales_ = codeRange(QStringLiteral("Pchoice_w1"), QStringLiteral("員工代號"), salesLookup());
  addRow({cell(sales_)});
}

void EmpDailyScreen::fillDefaults() {
  const QDate today = frame::globals().xtoday;
  date_->box()->setText(frame::dateText(today));
  // The time boxes stay blank, and normalTime turns a blank into "00". With today the 5th the
  // window therefore runs from the 5th "00" to the 6th "00": a bill of the 5th at 08:00 is in, and
  // one of the 6th at 00:00 is out because "00:00" sorts after "00". The default thus covers just
  // today.
  if (timeMode_) endDate_->setText(frame::dateText(today.addDays(1)));
}

EmpDailySelection EmpDailyScreen::selection() const {
  EmpDailySelection s;
  s.timeMode = timeMode_;
  s.date = frame::parseDateText(date_->box()->text());
  // In day mode the hidden boxes are not read, which leaves the end date invalid and both times
  // empty.
  if (timeMode_) {
    s.endDate = frame::parseDateText(endDate_->text());
    s.startTime = startTime_->text();
    s.endTime = endTime_->text();
  }
  s.fromSales = sales_->beginValue();
  s.toSales = sales_->endValue();
  s.sales = openEnds(sales_);
  return s;
}

ReportOutput EmpDailyScreen::prepare() { return EmployeeDayReport::run(ws(), selection()); }

}  // namespace sp::reports
