/*
 * Creates both buttons as children of the dialog and places them in its bottom row, where the
 * stretch added before them takes the free space on the left.
 */
#include "masters/footbuttons.h"

#include <QHBoxLayout>

#include "forms/framework/controls/buttons.h"
#include "forms/framework/screens/formset.h"

namespace sp::masters {

FootButtons addFootButtons(forms::FormSet* set, const QString& quitCaption, const QString& quitName) {
  FootButtons b;
  b.ok = new forms::CommandButton(QStringLiteral("確定"), set);
  b.ok->setObjectName(QStringLiteral("okbtn"));
  b.quit = new forms::CommandButton(quitCaption, set);
  b.quit->setObjectName(quitName);
  set->bottomRow()->addStretch(1);
  set->bottomRow()->addWidget(b.ok);
  set->bottomRow()->addWidget(b.quit);
  return b;
}

}  // namespace sp::masters
