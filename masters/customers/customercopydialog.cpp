/*
 * Asks for the code of the customer whose data is to be copied and leaves it in the window's key
 * value. The code is typed or filled in by the search, and ok or quit then sets the answer and
 * releases the window. No customer data is copied here; that is left to whoever opened the dialog.
 */
#include "masters/customers/customercopydialog.h"
#include "masters/customers/customerrowwindow.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "forms/framework/controls/support.h"
#include "forms/framework/screens/formlayout.h"
#include "forms/framework/search/pickers.h"
#include "forms/framework/search/seekwindow.h"
#include "frame/messages/msgbox.h"
#include "frame/settings/decimals.h"
#include "frame/settings/globals.h"
#include "frame/settings/settingscatalog.h"
#include "masters/customers/customerrules.h"
#include "masters/footbuttons.h"
#include "platform/db/cursor.h"
#include "platform/db/schema.h"
#include "platform/text/big5.h"

namespace sp::masters {

using namespace sp::forms;
namespace st = frame::setting;

CustomerCopyDialog::CustomerCopyDialog(FormSet* caller)
    : FormSet(QStringLiteral("ctmcopy"), QStringLiteral("客戶資料拷貝視窗"), caller) {
  scrPrg = QStringLiteral("Scr_stdforms");
}

void CustomerCopyDialog::build() {
  const QString tip = QStringLiteral("按此鈕可查詢客戶資料");
  // Filled in by the form builder, so it must not be used before build has run.
  CommandButton* find = nullptr;
  FormLayout form;
  form.sections = {
      Section{{},
              {{Field::key(QStringLiteral("fgetkey1"), QStringLiteral("客戶代號"), {}, KeyLookup::customer(), 20)
                    .into(&code_)
                    .button(SideButton(QStringLiteral("cmdfind"), QStringLiteral("..."), tip, tip, [this] {
                              search();
                            }).into(&find))}}}};
  FormBuilder(this).build(form);
  // Without a registered customer search the button stays disabled, and the code can still be
  // typed.
  find->setEnabled(hasPicker(QStringLiteral("ctmsfmt")));
  setKeyInput(code_->box());
  const FootButtons foot = addFootButtons(this, QStringLiteral("放棄"), QStringLiteral("closebtn"));
  connect(foot.ok, &QPushButton::clicked, this, [this] { ok(); });
  connect(foot.quit, &QPushButton::clicked, this, [this] { quit(); });
}

void CustomerCopyDialog::created() {
  setCondFlag(EditState::Edit);
  // The answer starts empty, so a window that ends without ok counts as quit.
  setKeyValue(QString());
}

void CustomerCopyDialog::ok() {
  if (!checkPendingFields()) return;
  // "A01" becomes "A01" and seven blanks; a twelve-letter code loses its last two. An empty box
  // gives ten blanks, not the empty text of quit, so callers should trim before testing for no
  // code.
  setKeyValue(text::big5Pad(text::big5Left(text::rtrim(code_->box()->text()), 10), 10));
  release();
}

void CustomerCopyDialog::quit() {
  setKeyValue(QString());
  release();
}

// Fills the box without closing the dialog: the user still confirms with ok. A search that did not
// open, or came back blank, leaves the typed code alone.
void CustomerCopyDialog::search() {
  // The search answers the chosen code (cCtmno of the callers).
  const std::optional<QVariant> a = openPicker(QStringLiteral("ctmsfmt"), {this, {}, 5, 20, {}});
  const QString code = a && !isNoShow(*a) ? a->toString() : QString();
  if (code.trimmed().isEmpty()) return;
  code_->box()->setText(text::rtrim(code));
  code_->box()->setFocus();
}

}  // namespace sp::masters
