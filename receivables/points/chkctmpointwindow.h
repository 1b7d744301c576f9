#pragma once
// chkctmpoint "客戶點數檢核計算": rebuilds the point balances of a customer range from the bills.
#include "receivables/points/pointsrangewindow.h"

namespace sp::receivables {

class ChkctmpointWindow : public PointsRangeWindow {
  Q_OBJECT
 public:
  static constexpr char kName[] = "chkctmpoint";
  explicit ChkctmpointWindow(QWidget* parent = nullptr);

 protected:
  RecomputeResult recompute() override;
};

void registerChkctmpoint();

}  // namespace sp::receivables
