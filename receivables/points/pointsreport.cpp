/*
 * Passes prepared rows and variables to the report engine, either as a print panel run or into a
 * file. Callers set the decimals and title through setDecimalVariables() first; printTable() and
 * renderTable() then add the page total to their own copy of the variables, leaving the caller's
 * set unchanged.
 */
#include "receivables/points/pointsreport.h"

#include "frame/procedures/reportout.h"
#include "frame/settings/globals.h"
#include "frame/settings/settingscatalog.h"
#include "platform/report/value.h"

namespace sp::receivables {

namespace st = frame::setting;

void setDecimalVariables(report::Variables& vars, bool altAmounts) {
  vars.set(QStringLiteral("cQtydec"), st::stored(st::qtydec));
  vars.set(QStringLiteral("cPridec"), st::stored(st::pricedec));
  // altdec applies only if the caller asks for it and the mode is not Standard; with altAmounts
  // false, amtdec is used whatever the mode.
  vars.set(QStringLiteral("cAmodec"), altAmounts && st::amountDecimals() != st::AmountDecimals::Standard
                                          ? st::stored(st::altdec)
                                          : st::stored(st::amtdec));
  vars.set(QStringLiteral("cTitle"), frame::globals().xtitle);
}

report::ReportResult printTable(QWidget* parent, const db::Cursor& rows, report::Variables vars, const QString& layout,
                                const forms::PrintRun& run) {
  vars.set(QStringLiteral("nTotpage"), report::number(db::Decimal(-1)));
  frame::ReportCall call;
  // Only the address is stored, so rows has to stay alive through the xreport2() call.
  call.table = &rows;
  call.variables = vars;
  call.printerName = run.printer;
  call.parent = parent;
  return frame::xreport2(call, run.mode, layout, run.firstPage, run.lastPage, run.exportProgram);
}

report::ReportResult renderTable(const db::Cursor& rows, report::Variables vars, const QString& layout,
                                 const QString& file, report::OutputMode mode) {
  vars.set(QStringLiteral("nTotpage"), report::number(db::Decimal(1)));
  frame::CursorDataSource data(rows);
  report::ReportRequest req = frame::reportRequest(layout, data, rows.alias(), &vars);
  req.mode = mode;
  req.outputFile = file;
  return report::runReport(req);
}

}  // namespace sp::receivables
