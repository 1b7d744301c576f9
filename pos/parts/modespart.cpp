#include "pos/parts/modespart.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <memory>

#include "frame/msgbox.h"
#include "platform/text/literals.h"
#include "pos/orderingscreen.h"
#include "pos/rules/entrymodes.h"
#include "pos/widgets/orderlinesmodel.h"
#include "pos/widgets/qtypanel.h"

namespace sp::pos {

namespace {

using sp::text::U;

bool inPanelMode(const OrderingScreen& s) {
  const QString m = s.entryMode();
  return m == U(kModeQty) || m == U(kModePrice);
}

}  // namespace

void installEntryModes(OrderingScreen& screen) {
  OrderingScreen* s = &screen;
  auto* panel = new QtySetPanel(screen);
  screen.addPanel(panel);

  EntryModes::Hooks hooks;
  hooks.addGoods = [s](const QString& code) {
    return s->services().addGoods ? s->services().addGoods(code, false) : false;
  };
  hooks.pole = [s](const QString& a, const QString& b) {
    if (s->services().pole) s->services().pole(a, b);
  };
  hooks.showBox = [s](const QString& box, const QString& text) { s->setBoxText(box, text); };
  hooks.priceRight = [s] { return s->checkPriceRight(); };
  hooks.customerChanged = [s](const QString& ctmno) {
    if (s->services().customerChanged) s->services().customerChanged(ctmno);
  };
  hooks.goodsName = [s](const QString& goodno) { return s->linesModel()->goodsName(goodno); };
  hooks.refused = [](const QString& m) { frame::msgbox(m); };
  auto modes = std::make_shared<EntryModes>(screen.bill(), std::move(hooks));

  if (!screen.services().customerChanged)
    screen.services().customerChanged = [modes](const QString& ctmno) { modes->showCustomer(ctmno); };
  screen.services().quantityPanel = [panel] { panel->open(); };
  screen.services().loadQuantityPanel = [panel] { panel->reload(); };
  screen.services().enter = [s, modes, panel](bool keypadEnter) {
    if (inPanelMode(*s)) {
      // The panel's modes take the keypad's Enter; leaving the input box ends them.
      if (keypadEnter && panel->isVisible()) {
        if (s->inputText().isEmpty() && panel->keypadBox()->text().trimmed().isEmpty()) return;
        panel->keypadEnter();
        return;
      }
      s->clearInput();
      s->setEntryMode(U(kModeAdd));
      return;
    }
    const EntryModes::Outcome out = modes->confirm(s->entryMode(), s->inputText(), keypadEnter);
    if (out.clearInput) s->clearInput();
    s->setEntryMode(out.mode);
  };

  // The keypad types into the panel's 輸入: while the panel's modes last, else into the input box.
  auto target = [s, panel]() -> QLineEdit* {
    return inPanelMode(*s) && panel->isVisible() ? panel->keypadBox() : s->inputBox();
  };
  static const char* const kDigits[] = {"7", "8", "9", "4", "5", "6", "1", "2", "3", "0", "00"};
  for (const char* d : kDigits) {
    const QString digit = QString::fromLatin1(d);
    screen.addKey(KeyArea::Keypad, QStringLiteral("key") + digit, digit, [s, target, digit] {
      QLineEdit* box = target();
      box->setText(box->text().trimmed() + digit);
      if (box == s->inputBox()) s->focusInput();
    });
  }
  screen.addKey(KeyArea::Keypad, QStringLiteral("keyenter"), U("確認"), [s, panel] {
    if (s->services().enter) s->services().enter(true);
    if (!panel->isVisible()) s->focusInput();
  });
  screen.addKey(KeyArea::Keypad, QStringLiteral("keyclear"), U("清除"), [s, target] {
    QLineEdit* box = target();
    if (box != s->inputBox()) {
      box->clear();
      return;
    }
    s->clearInput();
    s->focusInput();
  });

  screen.addKey(KeyArea::Keypad, QStringLiteral("taxidbtn"), U("修改統編"), [s] {
    s->setEntryMode(U(kModeTaxId));
    s->focusInput();
  });
  screen.addKey(KeyArea::Keypad, QStringLiteral("machinebtn"), U("機號調整"), [s] {
    s->setEntryMode(U(kModeMachine));
    s->focusInput();
  });
  screen.addKey(KeyArea::Keypad, QStringLiteral("qtypanelbtn"), U("數量單價"), [s] {
    if (s->services().quantityPanel) s->services().quantityPanel();
  });

  // The grid taking the focus closes the quantity panel without applying it.
  screen.services().gridFocused = [panel] { panel->closeWithoutApplying(); };
}

}  // namespace sp::pos
