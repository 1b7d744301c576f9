/*
 * Edits the document's contact in a bound box, next to nine display-only boxes with the customer's
 * other contacts. build() creates the boxes, created() fills the nine from the customer's record,
 * and leaving the contact box lets a text starting with # be replaced through contactShortcut().
 * Edits are flushed when the dialog is closed with its button.
 */
#include "sales/dialogs/document/contactsdialog.h"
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

ContactsDialog::ContactsDialog(FormSet* caller, EditState state, const QString& ctmno)
    : FormSet(QStringLiteral("gattention"), QStringLiteral("聯絡人資料"), caller), state_(state), ctmno_(ctmno) {
  scrPrg = QStringLiteral("Scr_stdforms");
}

void ContactsDialog::build() {
  FormLayout form;
  Section s;
  s.rows << Row{Field::text(QStringLiteral("getkey1"), QStringLiteral("聯絡人2"), QStringLiteral("outp_v.attention"))
                    .withPhrase()
                    .spans(3)
                    .into(&contact_)};
  for (int r = 0; r < 3; ++r) {
    Row row;
    for (int c = 0; c < 3; ++c) {
      // Numbers run row by row from 1: row 1, column 2 gives 6, the field other6, kept in
      // others_[5].
      const int n = 3 * r + c + 1;
      row << Field::text(QStringLiteral("other%1").arg(n), QString::number(n), {}, 20)
                 .shownOnly()
                 .into(&others_[n - 1]);
    }
    s.rows << row;
  }
  form.sections = {s};
  form.commands = pictureButton("closebtn", QStringLiteral("離開"), "zqclose2.bmp", [this] {
    flush();
    release();
  });
  FormBuilder(this).build(form);
  connect(contact_->box(), &QLineEdit::editingFinished, this, [this] { leaveContact(); });
}

// refresh() serves the bound contact box; the nine others have no bound field and are filled by
// hand below.
void ContactsDialog::created() {
  setCondFlag(state_);
  refresh();
  // The contacts shown are those of the document's customer.
  db::Cursor* doc = cursor(QStringLiteral("outp_v"));
  // The customer given at construction serves only when there is no current document row.
  const QString shownCtm = doc && !doc->eof() ? doc->text(QStringLiteral("ctmno")) : ctmno_;
  const CustomerContacts c = CustomerContacts::read(database(), shownCtm);
  // An unknown customer blanks all nine boxes.
  for (int n = 0; n < 9; ++n) others_[n]->box()->setText(c.found ? c.others[n] : QString());
}

void ContactsDialog::leaveContact() {
  if (!contact_->box()->isOpen()) return;
  const QString text = contact_->box()->text();
  if (!text.startsWith(QLatin1Char('#'))) return;
  // Without a replacement the typed text stays as it is.
  const auto replaced = contactShortcut(text, CustomerContacts::read(database(), ctmno_));
  if (replaced) contact_->box()->setValue(*replaced);
}

}  // namespace sp::sales
