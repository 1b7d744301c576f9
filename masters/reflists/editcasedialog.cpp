/*
 * Shows one memo in a text box with a single button that stores the box's text as the form's key
 * value and releases the form. The edit state given at construction is read once, in build, and
 * decides whether the box takes typing. The opener reads the text back through text(), which needs
 * the box that build creates.
 */
#include "masters/reflists/editcasedialog.h"

#include <QHBoxLayout>
#include <QMap>
#include <QVBoxLayout>

#include "forms/framework/controls/support.h"
#include "forms/framework/search/pickers.h"
#include "frame/messages/msgbox.h"
#include "frame/procedures/format.h"
#include "frame/settings/settingscatalog.h"
#include "platform/db/cursor.h"
#include "platform/text/big5.h"

namespace sp::masters {

EditCaseDialog::EditCaseDialog(const QString& memo, forms::EditState listState, forms::FormSet* caller)
    : forms::FormSet(QStringLiteral("editcase"), QStringLiteral("專案說明"), caller),
      memo_(memo),
      listState_(listState) {}

void EditCaseDialog::build() {
  box_ = new QPlainTextEdit(this);
  box_->setObjectName(QStringLiteral("Edit1"));
  box_->setAccessibleName(QStringLiteral("專案說明"));
  box_->setPlainText(memo_);
  // Read only while the list is browsed: the box is not even entered.
  const bool open = listState_ == forms::EditState::Edit;
  box_->setReadOnly(!open);
  if (!open) box_->setFocusPolicy(Qt::NoFocus);
  box_->setMinimumSize(460, 240);
  body()->addWidget(box_, 1);
  auto* ok = new forms::CommandButton(QStringLiteral("確定"), this);
  ok->setObjectName(QStringLiteral("Command1"));
  ok->setAccessibleName(QStringLiteral("確定"));
  const QIcon ic = forms::jpgIcon(QStringLiteral("zqsure.bmp"));
  // When the picture loads it replaces the caption, and the accessible name set above still names
  // the button.
  if (!ic.isNull()) {
    ok->setIcon(ic);
    ok->setText(QString());
  }
  bottomRow()->addStretch(1);
  bottomRow()->addWidget(ok);
  connect(ok, &QPushButton::clicked, this, [this] {
    setKeyValue(box_->toPlainText());
    release();
  });
}

}  // namespace sp::masters
