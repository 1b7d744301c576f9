// Registration of the customer print screens, the special-price screen and the labels.
#include "forms/framework/search/pickers.h"
#include "frame/menus/screens.h"
#include "masters/customers/ctmgoodscreen.h"
#include "masters/customers/pctm.h"
#include "masters/customers/pctmgoodscreen.h"
#include "masters/customers/pctmscreen.h"
#include "masters/customers/plabelcscreen.h"

namespace sp::masters {

namespace {

template <class Screen>
QWidget* startFromMenu(Screen* s, const frame::ScreenArgs& args) {
  const bool ok = args ? s->start(args->pad, args->entry) : s->start();
  if (ok) return s;
  delete s;
  return nullptr;
}

// A print window opened by another screen takes that screen's rights (its 程式調整 and
// 資料匯出 follow them); opened from a menu pair, that entry's.
template <class Screen>
QWidget* startFromOpener(Screen* s, const frame::ScreenArgs& args) {
  if (args) return startFromMenu(s, args);
  if (startWithOpenerRights(s)) return s;
  delete s;
  return nullptr;
}

}  // namespace

void registerCustomerPrintScreens() {
  auto& r = frame::ScreenRegistry::instance();
  // Opened by the customer master's print button.
  r.registerScreen(
      QLatin1String(PctmScreen::kName), [](const frame::ScreenArgs& a) { return startFromOpener(new PctmScreen, a); },
      frame::ScreenMode::Modal);
  // The customer master's print button asks for it by its window name, with its own rights.
  forms::registerPicker(QStringLiteral("pctm"), [](const forms::PickRequest& p) {
    if (p.caller) setOpenerRights(p.caller->userRight());
    frame::ScreenRegistry::instance().open(QLatin1String(PctmScreen::kName));
    return QVariant();
  });
  r.registerScreen(QLatin1String(CtmgoodScreen::kName),
                   [](const frame::ScreenArgs& a) { return startFromMenu(new CtmgoodScreen, a); });
  // Opened by the special-price screen's print button with its code (openSpecialPriceList).
  r.registerScreen(
      QLatin1String(PctmgoodScreen::kName),
      [](const frame::ScreenArgs& a) { return startFromOpener(new PctmgoodScreen(takeSpecialPriceListCode()), a); },
      frame::ScreenMode::Modal);
  r.registerScreen(QLatin1String(PlabelcScreen::kName),
                   [](const frame::ScreenArgs& a) { return startFromMenu(new PlabelcScreen, a); });
}

}  // namespace sp::masters
