#pragma once
// chkpreout "現金點數檢核計算": rebuilds the prepaid balances (per currency and in the home
// currency) of a customer range from the advance receipts and the cash receipts.
#include "receivables/points/pointsrangewindow.h"

namespace sp::receivables {

class ChkpreoutWindow : public PointsRangeWindow {
  Q_OBJECT
 public:
  static constexpr char kName[] = "chkpreout";
  explicit ChkpreoutWindow(QWidget* parent = nullptr);

 protected:
  RecomputeResult recompute() override;
};

void registerChkpreout();

}  // namespace sp::receivables
