/*
 * Runs the print window of one advance receipt: it shows the receipt number read-only over a print
 * panel and answers the panel by preparing a fresh printout and running it. The number box comes
 * into being in build, so created can fill it only afterwards.
 */
#include "receivables/advances/ppreoutdialog.h"
#include "receivables/advances/preoutprint.h"

#include <QBoxLayout>

#include "forms/framework/inputs/inputs.h"
#include "forms/framework/screens/formlayout.h"
#include "forms/framework/search/pickers.h"
#include "frame/messages/msgbox.h"
#include "frame/procedures/reportout.h"
#include "frame/settings/globals.h"
#include "frame/settings/settingscatalog.h"
#include "masters/adjustwindow.h"
#include "platform/db/database.h"
#include "platform/db/values.h"
#include "platform/report/value.h"
#include "receivables/advances/advanceprintout.h"

namespace sp::receivables {

using namespace sp::forms;
namespace st = frame::setting;

PpreoutDialog::PpreoutDialog(FormSet* caller, const QString& cashino)
    : FormSet(QLatin1String(PpreoutDialog::kName), QStringLiteral("預收單列印"), caller),
      cashino_(db::keyText(cashino)) {
  setModal(true);
}

void PpreoutDialog::build() {
  FormLayout form;
  form.sections = {Section{{},
                           {{Field::box(QStringLiteral("getkey1"), QStringLiteral("預收單號"), {}, 10)
                                 .labelled(QStringLiteral("預收單號"))
                                 .shownOnly()
                                 .into(&number_)}}}};
  FormBuilder(this).build(form);
  number_->setReadOnly(true);
  panel_ = new PrintPanel(this);
  panel_->setObjectName(QStringLiteral("prtseter1"));
  panel_->setRunHandler([this](const PrintRun& run) { output(run); });
  bottomRow()->addWidget(panel_);
}

void PpreoutDialog::created() {
  setCondFlag(EditState::Edit);
  number_->setText(cashino_);
}

// Reads the receipt anew for each output, so a second print shows what is stored by then. On a
// read error the detail goes to the log, the user sees a message, and nothing is printed.
void PpreoutDialog::output(const PrintRun& run) {
  AdvancePrintout p = AdvancePrintout::prepare(database(), cashino_);
  if (!p.error.isEmpty()) {
    qWarning("ppreout: %s", qPrintable(p.error));
    frame::msgbox(QStringLiteral("W資料讀取失敗,請重試"));
    return;
  }
  p.run(run, this);
}

}  // namespace sp::receivables
