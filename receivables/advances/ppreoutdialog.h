/*
 * Declares the modal print window for one advance receipt, with a print panel that drives its
 * output.
 */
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

class PpreoutDialog : public forms::FormSet {
  Q_OBJECT
 public:
  // Also the name the picker is registered under, so the form's print command must use the same
  // text.
  static constexpr char kName[] = "ppreout";
  PpreoutDialog(forms::FormSet* caller, const QString& cashino);
  // Null until build has run.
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

}  // namespace sp::receivables
