/*
 * Sends a built print job of the sales document to its output and registers the two dialogs that
 * offer it. A job brings its print table, goods cursor, layout and variables; outputPrintJob()
 * passes them to xreport2 and renderPrintJob() runs the report into a file. Both use the job up.
 * The printchoice helpers set up what the two dialogs have in common.
 */
#include "sales/prints/poutput.h"

#include <QBoxLayout>

#include "forms/framework/screens/formlayout.h"
#include "forms/framework/search/pickers.h"
#include "frame/messages/msgbox.h"
#include "frame/procedures/reportout.h"
#include "frame/settings/globals.h"
#include "frame/settings/settingscatalog.h"
#include "platform/report/value.h"
#include "sales/prints/poutput2dialog.h"
#include "sales/prints/poutputdialog.h"
#include "sales/salesadjustwindow.h"

namespace sp::sales {

using namespace printchoice;

using namespace sp::forms;
namespace setting = frame::setting;

namespace printchoice {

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
  // A header without a current row counts as no document, while an empty lines cursor passes. Both
  // pointers are written even on refusal, so callers must go by the return value.
  if (!*header || !*lines || (*header)->eof()) {
    frame::msgbox(QStringLiteral("S 無資料"));
    return false;
  }
  return true;
}

}  // namespace printchoice

report::ReportResult outputPrintJob(PrintJob& job, QWidget* parent, const PrintRun& run) {
  frame::CursorDataSource goods(*job.goods);
  frame::ReportCall call;
  call.table = job.table.get();
  call.variables = job.values;
  call.variables.set(QStringLiteral("nTotpage"), report::number(db::Decimal(-1)));  // counted first
  // Each print line finds its goods record by goodno. The relation holds the address of a local,
  // so the output has to finish before this function returns.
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
  // The page total is set to 1 here instead of being counted, and must be in place before
  // runReport().
  job.values.set(QStringLiteral("nTotpage"), report::number(db::Decimal(1)));
  req.mode = mode;
  req.outputFile = file;
  report::ReportResult r = report::runReport(req);
  // Table and goods are null from here on, so another output needs a newly built job.
  job.table.reset();
  job.goods.reset();
  return r;
}

PoutputDialog::~PoutputDialog() = default;

Poutput2Dialog::~Poutput2Dialog() = default;

void registerPrintDialogs() {
  registerPicker(QStringLiteral("poutput"), [](const PickRequest& r) {
    // If the request has no extra value, value(0) is an empty variant and the flag is false.
    PoutputDialog d(r.value.toString(), r.extra.value(0).toBool(), r.caller);
    if (d.start()) {
      // Rights are taken over only after a successful start() and before exec(), so they apply by
      // the time the user can press a button.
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
