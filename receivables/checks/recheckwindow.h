#pragma once
#include "forms/framework/controls/buttons.h"
#include "forms/framework/controls/rangepicker.h"
#include "forms/framework/screens/formset.h"
#include "receivables/checks/chkall.h"

namespace sp::receivables {

class RecheckWindow : public forms::FormSet {
  Q_OBJECT
 public:
  static constexpr char kName[] = "chkcashin";  // registered name; the window itself is chkqty
  explicit RecheckWindow(QWidget* parent = nullptr);
  forms::CodeRangePicker* sales() const { return sales_; }
  forms::CodeRangePicker* returns() const { return returns_; }
  forms::CommandButton* okButton() const { return ok_; }
  forms::CommandButton* quitButton() const { return quit_; }
  // OK: one run over the ranges as they stand; false when it was not written.
  bool run();

 protected:
  void build() override;
  void created() override;

 private:
  forms::CodeRangePicker *sales_ = nullptr, *returns_ = nullptr;
  forms::CommandButton *ok_ = nullptr, *quit_ = nullptr;
};

}  // namespace sp::receivables
