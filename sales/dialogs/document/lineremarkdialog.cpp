/*
 * Edits the remark, the sales class and, depending on a setting, the set-goods mark of the current
 * opitem_v row. The boxes are bound to their fields: created() applies the edit state and
 * refreshes them, and closeDialog() checks and flushes them before the window goes.
 */
#include "sales/dialogs/document/lineremarkdialog.h"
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

// ---- opitemrem

LineRemarkDialog::LineRemarkDialog(FormSet* caller, EditState state)
    : FormSet(QStringLiteral("opitemrem"), QStringLiteral("銷貨明細備註欄位輸入視窗"), caller), state_(state) {
  // The form set is named opitemrem, but its hook name is the shared Scr_stdforms.
  scrPrg = QStringLiteral("Scr_stdforms");
}

void LineRemarkDialog::build() {
  FormLayout form;
  // The setting for the check box is read at each build, so a change applies from the next
  // opening.
  form.sections = {
      Section{{},
              {{Field::text(QStringLiteral("getkey1"), QStringLiteral("備　　註"), QStringLiteral("opitem_v.rem"))
                    .withPhrase()},
               {Field::text(QStringLiteral("getkey2"), QStringLiteral("銷售類別"), QStringLiteral("opitem_v.okind"))
                    .withPhrase()},
               {Field::check(QStringLiteral("chkbox1"), QStringLiteral("組合品"), QStringLiteral("opitem_v.cobmk"))
                    .shownWhen(st::comboMarks() == st::ComboMarks::FromGoods)}}}};
  form.commands = pictureButton("closebtn", QStringLiteral("離開"), "zqclose2.bmp", [this] { closeDialog(); });
  FormBuilder(this).build(form);
}

void LineRemarkDialog::created() {
  setCondFlag(state_);
  refresh();
}

// A failed check returns before the flush, so the dialog stays open with the entry still to be
// corrected. The flush has to come before the release.
void LineRemarkDialog::closeDialog() {
  if (!checkPendingFields()) return;
  flush();
  release();
}

}  // namespace sp::sales
