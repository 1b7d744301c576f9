/*
 * Pairs a caption with a text box and sends the box's double-click to one of four pickers. The box
 * calls the handler set here instead of its default one, so the picker flags that count are this
 * widget's, not the box's own. Answers go in through TextBox::setValue, which marks the box as
 * changed and flushes it to its bound field.
 */
#include "forms/framework/inputs/labeledtext.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QUrl>

#include "forms/framework/inputs/areakeeper.h"
#include "forms/framework/screens/formset.h"
#include "forms/framework/search/pickers.h"
#include "frame/messages/msgbox.h"

namespace sp::forms {

LabeledText::LabeledText(const QString& caption, const QString& source, QWidget* parent) : QWidget(parent) {
  auto* lay = new QHBoxLayout(this);
  lay->setContentsMargins(0, 0, 0, 0);
  label_ = new Label(caption, this);
  label_->setObjectName(QStringLiteral("Label1"));
  box_ = new TextBox(this);
  box_->setObjectName(QStringLiteral("Text1"));
  box_->setAccessibleName(caption);
  box_->bind(source);
  box_->onDoubleClick = [this] { pick(); };
  label_->setBuddy(box_);
  lay->addWidget(label_);
  lay->addWidget(box_, 1);
  setAccessibleName(caption);
}

void LabeledText::setCaption(const QString& caption) {
  label_->setCaption(caption);
  box_->setAccessibleName(caption);
  setAccessibleName(caption);
}

void LabeledText::pick() {
  if (enablePhrase) {
    // The caption also serves as the phrase group, so renaming the label changes which phrases the
    // list selects.
    pickPhrase(box_, label_->text(), showForm, lookForm, showRow, showCol, true);
  } else if (enableCalendar) {
    pickCalendar(box_, calenForm);
  } else if (enablePhoto) {
    FormSet* f = FormSet::of(this);
    AreaKeeper keep(f);
    QString name = box_->text().trimmed();
    if (name.isEmpty()) name = QFileDialog::getOpenFileName(this);
    const auto answer = openPicker(photoForm, {f, name, showRow, showCol, {photoType}});
    // Without a usable answer the field keeps its text, even if a file was just chosen in the
    // dialog.
    if (answer && !isNoShow(*answer)) box_->setValue(answer->toString().trimmed());
    box_->setFocus();
  } else if (enableExcel) {
    QString name = box_->text().trimmed();
    if (name.isEmpty()) name = QFileDialog::getOpenFileName(this);
    if (!name.isEmpty()) QDesktopServices::openUrl(QUrl::fromLocalFile(name));
    box_->setValue(name);  // a cancelled dialog empties the field
    box_->setFocus();
  }
}

}  // namespace sp::forms
