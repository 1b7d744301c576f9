/*
 * Runs the simple sales print: a form with the document number and one tick that leaves out unit
 * prices. The constructor builds the controls and connects the print panel to output(), while
 * renderTo() sends the same print to a file. Both take the document's two cursors, have
 * SalesPrintTable build a job from them and keep the outcome in last_.
 */
#include "sales/prints/poutput2dialog.h"
#include "sales/prints/poutput.h"

#include <QBoxLayout>

#include "forms/framework/screens/formlayout.h"
#include "forms/framework/search/pickers.h"
#include "frame/messages/msgbox.h"
#include "frame/procedures/reportout.h"
#include "frame/settings/globals.h"
#include "frame/settings/settingscatalog.h"
#include "platform/report/value.h"
#include "sales/salesadjustwindow.h"

namespace sp::sales {

using namespace printchoice;

using namespace sp::forms;
namespace setting = frame::setting;

// ---- poutput2 ------------------------------------------------------------------------

Poutput2Dialog::Poutput2Dialog(const QString& tradeno, FormSet* caller)
    : FormSet(QStringLiteral("poutput2"), kCaption, caller) {
  FormLayout form;
  form.sections = {
      Section{{},
              {{tradenoCell(&number_)},
               {Field::check(QStringLiteral("chkbox1"), QStringLiteral("不印單價"), {}).into(&hidePrices_)}}}};
  FormBuilder(this).build(form);
  // Must follow build(), which fills number_ and hidePrices_ through the into() targets.
  showNumber(number_, tradeno);
  panel_ = panelOf(this);
  panel_->setRunHandler([this](const PrintRun& r) { output(r); });
  setCondFlag(EditState::Edit);
}

void Poutput2Dialog::output(const PrintRun& run) {
  // Cleared first, so a print that stops early leaves an empty result instead of the previous one.
  last_ = {};
  db::Cursor *h = nullptr, *l = nullptr;
  if (!documentCursors(this, &h, &l)) return;
  PrintJob job =
      SalesPrintTable(database(), PrintSettings::fromGlobals()).buildSimple(*h, *l, hidePrices_->isChecked());
  // A job that fails without a message ends silently.
  if (!job.ok) {
    if (!job.message.isEmpty()) frame::msgbox(job.message);
    return;
  }
  last_ = outputPrintJob(job, this, run);
  select(kHeader);
}

report::ReportResult Poutput2Dialog::renderTo(const QString& file, report::OutputMode mode) {
  last_ = {};
  db::Cursor *h = nullptr, *l = nullptr;
  if (!documentCursors(this, &h, &l)) return last_;
  PrintJob job =
      SalesPrintTable(database(), PrintSettings::fromGlobals()).buildSimple(*h, *l, hidePrices_->isChecked());
  if (!job.ok) {
    if (!job.message.isEmpty()) frame::msgbox(job.message);
    return last_;
  }
  last_ = renderPrintJob(job, file, mode);
  select(kHeader);
  return last_;
}

}  // namespace sp::sales
