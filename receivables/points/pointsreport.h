#pragma once
// The print step of the two point lists: the prepared table with the decimal variables the
// layouts read (cQtydec, cPridec, cAmodec) and the page count taken by a trial run.
#include <QString>

#include "forms/framework/screens/printpanel.h"
#include "platform/db/cursor.h"
#include "platform/report/drivers.h"
#include "platform/report/expression.h"

namespace sp::receivables {

// cQtydec, cPridec and cAmodec; `altAmounts`: cAmodec is altdec when amtdecmode is not "0".
void setDecimalVariables(report::Variables& vars, bool altAmounts);

// One output of a print panel over the table.
report::ReportResult printTable(QWidget* parent, const db::Cursor& rows, report::Variables vars, const QString& layout,
                                const forms::PrintRun& run);
// The same into a file (what the previewer saves).
report::ReportResult renderTable(const db::Cursor& rows, report::Variables vars, const QString& layout,
                                 const QString& file, report::OutputMode mode);

}  // namespace sp::receivables
