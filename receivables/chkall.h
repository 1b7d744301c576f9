#pragma once
// The data-check panel chkall ("資料檢核處理") of 系統維護, and the receivable re-check window
// chkcashin ("客戶應收沖帳檢核", hook chkqty) it opens: two number ranges and OK, which rebuilds
// the settled amounts of the sales documents and the marks of the returns in the ranges.
#include "forms/framework/buttons.h"
#include "forms/framework/formset.h"
#include "forms/framework/rangepicker.h"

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
  forms::CommandButton *recheck_ = nullptr, *close_ = nullptr;
};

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

// chkall and chkcashin as screens, and the return pick list seekoutback when none is registered.
void registerDataCheck();

}  // namespace sp::receivables
