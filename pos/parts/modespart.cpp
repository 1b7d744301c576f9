/*
 * Puts the quantity panel, the keypad and its keys on the ordering screen and routes typed input
 * by the current entry mode. The quantity and price modes belong to the panel; in the others
 * ScreenKeypad passes the input box's text to EntryModes, which answers with the next mode and
 * whether to clear the box. EntryModes works on the bill and calls back to the screen through
 * hooks.
 */
#include "pos/parts/modespart.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <memory>

#include "frame/messages/msgbox.h"
#include "platform/text/literals.h"
#include "pos/orderingscreen.h"
#include "pos/rules/entrymodes.h"
#include "pos/widgets/orderlinesmodel.h"
#include "pos/widgets/qtysetpanel.h"

namespace sp::pos {

namespace {

using sp::text::U;

bool inPanelMode(const OrderingScreen& s) {
  const QString m = s.entryMode();
  return m == U(kModeQty) || m == U(kModePrice);
}

// The panel over the current line; the grid taking the focus closes it without applying.
class ScreenQuantityPanel : public QuantityPanel {
 public:
  explicit ScreenQuantityPanel(QtySetPanel* panel) : panel_(panel) {}
  void open() override { panel_->open(); }
  void reload() override { panel_->reload(); }
  void gridFocused() override { panel_->closeWithoutApplying(); }

 private:
  QtySetPanel* panel_;
};

// 確認 and leaving the input box in the current mode.
class ScreenKeypad : public Keypad {
 public:
  ScreenKeypad(OrderingScreen& screen, std::shared_ptr<EntryModes> modes, QtySetPanel* panel)
      : screen_(screen), modes_(std::move(modes)), panel_(panel) {}

  void enter(bool keypadEnter) override {
    if (inPanelMode(screen_)) {
      // The panel's modes take the keypad's Enter; leaving the input box ends them.
      if (keypadEnter && panel_->isVisible()) {
        // With nothing typed in either box Enter does nothing: the panel stays open and the mode
        // is kept.
        if (screen_.inputText().isEmpty() && panel_->keypadBox()->text().trimmed().isEmpty()) return;
        panel_->keypadEnter();
        return;
      }
      // Reached when the input box is left, or on Enter while the panel is hidden: the typed text
      // is dropped and the screen returns to add mode.
      screen_.clearInput();
      screen_.setEntryMode(U(kModeAdd));
      return;
    }
    const EntryModes::Outcome out = modes_->confirm(screen_.entryMode(), screen_.inputText(), keypadEnter);
    // The text stays in the box unless the outcome asks for clearing, so a refused entry can be
    // left there to correct.
    if (out.clearInput) screen_.clearInput();
    screen_.setEntryMode(out.mode);
  }

 private:
  OrderingScreen& screen_;
  std::shared_ptr<EntryModes> modes_;
  QtySetPanel* panel_;
};

}  // namespace

void installEntryModes(OrderingScreen& screen) {
  OrderingScreen* s = &screen;
  auto* panel = new QtySetPanel(screen);
  screen.addPanel(panel);

  // parts() is read inside the hooks, when they run, and not here: this part is installed before
  // several others, whose entries may not be in place yet.
  EntryModes::Hooks hooks;
  hooks.addGoods = [s](const QString& code) { return s->parts().adding->addGoods(code, false); };
  hooks.pole = [s](const QString& a, const QString& b) { s->parts().devices->pole(a, b); };
  hooks.showBox = [s](const QString& box, const QString& text) { s->setBoxText(box, text); };
  hooks.priceRight = [s] { return s->checkPriceRight(); };
  hooks.customerChanged = [s](const QString& ctmno) { s->parts().customer->customerChanged(ctmno); };
  hooks.goodsName = [s](const QString& goodno) { return s->linesModel()->goodsName(goodno); };
  hooks.refused = [](const QString& m) { frame::msgbox(m); };
  auto modes = std::make_shared<EntryModes>(screen.bill(), std::move(hooks));

  screen.parts().quantityPanel = std::make_shared<ScreenQuantityPanel>(panel);
  // The keypad takes over the only reference to modes, so the mode rules live as long as the
  // keypad does.
  screen.parts().keypad = std::make_shared<ScreenKeypad>(screen, std::move(modes), panel);

  // The keypad types into the panel's 輸入: while the panel's modes last, else into the input box.
  auto target = [s, panel]() -> QLineEdit* {
    // Both tests are needed: a panel mode can still be set while the panel is hidden, and digits
    // must then go to the input box.
    return inPanelMode(*s) && panel->isVisible() ? panel->keypadBox() : s->inputBox();
  };
  static const char* const kDigits[] = {"7", "8", "9", "4", "5", "6", "1", "2", "3", "0", "00"};
  for (const char* d : kDigits) {
    const QString digit = QString::fromLatin1(d);
    screen.addKey(KeyArea::Keypad, QStringLiteral("key") + digit, digit, [s, target, digit] {
      QLineEdit* box = target();
      // Digits go to the end of the text wherever the cursor stands: "12" followed by the key "00"
      // gives "1200".
      box->setText(box->text().trimmed() + digit);
      if (box == s->inputBox()) s->focusInput();
    });
  }
  screen.addKey(KeyArea::Keypad, QStringLiteral("keyenter"), U("確認"), [s, panel] {
    s->parts().keypad->enter(true);
    // Taking the focus while the panel is still open would pull it away from the panel's boxes.
    if (!panel->isVisible()) s->focusInput();
  });
  screen.addKey(KeyArea::Keypad, QStringLiteral("keyclear"), U("清除"), [s, target] {
    QLineEdit* box = target();
    // In the panel only its keypad box is emptied; the screen's input box is left as it is.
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
  screen.addKey(KeyArea::Keypad, QStringLiteral("qtypanelbtn"), U("數量單價"),
                [s] { s->parts().quantityPanel->open(); });
}

}  // namespace sp::pos
