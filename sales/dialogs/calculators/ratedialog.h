/*
 * Declares the dialog shared by the three rate kinds, which differ only in the definition they
 * carry.
 */
#pragma once
#include <QString>
#include <optional>
#include "sales/dialogs/calculators/ratedialogs.h"

#include "forms/framework/screens/formset.h"
#include "platform/db/decimal.h"
#include "sales/dialogs/calculators/numberfield.h"

namespace sp::sales {

class RateDialog : public forms::FormSet {
  Q_OBJECT
 public:
  RateDialog(forms::FormSet* caller, RateKind kind);
  QString answer() const { return keyValue().toString(); }
  NumberField* box() const { return box_; }
  void ok();
  void cancel();

 protected:
  void build() override;
  void created() override;

 private:
  // Kept for the dialog's life, because build() needs its label and start, and cancel() its
  // answer.
  RateDialogDef def_;
  NumberField* box_ = nullptr;
};

}  // namespace sp::sales
