#include "forms/framedialogs/framedialogs.h"

#include <QLineEdit>
#include <algorithm>

#include "forms/framedialogs/aboutdialog.h"
#include "forms/framedialogs/companytitledialog.h"
#include "forms/framedialogs/helpwindow.h"
#include "forms/framedialogs/logindialog.h"
#include "forms/framedialogs/machinenumberdialog.h"
#include "forms/framedialogs/zqtoolwindow.h"
#include "frame/menus/framedialogs.h"
#include "frame/menus/screens.h"
#include "platform/text/big5.h"

namespace sp::forms {

void installFrameDialogs() {
  frame::FrameDialogs d;
  d.login = runLoginDialog;
  d.machineNumber = askMachineNumberDialog;
  d.console = runConsoleWindow;
  d.help = [](const frame::HelpTopic& topic, QWidget* parent) {
    HelpWindow w(topic, parent);
    w.exec();
  };
  frame::setFrameDialogs(std::move(d));

  frame::ScreenRegistry& r = frame::ScreenRegistry::instance();
  r.registerScreen(
      QLatin1String(CompanyTitleDialog::kName),
      [](const frame::ScreenArgs&) -> QWidget* { return new CompanyTitleDialog; }, frame::ScreenMode::Modal);
  r.registerScreen(
      QLatin1String(AboutDialog::kName), [](const frame::ScreenArgs&) -> QWidget* { return new AboutDialog; },
      frame::ScreenMode::Modal);
}

void keepWithinBig5(QLineEdit* box, int bytes) {
  QObject::connect(box, &QLineEdit::textEdited, box, [box, bytes](const QString& t) {
    if (text::big5Width(t) <= bytes) return;
    const int pos = box->cursorPosition();
    box->setText(text::big5Left(t, bytes));
    box->setCursorPosition(std::min(pos, int(box->text().size())));
  });
}

}  // namespace sp::forms
