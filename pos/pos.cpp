#include "pos/pos.h"

#include "frame/screens.h"
#include "pos/customerpart.h"
#include "pos/deskwindows.h"
#include "pos/orderingscreen.h"
#include "pos/padspart.h"
#include "pos/shiftpart.h"
#include "pos/wzpointwindow.h"

namespace sp::pos {

void registerPosScreens() {
  auto& r = frame::ScreenRegistry::instance();
  r.registerScreen(QString::fromLatin1(OrderingScreen::kName), [](const frame::ScreenArgs& a) -> QWidget* {
    auto* s = new OrderingScreen;
    s->setAttribute(Qt::WA_DeleteOnClose);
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
