/*
 * Fits the shared points range window to recomputePoints over from() to to(), and registers it as
 * a modal screen.
 */
#include "receivables/chkctmpointwindow.h"

#include "frame/screens.h"
#include "receivables/pointsrules.h"

namespace sp::receivables {

ChkctmpointWindow::ChkctmpointWindow(QWidget* parent)
    : PointsRangeWindow(QLatin1String(ChkctmpointWindow::kName), QStringLiteral("客戶點數檢核計算"), parent) {}

RecomputeResult ChkctmpointWindow::recompute() { return recomputePoints(database(), from(), to()); }

void registerChkctmpoint() {
  frame::ScreenRegistry::instance().registerScreen(
      QLatin1String(ChkctmpointWindow::kName),
      [](const frame::ScreenArgs& a) -> QWidget* {
        auto* w = new ChkctmpointWindow;
        w->setAttribute(Qt::WA_DeleteOnClose);
        // A window that fails to start is deleted and answered as null; a started one gets its
        // edit state afterwards and deletes itself on close.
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
