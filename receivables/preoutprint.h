#pragma once
// ppreout: the print of one advance receipt "預收單列印" with the layout rppreout. The receipt's
// row as a one-row table, and its values with the customer's name and contact and the collecting
// account's name as named values (empty names for codes no longer on file).
#include <QString>
#include <memory>

#include "forms/framework/formset.h"
#include "forms/framework/inputs.h"
#include "forms/framework/printpanel.h"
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

class PpreoutDialog : public forms::FormSet {
  Q_OBJECT
 public:
  static constexpr char kName[] = "ppreout";
  PpreoutDialog(forms::FormSet* caller, const QString& cashino);
  forms::PrintPanel* panel() const { return panel_; }

 protected:
  void build() override;
  void created() override;

 private:
  void output(const forms::PrintRun& run);
  QString cashino_;
  forms::TextBox* number_ = nullptr;
  forms::PrintPanel* panel_ = nullptr;
};

// ppreout with its adjust window scr_ppreout, and the form's adjust window scr_preout.
void registerPreoutPrint();

}  // namespace sp::receivables
