#include "pos/parts/addpart.h"

#include <memory>

#include "frame/msgbox.h"
#include "pos/orderingscreen.h"
#include "pos/tillsessionnow.h"
#include "pos/rules/addrule.h"

namespace sp::pos {

void installAddRule(OrderingScreen& screen) {
  auto rule = std::make_shared<AddRule>(screen.bill());
  OrderingScreen* s = &screen;
  screen.services().addGoods = [s, rule](const QString& code, bool fromTile) {
    AddRule::Hooks hooks;
    hooks.packagePad = [s] { return s->services().packagePad ? s->services().packagePad() : false; };
    const AddRule::Result r = rule->add(code, fromTile, hooks, AddSettings::read(tillSessionNow()));
    if (!r.added) {
      if (!r.message.isEmpty()) frame::msgbox(r.message);
      return false;
    }
    if (r.showLastLine) s->showLastLine(r.lastName, r.lineNo, r.qty);
    // The devices queue the display's bytes on a writer of their own: nothing waits here.
    if (r.pole && s->services().pole) s->services().pole(r.pole->line1, r.pole->line2);
    if (!r.panelMessage.isEmpty()) frame::msgbox(r.panelMessage);
    else if (r.openQuantityPanel && s->services().quantityPanel) s->services().quantityPanel();
    return true;
  };
}

}  // namespace sp::pos
