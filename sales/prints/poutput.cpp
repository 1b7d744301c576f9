#include "sales/prints/poutput.h"

#include <QBoxLayout>

#include "forms/framework/formlayout.h"
#include "forms/framework/pickers.h"
#include "frame/messages/msgbox.h"
#include "frame/procedures/reportout.h"
#include "frame/settings/globals.h"
#include "frame/settings/settingscatalog.h"
#include "platform/report/value.h"
#include "sales/salesadjust.h"

namespace sp::sales {

using namespace sp::forms;
namespace setting = frame::setting;

namespace {

const QString kHeader = QStringLiteral("outp_v");
const QString kLines = QStringLiteral("opitem_v");
const QString kCaption = QStringLiteral("銷貨單列印選擇");

Field tradenoCell(LabeledText** number) {
  return Field::text(QStringLiteral("getkey1"), QStringLiteral("銷貨單號"), {}, 14).shownOnly().into(number);
}

// The document's number, shown with the lookup that finds it.
void showNumber(LabeledText* n, const QString& tradeno) {
  n->setAccessibleName(QStringLiteral("銷貨單號"));
  n->box()->setText(tradeno);
  n->showForm = QStringLiteral("seekoutp");
  n->box()->showForm = QStringLiteral("seekoutp");
}

PrintPanel* panelOf(FormSet* form) {
  auto* p = new PrintPanel(form);
  p->setObjectName(QStringLiteral("prtseter1"));
  form->body()->addWidget(p);
  return p;
}

// The caller's rights string governs the panel, as its own buttons do.
void takeCallerRights(FormSet* dialog, FormSet* caller) {
  if (!caller) return;
  dialog->setUserRight(caller->userRight());
  dialog->rightsPass();
}

// The document on screen: its header row and lines, or a message when the workspace holds none.
bool documentCursors(FormSet* f, db::Cursor** header, db::Cursor** lines) {
  *header = f->cursor(kHeader);
  *lines = f->cursor(kLines);
  if (!*header || !*lines || (*header)->eof()) {
    frame::msgbox(QStringLiteral("S 無資料"));
    return false;
  }
  return true;
}

}  // namespace

report::ReportResult outputPrintJob(PrintJob& job, QWidget* parent, const PrintRun& run) {
  frame::CursorDataSource goods(*job.goods);
  frame::ReportCall call;
  call.table = job.table.get();
  call.variables = job.values;
  call.variables.set(QStringLiteral("nTotpage"), report::number(db::Decimal(-1)));  // counted first
  call.relations.emplace_back(QStringLiteral("goods"), &goods, QStringLiteral("goodno"), QStringLiteral("goodno"));
  call.printerName = run.printer;
  call.parent = parent;
  report::ReportResult r =
      frame::xreport2(call, run.mode, job.layoutPath, run.firstPage, run.lastPage, run.exportProgram);
  job.table.reset();  // the print table goes with its output
  job.goods.reset();
  return r;
}

report::ReportResult renderPrintJob(PrintJob& job, const QString& file, report::OutputMode mode) {
  frame::CursorDataSource data(*job.table);
  frame::CursorDataSource goods(*job.goods);
  report::ReportRequest req = frame::reportRequest(job.layoutPath, data, job.table->alias(), &job.values);
  req.relations.emplace_back(QStringLiteral("goods"), &goods, QStringLiteral("goodno"), QStringLiteral("goodno"));
  job.values.set(QStringLiteral("nTotpage"), report::number(db::Decimal(1)));
  req.mode = mode;
  req.outputFile = file;
  report::ReportResult r = report::runReport(req);
  job.table.reset();
  job.goods.reset();
  return r;
}

// ---- poutput -------------------------------------------------------------------------

PoutputDialog::PoutputDialog(const QString& tradeno, bool backMark, FormSet* caller)
    : FormSet(QStringLiteral("poutput"), kCaption, caller), backMarkArg_(backMark) {
  declareProperty(QStringLiteral("pudfrpt"), QString::fromLatin1(kDefaultCustomLayout));
  declareProperty(QStringLiteral("xpage_line"), 0);
  declareProperty(QStringLiteral("pa4set"), 0);
  declareProperty(QStringLiteral("pa4dec"), 0);
  declareProperty(QStringLiteral("pa4len"), 0);
  declareProperty(QStringLiteral("pbackmk"), false);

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
  connect(custom_, &QCheckBox::toggled, customName_, &QWidget::setVisible);
  customerGoods_->setChecked(cg);
  combo_->setChecked(bom);
  comboNote_->setAccessibleName(QStringLiteral("註:參考組立表"));

  panel_ = panelOf(this);
  panel_->setRunHandler([this](const PrintRun& r) { output(r); });
}

PoutputDialog::~PoutputDialog() = default;

void PoutputDialog::created() {
  // The caller's mark wins over what the hook set.
  setProp(QStringLiteral("pbackmk"), backMarkArg_);
  setCondFlag(EditState::Edit);
}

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

PrintJob PoutputDialog::prepare() const {
  db::Cursor *h = nullptr, *l = nullptr;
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
  select(kHeader);
}

report::ReportResult PoutputDialog::renderTo(const QString& file, report::OutputMode mode) {
  last_ = {};
  PrintJob job = prepare();
  if (job.ok) last_ = renderPrintJob(job, file, mode);
  select(kHeader);
  return last_;
}

// ---- poutput2 ------------------------------------------------------------------------

Poutput2Dialog::Poutput2Dialog(const QString& tradeno, FormSet* caller)
    : FormSet(QStringLiteral("poutput2"), kCaption, caller) {
  FormLayout form;
  form.sections = {
      Section{{},
              {{tradenoCell(&number_)},
               {Field::check(QStringLiteral("chkbox1"), QStringLiteral("不印單價"), {}).into(&hidePrices_)}}}};
  FormBuilder(this).build(form);
  showNumber(number_, tradeno);
  panel_ = panelOf(this);
  panel_->setRunHandler([this](const PrintRun& r) { output(r); });
  setCondFlag(EditState::Edit);
}

Poutput2Dialog::~Poutput2Dialog() = default;

void Poutput2Dialog::output(const PrintRun& run) {
  last_ = {};
  db::Cursor *h = nullptr, *l = nullptr;
  if (!documentCursors(this, &h, &l)) return;
  PrintJob job =
      SalesPrintTable(database(), PrintSettings::fromGlobals()).buildSimple(*h, *l, hidePrices_->isChecked());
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

void registerPrintDialogs() {
  registerPicker(QStringLiteral("poutput"), [](const PickRequest& r) {
    PoutputDialog d(r.value.toString(), r.extra.value(0).toBool(), r.caller);
    if (d.start()) {
      takeCallerRights(&d, r.caller);
      d.exec();
    }
    return QVariant();
  });
  registerPicker(QStringLiteral("poutput2"), [](const PickRequest& r) {
    Poutput2Dialog d(r.value.toString(), r.caller);
    if (d.start()) {
      takeCallerRights(&d, r.caller);
      d.exec();
    }
    return QVariant();
  });
}

void registerSalesPrints() {
  registerPrintDialogs();
  registerSalesAdjustWindows();
}

}  // namespace sp::sales
