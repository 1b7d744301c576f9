/*
 * Gives the invoice list screens one shared date definition and one way to send a list to the
 * report driver.
 */
#include "invoice/recplistoutput.h"

#include "frame/procedures/reportout.h"
#include "platform/db/cursor.h"
#include "platform/db/values.h"

namespace sp::invoice {

// The static lives until the program ends, so callers may keep the reference.
const db::FieldDef& recpListDateType() {
  static const db::FieldDef d = db::D(QStringLiteral("tradedate"));
  return d;
}

bool printRecpList(forms::FormSet* screen, const db::Cursor& rows, const QString& layout, report::Variables vars,
                   const forms::PrintRun& run) {
  frame::ReportCall call;
  call.table = &rows;
  call.parent = screen;
  call.printerName = run.printer;
  call.variables = std::move(vars);
  // Set after the caller's variables are moved in, because that assignment replaces the whole set.
  call.variables.set(QStringLiteral("nTotpage"), QVariant::fromValue(db::Decimal(-1)));
  return frame::xreport2(call, run.mode, layout, run.firstPage, run.lastPage,
                         run.mode == forms::PrintExport ? run.exportProgram : QString())
      .ok;
}

}  // namespace sp::invoice
