/*
 * Offers the full set of choices for a sales print and turns them into a print job. The
 * constructor declares the properties a hook may set, derives two default ticks from the settings
 * and connects the panel to output(). For a print, options() gathers ticks and properties,
 * prepare() builds the job from the document's cursors, and output() or renderTo() delivers it.
 * Both leave the outcome in last_ and select the header again.
 */
#include "sales/prints/poutputdialog.h"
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

// ---- poutput -------------------------------------------------------------------------

PoutputDialog::PoutputDialog(const QString& tradeno, bool backMark, FormSet* caller)
    : FormSet(QStringLiteral("poutput"), kCaption, caller), backMarkArg_(backMark) {
  // Declared before the form is built because the file name box below takes its starting text from
  // pudfrpt.
  declareProperty(QStringLiteral("pudfrpt"), QString::fromLatin1(kDefaultCustomLayout));
  declareProperty(QStringLiteral("xpage_line"), 0);
  declareProperty(QStringLiteral("pa4set"), 0);
  declareProperty(QStringLiteral("pa4dec"), 0);
  declareProperty(QStringLiteral("pa4len"), 0);
  declareProperty(QStringLiteral("pbackmk"), false);

  // The customer goods tick is shown and preset only when both settings agree; otherwise it is
  // hidden and starts unticked.
  const bool cg = setting::customerGoodsColumn() == setting::CustomerGoodsColumn::ReadOnly &&
                  printFormat(setting::flag(setting::outprintmode)).unicode() == kStandardPrintFormat;
  const bool bom = setting::bomPrint() == setting::BomPrint::Components;
  FormLayout form;
  form.sections = {Section{
      {},
      {{tradenoCell(&number_)},
       {Field::check(QStringLiteral("chkbox1"), QStringLiteral("不印單價"), {}).into(&hidePrices_)},
       {Field::check(QStringLiteral("chkbox2"), QStringLiteral("自訂格式"), {})
            .into(&custom_)
            .with(Field::text(QStringLiteral("getkey2"), QStringLiteral("檔名"), {}, 50)
                      .maxLength(50)
                      .shownWhen(false)
                      .into(&customName_))},
       {Field::check(QStringLiteral("chkbox3"), QStringLiteral("印客戶貨號"), {}).shownWhen(cg).into(&customerGoods_)},
       {Field::check(QStringLiteral("chkbox4"), QStringLiteral("印組立"), {})
            .shownWhen(bom)
            .into(&combo_)
            .with(Field::note(QStringLiteral("註:參考組立表"), QStringLiteral("label1"))
                      .shownWhen(bom)
                      .into(&comboNote_))}}}};
  FormBuilder(this).build(form);
  showNumber(number_, tradeno);
  customName_->setAccessibleName(QStringLiteral("檔名"));
  customName_->box()->setText(prop(QStringLiteral("pudfrpt")).toString());
  // The name box starts hidden and follows the tick; hiding it does not clear its text.
  connect(custom_, &QCheckBox::toggled, customName_, &QWidget::setVisible);
  customerGoods_->setChecked(cg);
  combo_->setChecked(bom);
  comboNote_->setAccessibleName(QStringLiteral("註:參考組立表"));

  panel_ = panelOf(this);
  panel_->setRunHandler([this](const PrintRun& r) { output(r); });
}

void PoutputDialog::created() {
  // The caller's mark wins over what the hook set.
  setProp(QStringLiteral("pbackmk"), backMarkArg_);
  setCondFlag(EditState::Edit);
}

// Reads the controls and properties afresh on each call. customName is filled even when
// customLayout is false, so a name alone does not mean that a custom layout was chosen.
PrintOptions PoutputDialog::options() const {
  PrintOptions o;
  o.hidePrices = hidePrices_->isChecked();
  o.customLayout = custom_->isChecked();
  o.customName = customName_->box()->text();
  o.customerGoods = customerGoods_->isChecked();
  o.printCombo = combo_->isChecked();
  o.backMark = prop(QStringLiteral("pbackmk")).toBool();
  o.pageLines = prop(QStringLiteral("xpage_line")).toInt();
  o.cellsPerRow = prop(QStringLiteral("pa4set")).toInt();
  o.cellDecimals = prop(QStringLiteral("pa4dec")).toInt();
  o.cellWidth = prop(QStringLiteral("pa4len")).toInt();
  return o;
}

// Returns a default job when the cursors cannot be had, otherwise the built job, ok or not. It
// shows the failure message itself, so its callers need only test ok.
PrintJob PoutputDialog::prepare() const {
  db::Cursor *h = nullptr, *l = nullptr;
  // The cast is needed because this method is const while documentCursors takes a non-const form.
  if (!documentCursors(const_cast<PoutputDialog*>(this), &h, &l)) return {};
  SalesPrintTable t(database(), PrintSettings::fromGlobals());
  PrintJob job = t.build(*h, *l, options());
  if (!job.ok && !job.message.isEmpty()) frame::msgbox(job.message);
  return job;
}

void PoutputDialog::output(const PrintRun& run) {
  last_ = {};
  PrintJob job = prepare();
  if (job.ok) last_ = outputPrintJob(job, this, run);
  // Runs after a failed job too, so both paths end with the header selected.
  select(kHeader);
}

report::ReportResult PoutputDialog::renderTo(const QString& file, report::OutputMode mode) {
  last_ = {};
  PrintJob job = prepare();
  if (job.ok) last_ = renderPrintJob(job, file, mode);
  select(kHeader);
  return last_;
}

}  // namespace sp::sales
