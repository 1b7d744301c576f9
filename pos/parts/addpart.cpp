#include "pos/parts/addpart.h"

#include <memory>

#include "frame/messages/msgbox.h"
#include "pos/orderingscreen.h"
#include "pos/rules/addrule.h"
#include "pos/tillsessionnow.h"

namespace sp::pos {

namespace {

// The adds of the screen's bill: the add rule with the settings and the session of the moment,
// then what the screen shows of the line.
class ScreenAdding : public LineAdding {
 public:
  explicit ScreenAdding(OrderingScreen& screen) : screen_(screen), rule_(screen.bill()) {}

  bool addGoods(const QString& code, bool fromTile) override {
    TillParts& parts = screen_.parts();
    AddRule::Hooks hooks;
    hooks.packagePad = [&parts] { return parts.pads->packagePad(); };
    const AddRule::Result r = rule_.add(code, fromTile, hooks, AddSettings::read(tillSessionNow()));
    if (!r.added) {
      if (!r.message.isEmpty()) frame::msgbox(r.message);
      return false;
    }
    if (r.showLastLine) screen_.showLastLine(r.lastName, r.lineNo, r.qty);
    // The devices queue the display's bytes on a writer of their own: nothing waits here.
    if (r.pole) parts.devices->pole(r.pole->line1, r.pole->line2);
    if (!r.panelMessage.isEmpty()) frame::msgbox(r.panelMessage);
    else if (r.openQuantityPanel) parts.quantityPanel->open();
    return true;
  }

 private:
  OrderingScreen& screen_;
  AddRule rule_;
};

}  // namespace

void installAddRule(OrderingScreen& screen) { screen.parts().adding = std::make_shared<ScreenAdding>(screen); }

}  // namespace sp::pos
