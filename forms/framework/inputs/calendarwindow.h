#pragma once
#include <QDialog>
#include <QWidget>

class QCalendarWidget;

namespace sp::forms {

// The month calendar of the help bar and the date fields: Traditional Chinese, Sunday first,
// every column wide enough to read.
QCalendarWidget* makeCalendar(QWidget* parent);

// The perpetual-calendar window "萬年曆" of the help bar.
class CalendarWindow : public QDialog {
  Q_OBJECT
 public:
  explicit CalendarWindow(QWidget* caller);
  QCalendarWidget* calendar() const { return calendar_; }

 private:
  QCalendarWidget* calendar_;
};

}  // namespace sp::forms
