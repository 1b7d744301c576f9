/*
 * Asks for a delivery date in a field tied to opitem_v.shipdate. created() opens the field for
 * editing whatever state the caller is in, and confirm() checks, flushes and releases in that
 * order. The date reaches the opener through that column, since the registered picker returns an
 * invalid value and sets no answer.
 */
#include "sales/dialogs/document/shipdatedialog.h"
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

// ---- getshipdate

ShipDateDialog::ShipDateDialog(FormSet* caller)
    : FormSet(QStringLiteral("getshipdate"), QStringLiteral("預交期輸入視窗"), caller) {
  scrPrg = QStringLiteral("Scr_stdforms");
}

void ShipDateDialog::build() {
  FormLayout form;
  form.sections = {Section{
      {}, {{Field::date(QStringLiteral("getkey1"), QStringLiteral("預交期"), QStringLiteral("opitem_v.shipdate"))}}}};
  form.commands = pictureButton("okbtn", QStringLiteral("確定"), "zqsure.bmp", [this] { confirm(); });
  FormBuilder(this).build(form);
}

void ShipDateDialog::created() {
  setCondFlag(EditState::Edit);
  refresh();
}

void ShipDateDialog::confirm() {
  // A field that fails its check keeps the window open, with nothing flushed.
  if (!checkPendingFields()) return;
  flush();
  release();
}

}  // namespace sp::sales
