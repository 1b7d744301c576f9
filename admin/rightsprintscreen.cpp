/*
 * Shows one account read-only above a print panel and prepares the printout anew for each run the
 * panel asks for. Nothing is cached between runs, so each output reflects the views or tables as
 * they are at that moment.
 */
#include "admin/rightsprintscreen.h"

#include <QHBoxLayout>

#include "forms/framework/screens/formlayout.h"
#include "forms/framework/search/pickers.h"
#include "frame/messages/msgbox.h"

namespace sp::admin {

using namespace sp::forms;

RightsPrintScreen::RightsPrintScreen(FormSet* usersForm, const QString& account)
    : FormSet(QStringLiteral("pusermark"), QStringLiteral("系統權限設定資料列印"), usersForm),
      accountText_(account.trimmed()) {
  setModal(true);
}

void RightsPrintScreen::build() {
  FormLayout form;
  form.sections = {Section{
      {},
      {{Field::note(QStringLiteral("使用識別碼"), QStringLiteral("Slabel1")),
        Field::box(QStringLiteral("Stextbox1"), QStringLiteral("使用識別碼"), {}, 20).shownOnly().into(&account_)}}}};
  FormBuilder(this).build(form);
  account_->setReadOnly(true);

  panel_ = new PrintPanel(this);
  panel_->setObjectName(QStringLiteral("prtseter1"));
  // The handler captures this; the panel is created with the screen as its parent.
  panel_->setRunHandler([this](const PrintRun& run) { output(run); });
  bottomRow()->addWidget(panel_);
}

void RightsPrintScreen::created() {
  setCondFlag(EditState::Edit);
  account_->setText(accountText_);
}

void RightsPrintScreen::output(const PrintRun& run) {
  RightsPrintout p = RightsPrintout::prepare(database(), &ws(), accountText_);
  // Cleared before the error test, so that after a failed read lastResult does not still show the
  // run before.
  last_ = {};
  if (!p.error.isEmpty()) {
    // An unread table would print as a user without rights.
    qWarning("pusermark: %s", qPrintable(p.error));
    frame::msgbox(QStringLiteral("W資料讀取失敗,請重試"));
    return;
  }
  last_ = p.run(run, this);
  // The copy of the rows goes with p: nothing of the run is left behind.
}

void registerPusermark() {
  registerPicker(QStringLiteral("pusermark"), [](const PickRequest& r) {
    RightsPrintScreen s(r.caller, r.value.toString());
    // The screen lives only for this call, and the invalid QVariant returned means there is no
    // value to put into the calling field.
    if (s.start()) s.exec();
    return QVariant();
  });
}

}  // namespace sp::admin
