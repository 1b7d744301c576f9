#pragma once
// poutput and poutput2 "銷貨單列印選擇": the layout prints of the sales document on screen,
// opened modally from the sales document form in its data workspace (outp_v, opitem_v). Each
// output button builds the print table afresh (SalesPrintTable), hands it to xreport2 with the
// goods related by goodno, and lets the table go.
#include <memory>

#include "forms/framework/inputs/inputs.h"
#include "forms/framework/screens/formlayout.h"
#include "forms/framework/screens/formset.h"
#include "forms/framework/screens/printpanel.h"
#include "platform/report/drivers.h"
#include "sales/prints/salesprinttable.h"

namespace sp::sales {

// Runs a built print job: xreport2 in `mode`, or into `file` when one is given.
report::ReportResult outputPrintJob(PrintJob& job, QWidget* parent, const forms::PrintRun& run);
report::ReportResult renderPrintJob(PrintJob& job, const QString& file, report::OutputMode mode);

// Registers poutput (value: the number; extra[0]: pbackmk) and poutput2 (value: the number).
void registerPrintDialogs();
// The print dialogs and the adjust windows of the sales document.
void registerSalesPrints();

// What the two print choices share.
namespace printchoice {
inline const QString kHeader = QStringLiteral("outp_v");
inline const QString kLines = QStringLiteral("opitem_v");
inline const QString kCaption = QStringLiteral("銷貨單列印選擇");
forms::Field tradenoCell(forms::LabeledText** number);
// The document's number, shown with the lookup that finds it.
void showNumber(forms::LabeledText* n, const QString& tradeno);
forms::PrintPanel* panelOf(forms::FormSet* form);
// The caller's rights string governs the panel, as its own buttons do.
void takeCallerRights(forms::FormSet* dialog, forms::FormSet* caller);
// The document on screen: its header row and lines, or a message when the workspace holds none.
bool documentCursors(forms::FormSet* f, db::Cursor** header, db::Cursor** lines);
}  // namespace printchoice

}  // namespace sp::sales
