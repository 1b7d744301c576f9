#pragma once
#include <memory>
#include "sales/prints/poutput.h"

#include "forms/framework/inputs/inputs.h"
#include "forms/framework/screens/formset.h"
#include "forms/framework/screens/printpanel.h"
#include "platform/report/drivers.h"
#include "sales/prints/salesprinttable.h"

namespace sp::sales {

class PoutputDialog : public forms::FormSet {
  Q_OBJECT
 public:
  // The document number shown and the caller's pbackmk.
  PoutputDialog(const QString& tradeno, bool backMark, forms::FormSet* caller);
  ~PoutputDialog() override;

  forms::LabeledText* numberField() const { return number_; }
  forms::CheckBox* hidePricesTick() const { return hidePrices_; }
  forms::CheckBox* customTick() const { return custom_; }
  forms::LabeledText* customName() const { return customName_; }
  forms::CheckBox* customerGoodsTick() const { return customerGoods_; }
  forms::CheckBox* comboTick() const { return combo_; }
  forms::PrintPanel* printPanel() const { return panel_; }

  // The options as the controls and the hook's properties stand.
  PrintOptions options() const;
  // One output of the panel.
  void output(const forms::PrintRun& run);
  // The same print into a file (PDF, text ...), for the previewer's saves and the tests.
  report::ReportResult renderTo(const QString& file, report::OutputMode mode);
  const report::ReportResult& lastResult() const { return last_; }

 protected:
  void created() override;

 private:
  PrintJob prepare() const;
  bool backMarkArg_ = false;
  forms::LabeledText* number_ = nullptr;
  forms::CheckBox* hidePrices_ = nullptr;
  forms::CheckBox* custom_ = nullptr;
  forms::LabeledText* customName_ = nullptr;
  forms::CheckBox* customerGoods_ = nullptr;
  forms::CheckBox* combo_ = nullptr;
  forms::Label* comboNote_ = nullptr;
  forms::PrintPanel* panel_ = nullptr;
  report::ReportResult last_;
};

}  // namespace sp::sales
