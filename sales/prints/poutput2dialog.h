/*
 * Declares the simple print form, whose accessors expose its controls and whose last_ carries the
 * result of the latest output() or renderTo() call.
 */
#pragma once
#include <memory>
#include "sales/prints/poutput.h"

#include "forms/framework/inputs/inputs.h"
#include "forms/framework/screens/formset.h"
#include "forms/framework/screens/printpanel.h"
#include "platform/report/drivers.h"
#include "sales/prints/salesprinttable.h"

namespace sp::sales {

class Poutput2Dialog : public forms::FormSet {
  Q_OBJECT
 public:
  Poutput2Dialog(const QString& tradeno, forms::FormSet* caller);
  ~Poutput2Dialog() override;

  forms::LabeledText* numberField() const { return number_; }
  forms::CheckBox* hidePricesTick() const { return hidePrices_; }
  forms::PrintPanel* printPanel() const { return panel_; }

  void output(const forms::PrintRun& run);
  report::ReportResult renderTo(const QString& file, report::OutputMode mode);
  const report::ReportResult& lastResult() const { return last_; }

 private:
  // This and the next two are filled in while the constructor runs, so the accessors are useful
  // once it has returned.
  forms::LabeledText* number_ = nullptr;
  forms::CheckBox* hidePrices_ = nullptr;
  forms::PrintPanel* panel_ = nullptr;
  report::ReportResult last_;
};

}  // namespace sp::sales
