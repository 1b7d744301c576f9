/*
 * Lets the user read or edit one remark text and gives the result back as the dialog's key value.
 * The constructor only keeps the state and text it is handed; build() puts the text into the box,
 * and closeDialog() copies the box back into the key. The opener therefore reads the key after the
 * dialog has run.
 */
#include "sales/dialogs/document/remarkdialog.h"
#include "sales/dialogs/document/smalldialogs.h"

#include "forms/framework/controls/support.h"
#include "forms/framework/screens/formlayout.h"
#include "forms/framework/search/pickers.h"
#include "frame/settings/settingscatalog.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/db/values.h"

namespace sp::sales {

using forms::CommandButton;
using forms::EditState;
using forms::Field;
using forms::FormBuilder;
using forms::FormLayout;
using forms::FormSet;
using forms::LabeledText;
using forms::Row;
using forms::Section;
namespace st = frame::setting;

// ---- editrem

RemarkDialog::RemarkDialog(FormSet* caller, EditState state, const QString& text, const QString& tradeno)
    : FormSet(QStringLiteral("editrem"), QStringLiteral("詳細備註"), caller), state_(state), text_(text) {
  setWindowTitle(tradeno.trimmed() + QStringLiteral(" 詳細備註說明"));
  // answer() yields an empty text until closeDialog() stores the box's content.
  setKeyValue(QString());
}

void RemarkDialog::build() {
  FormLayout form;
  form.sections = {Section{
      {},
      {{Field::remark(QStringLiteral("edit1"), {}, {}, 14).named(QStringLiteral("詳細備註")).wide(68).into(&box_)}}}};
  form.commands = pictureButton("closebtn", QStringLiteral("離開"), "zqclose2.bmp", [this] { closeDialog(); });
  FormBuilder(this).build(form);
  // box_ is null until the builder has run, so the phrase settings and the text must come after
  // it.
  box_->enablePhrase = true;
  box_->phraseFilter = QStringLiteral("詳細備註");
  box_->setPlainText(text_);
}

void RemarkDialog::created() { setCondFlag(state_); }

void RemarkDialog::closeDialog() {
  // The text is stored as typed, without trimming, and before release() ends the dialog.
  setKeyValue(box_->toPlainText());
  release();
}

}  // namespace sp::sales
