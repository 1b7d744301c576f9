/*
 * Builds the confirm and quit buttons as children of the parent and adds them to the row in that
 * order, with a picture in place of the caption where one loads.
 */
#include "sales/dialogbuttons.h"

#include <QHBoxLayout>
#include <QIcon>

#include "forms/framework/buttons.h"
#include "forms/framework/support.h"

namespace sp::sales {

std::pair<forms::CommandButton*, forms::CommandButton*> addConfirmQuit(QWidget* parent, QHBoxLayout* row) {
  auto* ok = new forms::CommandButton(QStringLiteral("確定"), parent);
  ok->setObjectName(QStringLiteral("Command1"));
  auto* quit = new forms::CommandButton(QStringLiteral("放棄"), parent);
  quit->setObjectName(QStringLiteral("Command2"));
  for (auto [b, icon] : {std::pair{ok, "zqsure.bmp"}, std::pair{quit, "zqquit.bmp"}}) {
    // Set before the text may be cleared, so a picture-only button keeps a readable name.
    b->setAccessibleName(b->caption());
    const QIcon ic = forms::jpgIcon(QLatin1String(icon));
    if (!ic.isNull()) {
      b->setIcon(ic);
      b->setText(QString());
    }
    row->addWidget(b);
  }
  return {ok, quit};
}

}  // namespace sp::sales
