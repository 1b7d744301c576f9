/*
 * Offers calculator, calendar and help, each through a button and a picture that call the same
 * open function. Calculator and calendar can open as modal dialogs, so those calls return only
 * after the window closes.
 */
#include "forms/framework/inputs/helpbar.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QProcess>
#include <algorithm>

#include "forms/framework/controls/calculator.h"
#include "forms/framework/controls/calculatordialog.h"
#include "forms/framework/inputs/calendarwindow.h"
#include "forms/framework/screens/formset.h"
#include "frame/messages/help.h"
#include "frame/messages/msgbox.h"

namespace sp::forms {

namespace {

class ClickPicture : public QLabel {
 public:
  ClickPicture(const QString& name, const QString& caption, QWidget* parent, std::function<void()> fn)
      : QLabel(parent), fn_(std::move(fn)) {
    setObjectName(name);
    setAccessibleName(caption);
    setToolTip(caption);
  }

 protected:
  // Runs the action on the release of any mouse button. The stored function captures the bar,
  // which is also the picture's parent and so outlives it.
  void mouseReleaseEvent(QMouseEvent*) override { fn_(); }

 private:
  std::function<void()> fn_;
};

}  // namespace

HelpBar::HelpBar(QWidget* parent) : QWidget(parent) {
  auto* lay = new QHBoxLayout(this);
  lay->setContentsMargins(0, 0, 0, 0);
  // Builds a button, adds it to the row and returns it; the order of the calls is the order on
  // screen.
  auto make = [&](const char* name, const QString& caption, QChar letter, const QString& tip) {
    auto* b = new CommandButton(caption, this, letter);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(tip);
    lay->addWidget(b);
    return b;
  };
  calc_ = make("cacul", QStringLiteral("計算"), QLatin1Char('X'), QStringLiteral("計算機"));
  cale_ = make("cale", QStringLiteral("日曆"), QLatin1Char('Y'), QStringLiteral("萬年曆"));
  help_ = make("zqhelp", QStringLiteral("說明"), QLatin1Char('Z'), QStringLiteral("操作說明"));
  connect(calc_, &QPushButton::clicked, this, &HelpBar::openCalculator);
  connect(cale_, &QPushButton::clicked, this, &HelpBar::openCalendar);
  connect(help_, &QPushButton::clicked, this, &HelpBar::openHelp);
  lay->addWidget(
      new ClickPicture(QStringLiteral("Image1"), QStringLiteral("計算機"), this, [this] { openCalculator(); }));
  lay->addWidget(
      new ClickPicture(QStringLiteral("Image2"), QStringLiteral("萬年曆"), this, [this] { openCalendar(); }));
  lay->addWidget(new ClickPicture(QStringLiteral("Image3"), QStringLiteral("操作說明"), this, [this] { openHelp(); }));
}

void HelpBar::openCalculator() {
  const QString desktop = desktopCalculator();
  // A desktop calculator runs as a separate process and ends the call here. If none is found or it
  // fails to start, control falls through to the built-in dialog, whose message tells the two
  // cases apart.
  if (!desktop.isEmpty() && QProcess::startDetached(desktop, {})) return;
  CalculatorDialog d(desktop.isEmpty() ? QStringLiteral("本機未安裝計算機程式,使用本系統的計算機")
                                       : QStringLiteral("計算機程式無法啟動,使用本系統的計算機"),
                     window());
  d.exec();
}

void HelpBar::openCalendar() {
  CalendarWindow w(window());
  w.exec();
  // The form set is looked up after the dialog closes and redisplayed whether or not a date was
  // picked.
  if (FormSet* f = FormSet::of(this)) f->refresh();
}

void HelpBar::openHelp() {
  // A topic of blanks counts as none and falls to the screen's help.
  if (!topic.trimmed().isEmpty()) frame::showHelp(topic.trimmed(), window());
  else frame::showScreenHelp(this);
}

}  // namespace sp::forms
