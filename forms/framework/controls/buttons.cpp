/*
 * Makes ready-dressed buttons for bars and dialogs: one from a BarButtonDef row, or a confirm and
 * quit pair placed in a layout. No click is connected here, so callers wire the returned pointers
 * themselves.
 */
#include "forms/framework/controls/buttons.h"

#include <QHBoxLayout>
#include <QIcon>

#include "forms/framework/controls/support.h"
#include "forms/framework/screens/formset.h"

namespace sp::forms {

GuardedButton* makeBarButton(const BarButtonDef& d, QWidget* parent) {
  // Captions and tips are read as UTF-8, but member and icon names as Latin-1, so keep those two
  // plain ASCII. A letter of '\0' gives a null QChar and thus no access letter.
  auto* b = new GuardedButton(QString::fromUtf8(d.caption), QLatin1Char(d.letter), d.right, parent);
  b->setObjectName(QLatin1String(d.member));
  b->setToolTip(QString::fromUtf8(d.tip));
  b->setIcon(jpgIcon(QLatin1String(d.icon)));
  return b;
}

std::pair<CommandButton*, CommandButton*> addConfirmQuit(QWidget* parent, QHBoxLayout* row, const char* okName,
                                                         const char* quitName) {
  auto* ok = new CommandButton(QStringLiteral("確定"), parent);
  ok->setObjectName(QLatin1String(okName));
  auto* quit = new CommandButton(QStringLiteral("放棄"), parent);
  quit->setObjectName(QLatin1String(quitName));
  for (auto [b, icon] : {std::pair{ok, "zqsure.bmp"}, std::pair{quit, "zqquit.bmp"}}) {
    b->setAccessibleName(b->caption());
    b->setToolTip(b->caption());
    showJpgIcon(b, QLatin1String(icon));
    row->addWidget(b);
  }
  // The pair keeps the row's order, confirm first.
  return {ok, quit};
}

}  // namespace sp::forms
