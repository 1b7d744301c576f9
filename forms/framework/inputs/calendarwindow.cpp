#include "forms/framework/inputs/calendarwindow.h"

#include <QCalendarWidget>
#include <QGuiApplication>
#include <QLocale>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

#include "forms/framework/controls/support.h"
#include "frame/messages/msgbox.h"

namespace sp::forms {

QCalendarWidget* makeCalendar(QWidget* parent) {
  auto* cal = new QCalendarWidget(parent);
  // The calendar is the store's: Traditional Chinese whatever the computer's language.
  cal->setLocale(QLocale(QLocale::Chinese, QLocale::TraditionalChineseScript, QLocale::Taiwan));
  cal->setFirstDayOfWeek(Qt::Sunday);
  cal->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
  cal->setHorizontalHeaderFormat(QCalendarWidget::ShortDayNames);
  cal->setGridVisible(true);
  // The set-up above moves the grid's columns under its highlighted cell: the date is set again
  // after it, so that the cell highlighted is the date selected.
  cal->setSelectedDate(cal->selectedDate());
  cal->setAccessibleName(QStringLiteral("萬年曆"));
  // Seven columns wide enough for their day names and dates.
  const QSize hint = cal->sizeHint();
  cal->setMinimumSize(std::max(300, hint.width()), std::max(192, hint.height()));
  return cal;
}

CalendarWindow::CalendarWindow(QWidget* caller) : QDialog(caller) {
  setWindowTitle(QStringLiteral("萬年曆"));
  setAccessibleName(QStringLiteral("萬年曆"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint |
                 Qt::MSWindowsFixedSizeDialogHint);
  setWindowIcon(jpgIcon(QStringLiteral("zqicon.ico")));
  auto* lay = new QVBoxLayout(this);
  lay->setContentsMargins(0, 0, 0, 0);
  calendar_ = makeCalendar(this);
  calendar_->resize(calendar_->minimumSize());
  lay->addWidget(calendar_);
  QPalette p = palette();
  p.setColor(QPalette::Window, caller ? caller->palette().color(QPalette::Window) : formBackColor());
  setPalette(p);
  setAutoFillBackground(true);
  const QSize size = calendar_->minimumSize();
  setFixedSize(size);
  const QRect area = caller ? caller->window()->geometry() : QGuiApplication::primaryScreen()->availableGeometry();
  move(area.center() - QPoint(size.width() / 2, size.height() / 2));
}

}  // namespace sp::forms
