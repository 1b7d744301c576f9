/*
 * Declares the modal panel from which the receivable re-check is started, with accessors to its
 * two buttons.
 */
#pragma once
#include "forms/framework/controls/buttons.h"
#include "forms/framework/controls/rangepicker.h"
#include "forms/framework/screens/formset.h"
#include "receivables/checks/chkall.h"

namespace sp::receivables {

class DataCheckPanel : public forms::FormSet {
  Q_OBJECT
 public:
  static constexpr char kName[] = "chkall";
  explicit DataCheckPanel(QWidget* parent = nullptr);
  forms::CommandButton* recheckButton() const { return recheck_; }
  forms::CommandButton* closeButton() const { return close_; }

 protected:
  void build() override;

 private:
  // Both are filled in by build, so the accessors above answer null until it has run.
  forms::CommandButton *recheck_ = nullptr, *close_ = nullptr;
};

}  // namespace sp::receivables
