/*
 * Supplies the point recalculation for the shared range window: confirm() in the base class calls
 * recompute(), which runs recomputePoints() over the entered range and returns its result for
 * display.
 */
#include "receivables/points/chkctmpointwindow.h"

#include "receivables/points/pointsrules.h"

namespace sp::receivables {

ChkctmpointWindow::ChkctmpointWindow(QWidget* parent)
    : PointsRangeWindow(QLatin1String(ChkctmpointWindow::kName), QStringLiteral("客戶點數檢核計算"), parent) {}

RecomputeResult ChkctmpointWindow::recompute() { return recomputePoints(database(), from(), to()); }

void registerChkctmpoint() { registerPointsRangeWindow<ChkctmpointWindow>(); }

}  // namespace sp::receivables
