#include "receivables/points/chkpreoutwindow.h"

#include "frame/messages/msgbox.h"
#include "receivables/points/pointsrules.h"

namespace sp::receivables {

ChkpreoutWindow::ChkpreoutWindow(QWidget* parent)
    : PointsRangeWindow(QLatin1String(ChkpreoutWindow::kName), QStringLiteral("現金點數檢核計算"), parent) {}

RecomputeResult ChkpreoutWindow::recompute() {
  // The progress note does not wait, and goes when the run ends.
  const frame::ScopedStatus note;
  return recomputePrepaid(database(), from(), to(), postingDecimals(),
                          [](const QString& note) { frame::msgbox(QStringLiteral("C") + note); });
}

void registerChkpreout() { registerPointsRangeWindow<ChkpreoutWindow>(); }

}  // namespace sp::receivables
