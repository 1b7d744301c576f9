#pragma once
#include <QString>
#include <memory>
#include "receivables/advances/preoutprint.h"

#include "forms/framework/inputs/inputs.h"
#include "forms/framework/screens/formset.h"
#include "forms/framework/screens/printpanel.h"
#include "platform/db/cursor.h"
#include "platform/report/drivers.h"

namespace sp::receivables {

class AdvancePrintout {
 public:
  static constexpr char kLayout[] = "rppreout";

  std::unique_ptr<db::Cursor> rows;  // the receipt's preout rows
  report::Variables variables;       // lcCashino ... lcRem, the decimals, nTotpage
  QString error;                     // why the rows could not be read

  static AdvancePrintout prepare(db::Database& db, const QString& cashino);
  // One output of the print panel.
  report::ReportResult run(const forms::PrintRun& run, QWidget* parent);
  // The same report into a file.
  report::ReportResult renderTo(const QString& file, report::OutputMode mode);
};

}  // namespace sp::receivables
