/*
 * Fits the shared points range window to recomputePrepaid, passing the range, the posting decimals
 * and a callback for progress notes, and registers it as a modal screen.
 */
#include "receivables/chkpreoutwindow.h"

#include "frame/msgbox.h"
#include "frame/screens.h"
#include "receivables/pointsrules.h"

namespace sp::receivables {

ChkpreoutWindow::ChkpreoutWindow(QWidget* parent)
    : PointsRangeWindow(QLatin1String(ChkpreoutWindow::kName), QStringLiteral("現金點數檢核計算"), parent) {}

RecomputeResult ChkpreoutWindow::recompute() {
  // The progress note does not wait.
  return recomputePrepaid(database(), from(), to(), postingDecimals(),
                          [](const QString& note) { frame::msgbox(QStringLiteral("C") + note); });
}

void registerChkpreout() {
  frame::ScreenRegistry::instance().registerScreen(
      QLatin1String(ChkpreoutWindow::kName),
      [](const frame::ScreenArgs& a) -> QWidget* {
        auto* w = new ChkpreoutWindow;
        w->setAttribute(Qt::WA_DeleteOnClose);
        // Only a started window is handed out, in edit state and deleting itself on close;
        // otherwise it is deleted here and null returned.
        if (!(a ? w->start(a->pad, a->entry) : w->start())) {
          delete w;
          return nullptr;
        }
        w->setCondFlag(forms::EditState::Edit);
        return w;
      },
      frame::ScreenMode::Modal);
}

}  // namespace sp::receivables
