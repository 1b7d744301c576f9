/*
 * Wires the ordering screen's input box, keypad and quantity panel together. One shared EntryModes
 * object acts on what was typed, reaching the screen and its services through hooks. Enter first
 * checks the entry mode: quantity and price modes go to the panel, the others to EntryModes, whose
 * outcome sets the next mode. The lambdas hold the screen and the panel as raw pointers, so both
 * must outlive the services and keys set here.
 */
#include "pos/modespart.h"

#include <QEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <memory>

#include "pos/entrymodes.h"
#include "pos/orderingscreen.h"
#include "pos/orderlinesmodel.h"
#include "pos/qtypanel.h"

namespace sp::pos {

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

bool inPanelMode(const OrderingScreen& s) {
  const QString m = s.entryMode();
  return m == u(kModeQty) || m == u(kModePrice);
}

// The grid taking the focus closes the quantity panel without applying it.
class GridFocusWatch : public QObject {
 public:
  // The panel is also the QObject parent, so the watch is deleted with it and Qt then drops the
  // filter from the grid.
  GridFocusWatch(QtySetPanel* panel) : QObject(panel), panel_(panel) {}
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::FocusIn) panel_->closeWithoutApplying();
    // The event passes on, so the grid still gets its focus.
    return QObject::eventFilter(o, e);
  }

 private:
  QtySetPanel* panel_;
};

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
  // The service is looked up at call time, so it may be filled in after the hooks are built, as
  // happens below.
  hooks.customerChanged = [s](const QString& ctmno) {
    if (s->services().customerChanged) s->services().customerChanged(ctmno);
  };
  hooks.goodsName = [s](const QString& goodno) { return s->linesModel()->goodsName(goodno); };
  auto modes = std::make_shared<EntryModes>(screen.bill(), std::move(hooks));

  // A handler set earlier is kept; showCustomer is only the fallback.
  if (!screen.services().customerChanged)
    screen.services().customerChanged = [modes](const QString& ctmno) { modes->showCustomer(ctmno); };
  screen.services().quantityPanel = [panel] { panel->open(); };
  screen.services().loadQuantityPanel = [panel] { panel->reload(); };
  screen.services().enter = [s, modes, panel](bool keypadEnter) {
    if (inPanelMode(*s)) {
      // The panel's modes take the keypad's Enter; leaving the input box ends them.
      if (keypadEnter && panel->isVisible()) {
        // With nothing typed in either box, Enter does nothing and the mode stays.
        if (s->inputText().isEmpty() && panel->keypadBox()->text().trimmed().isEmpty()) return;
        panel->keypadEnter();
        return;
      }
      // Keyboard Enter lands here even with the panel open, as does keypad Enter once it is
      // hidden.
      s->clearInput();
      s->setEntryMode(u(kModeAdd));
      return;
    }
    const EntryModes::Outcome out = modes->confirm(s->entryMode(), s->inputText(), keypadEnter);
    if (out.clearInput) s->clearInput();
    s->setEntryMode(out.mode);
  };

  // The keypad types into the panel's 輸入: while the panel's modes last, else into the input box.
  auto target = [s, panel]() -> QLineEdit* { return inPanelMode(*s) && panel->isVisible() ? panel->keypadBox() : s->inputBox(); };
  static const char* const kDigits[] = {"7", "8", "9", "4", "5", "6", "1", "2", "3", "0", "00"};
  for (const char* d : kDigits) {
    const QString digit = QString::fromLatin1(d);
    // addKey finds a key by its object name and replaces its action, so a digit key that already
    // exists is rewired, not doubled.
    screen.addKey(KeyArea::Keypad, QStringLiteral("key") + digit, digit, [s, target, digit] {
      QLineEdit* box = target();
      // clearInput() fills the input box with blanks; trimming drops them, so 7 and then 00 gives
      // "700".
      box->setText(box->text().trimmed() + digit);
      if (box == s->inputBox()) s->focusInput();
    });
  }
  screen.addKey(KeyArea::Keypad, QStringLiteral("keyenter"), u("確認"), [s, panel] {
    if (s->services().enter) s->services().enter(true);
    // Tested after Enter has run, because that may have changed whether the panel shows; an open
    // panel keeps the focus.
    if (!panel->isVisible()) s->focusInput();
  });
  screen.addKey(KeyArea::Keypad, QStringLiteral("keyclear"), u("清除"), [s, target] {
    QLineEdit* box = target();
    if (box != s->inputBox()) {
      box->clear();
      return;
    }
    s->clearInput();
    s->focusInput();
  });

  screen.addKey(KeyArea::Keypad, QStringLiteral("taxidbtn"), u("修改統編"), [s] {
    s->setEntryMode(u(kModeTaxId));
    s->focusInput();
  });
  screen.addKey(KeyArea::Keypad, QStringLiteral("machinebtn"), u("機號調整"), [s] {
    s->setEntryMode(u(kModeMachine));
    s->focusInput();
  });
  screen.addKey(KeyArea::Keypad, QStringLiteral("qtypanelbtn"), u("數量單價"), [s] {
    if (s->services().quantityPanel) s->services().quantityPanel();
  });

  screen.grid()->installEventFilter(new GridFocusWatch(panel));
}

}  // namespace sp::pos
