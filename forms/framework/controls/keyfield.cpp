/*
 * Sets a caption label beside a key box and leaves the lookup, the leave check and the data to the
 * box, which is bound to the given source.
 */
#include "forms/framework/controls/keyfield.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QKeyEvent>

#include "forms/framework/controls/support.h"
#include "forms/framework/screens/formset.h"
#include "forms/framework/search/pickers.h"
#include "frame/data/workspace.h"
#include "frame/settings/settings.h"
#include "frame/settings/settingscatalog.h"
#include "platform/db/values.h"
#include "platform/text/big5.h"

namespace sp::forms {

// ---- KeyField

KeyField::KeyField(const QString& caption, const QString& source, QWidget* parent) : QWidget(parent) {
  auto* lay = new QHBoxLayout(this);
  lay->setContentsMargins(0, 0, 0, 0);
  label_ = new Label(caption, this);
  label_->setObjectName(QStringLiteral("Label1"));
  // Not bare: codes are matched whole, and the lookup's quickSeek, not the code lookup setting,
  // decides whether an open table is searched.
  box_ = new KeyBox(false, this);
  box_->setObjectName(QStringLiteral("Text1"));
  box_->bind(source);
  box_->setAccessibleName(caption);
  label_->setBuddy(box_);
  lay->addWidget(label_);
  lay->addWidget(box_, 1);
  setToolTip(kKeyBrowseTip);
  setAccessibleName(caption);
}

void KeyField::setCaption(const QString& caption) {
  label_->setCaption(caption);
  // The caption is also the accessible name of the box and of the whole field, so all of them
  // change together.
  box_->setAccessibleName(caption);
  setAccessibleName(caption);
}

}  // namespace sp::forms
