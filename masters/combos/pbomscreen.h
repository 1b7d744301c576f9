#pragma once
// pbom "貨品組立資料列印": the combo list of one combo, its own lines (單階, layout rpbom) or
// exploded through the combos its components are (多階 every row, 尾階 the last-level rows,
// layout rpbom_m). Opened modally by the combo form's print button with the code it shows.
#include <memory>

#include "forms/framework/inputs/inputs.h"
#include "forms/framework/screens/formset.h"
#include "forms/framework/screens/printpanel.h"
#include "masters/combos/combos.h"
#include "platform/report/drivers.h"

namespace sp::masters {

class PbomScreen : public forms::FormSet {
  Q_OBJECT
 public:
  explicit PbomScreen(const QString& prodno, QWidget* parent = nullptr);
  ~PbomScreen() override;

  forms::LabeledText* codeField() const { return code_; }
  forms::OptionGroup* typeChoice() const { return type_; }
  forms::CheckBox* costTick() const { return cost_; }
  forms::PrintPanel* printPanel() const { return panel_; }
  BomType bomType() const;

  // One output of the panel: reads the stored tables again, builds the work table and prints it.
  void output(const forms::PrintRun& run);
  // The same work table and values into a text or PDF file (what the previewer would save).
  report::ReportResult renderTo(const QString& file, report::OutputMode mode);
  const report::ReportResult& lastResult() const { return last_; }

 private:
  // The work table and the handed values; false (after the message) when the code is no combo.
  bool prepare();
  QString layoutName() const;
  forms::LabeledText* code_ = nullptr;
  forms::OptionGroup* type_ = nullptr;
  forms::CheckBox* cost_ = nullptr;
  forms::PrintPanel* panel_ = nullptr;
  std::unique_ptr<db::Cursor> work_;
  report::Variables vars_;
  report::ReportResult last_;
};

// Opens pbom for a combo code through the screen registry (modal).
void openComboList(const QString& prodno, QWidget* caller = nullptr);
QString takeComboListCode();

}  // namespace sp::masters
