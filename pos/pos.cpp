/*
 * Hands the screen registry a factory for the ordering screen and lets the other groups of windows
 * register themselves.
 */
#include "pos/pos.h"

#include "frame/menus/screens.h"
#include "pos/orderingscreen.h"
#include "pos/parts/customerpart.h"
#include "pos/parts/padspart.h"
#include "pos/parts/shiftpart.h"
#include "pos/widgets/deskwindows.h"
#include "pos/widgets/wzpointwindow.h"

namespace sp::pos {

void registerPosScreens() {
  auto& r = frame::ScreenRegistry::instance();
  r.registerScreen(QString::fromLatin1(OrderingScreen::kName), [](const frame::ScreenArgs& a) -> QWidget* {
    auto* s = new OrderingScreen;
    s->setAttribute(Qt::WA_DeleteOnClose);
    // The screen is returned only once start() has succeeded. After a failure it is deleted here,
    // because WA_DeleteOnClose acts only on a window that gets closed.
    const bool ok = a ? s->start(a->pad, a->entry) : s->start();
    if (ok) return s;
    delete s;
    return nullptr;
  });
  registerCustomerWindows();
  registerPads();
  registerDesks();
  registerShiftScreens();
  registerPointsWindows();
}

}  // namespace sp::pos
