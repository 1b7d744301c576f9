#pragma once
#include <QWidget>

#include "forms/framework/controls/buttons.h"

namespace sp::forms {

// fhelp: calculator, calendar window and help topic.
class HelpBar : public QWidget {
  Q_OBJECT
 public:
  explicit HelpBar(QWidget* parent = nullptr);
  QString topic;  // ptopic: blank takes the screen's topic
  CommandButton* calcButton() const { return calc_; }
  CommandButton* calendarButton() const { return cale_; }
  CommandButton* helpButton() const { return help_; }
  void openCalculator();
  void openCalendar();
  // The topic of the bar when it names one, else the topic of its screen (frame/messages/help.h).
  void openHelp();

 private:
  CommandButton *calc_, *cale_, *help_;
};

}  // namespace sp::forms
