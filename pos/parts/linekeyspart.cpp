#include "pos/parts/linekeyspart.h"

#include <QPushButton>
#include <QTableView>

#include "forms/framework/search/pickers.h"
#include "frame/menus/screens.h"
#include "frame/messages/msgbox.h"
#include "platform/db/cursor.h"
#include "pos/orderingscreen.h"
#include "pos/rules/linekeys.h"
#include "pos/widgets/orderlinesmodel.h"

namespace sp::pos {

namespace {

void showCurrentLine(OrderingScreen& s) {
  db::Cursor& l = s.lines();
  if (l.eof()) return;
  s.showLastLine(s.linesModel()->goodsName(l.text(QStringLiteral("goodno"))), l.num(QStringLiteral("line_no")),
                 l.num(QStringLiteral("tradeqty")));
}

// A quantity panel left open on the line would write its old price back on OK: it reloads
// the line the pads changed.
void reloadQuantityPanel(OrderingScreen& s) { s.parts().quantityPanel->reload(); }

QString u(const char* t) { return QString::fromUtf8(t); }

// A key that sets an entry mode; the typed text stays: the next Enter applies it in the new mode.
void modeKey(OrderingScreen& s, LineKeys* keys, KeyArea area, const char* name, const char* mode) {
  const QString text = QString::fromUtf8(mode);
  s.addKey(area, QString::fromLatin1(name), text, [&s, keys, text] {
    if (!keys->modeKey(text)) return;
    s.setEntryMode(text);
    s.focusInput();
  });
}

// Keys on the current line.
void addLineKeys(OrderingScreen& s, LineKeys* keys) {
  s.addKey(KeyArea::Line, QStringLiteral("delitembtn"), u("刪除明細"), [&s, keys] {
    switch (keys->deleteLine()) {
      case LineKeys::Deleted::Refused: frame::msgbox(QString::fromUtf8(LineKeys::kMsgNoLines)); return;
      case LineKeys::Deleted::NoLine: return;
      case LineKeys::Deleted::Line: showCurrentLine(s); break;
      case LineKeys::Deleted::Emptied: s.showLastLine(QString(), Decimal(0), Decimal(0)); break;
    }
    s.grid()->setFocus(Qt::OtherFocusReason);
  });
  s.addKey(KeyArea::Line, QStringLiteral("giftbtn"), u(LineKeys::kGift), [keys] { keys->gift(); });
  s.addKey(KeyArea::Line, QStringLiteral("treatbtn"), u(LineKeys::kTreat), [keys] { keys->treat(); });

  modeKey(s, keys, KeyArea::Line, "allowbtn", LineKeys::kModeAllow);
  modeKey(s, keys, KeyArea::Line, "itemdiscbtn", LineKeys::kModeItemDisc);
}

// The flavour and package pads on the current line.
void addPadKeys(OrderingScreen& s, LineKeys* keys) {
  s.addKey(KeyArea::Line, QStringLiteral("flavourbtn"), u("口味"), [&s, keys] {
    if (s.bill().currentRow() < 0 || !s.parts().pads->installed()) return;
    keys->flavour([&s](const QString& rem, const Decimal& price) -> std::optional<LineKeys::Flavour> {
      const auto got = s.parts().pads->flavourPad(rem, price);
      if (!got) return std::nullopt;
      return LineKeys::Flavour{got->rem, got->rem2, got->price};
    });
    reloadQuantityPanel(s);
  });
  s.addKey(KeyArea::Line, QStringLiteral("packagebtn"), u("包裝價目"), [&s] {
    const int row = s.bill().currentRow();
    if (row < 0 || !s.parts().pads->installed()) return;
    if (s.parts().pads->packagePad()) {
      // The pad may have put other goods on the line.
      s.bill().lineEdited(s.bill().currentRow());
      s.billtotals();
    }
    showCurrentLine(s);
    reloadQuantityPanel(s);
  });
}

// Keys of the bill and the screen.
void addBillKeys(OrderingScreen& s, LineKeys* keys) {
  s.addKey(KeyArea::Function, QStringLiteral("clearbillbtn"), u("整單取消"), [&s] {
    // The recalled held order stays on its desk: the next save must not delete it.
    s.setProp(QStringLiteral("pttemp"), QString());
    s.header().revertAll();
    s.lines().revertAll();
    s.newBill();
    s.setEntryMode(QString::fromUtf8(kModeAdd));
  });
  modeKey(s, keys, KeyArea::Function, "orderdiscbtn", LineKeys::kModeOrderDisc);
  modeKey(s, keys, KeyArea::Function, "ctmmodebtn", LineKeys::kModeCustomer);
  s.addKey(KeyArea::Function, QStringLiteral("ctmpanelbtn"), u("客戶查詢"), [&s] { s.parts().customer->openPanel(); });
  s.addKey(KeyArea::Function, QStringLiteral("ctmbtn"), u("客戶資料"), [] {
     QWidget* w = frame::ScreenRegistry::instance().open(QStringLiteral("ctm"), frame::MenuPair{1, 1});
     if (!w) return;
     // The customer master stays in front of the ordering screen until it is closed.
     w->hide();
     w->setWindowModality(Qt::ApplicationModal);
     w->show();
     w->raise();
     w->activateWindow();
   })->setEnabled(frame::ScreenRegistry::instance().exists(QStringLiteral("ctm")));
  s.addKey(KeyArea::Function, QStringLiteral("sendtypebtn"), u("用餐方式"), [&s] { s.parts().customer->dineMode(); });
}

// A key that opens a window of another area: shown disabled until that window is registered.
void windowKey(OrderingScreen& s, const char* name, const char* caption, const char* window,
               std::function<forms::PickRequest()> request) {
  const QString w = QString::fromLatin1(window);
  if (!forms::hasWindow(w)) {
    s.addDisabledKey(KeyArea::Function, QString::fromLatin1(name), QString::fromUtf8(caption));
    return;
  }
  s.addKey(KeyArea::Function, QString::fromLatin1(name), QString::fromUtf8(caption),
           [w, request] { forms::openWindow(w, request()); });
}

void addWindowKeys(OrderingScreen& s) {
  windowKey(s, "snobtn", "用餐編號", "snoset", [&s] {
    forms::PickRequest r;
    r.caller = &s;
    return r;
  });
  windowKey(s, "pointbtn", "點數精靈", "getwzpoint", [&s] {
    // The customer, the TOTAL and the total quantity of the bill.
    forms::PickRequest r;
    r.caller = &s;
    r.value = s.bill().text(QStringLiteral("ctmno"));
    r.extra = {QVariant::fromValue(s.bill().totals().total), QVariant::fromValue(s.bill().totals().qty)};
    return r;
  });
  windowKey(s, "recpseqbtn", "發票購買序號", "recpseqset", [&s] {
    forms::PickRequest r;
    r.caller = &s;
    r.value = s.bill().text(QStringLiteral("machno"));
    return r;
  });
}

// Keys whose work another part provides are shown disabled while it is missing; the parts
// are all installed by the time the first bill starts.
void followParts(OrderingScreen& s, LineKeys* keys) {
  QObject::connect(&s, &OrderingScreen::billStarted, keys, [&s] {
    const TillParts& v = s.parts();
    const std::pair<const char*, bool> needs[] = {
        {"flavourbtn", v.pads->installed()},      {"packagebtn", v.pads->installed()},
        {"ctmpanelbtn", v.customer->installed()}, {"sendtypebtn", v.customer->installed()},
        {"drawerbtn", v.devices->installed()},
    };
    for (const auto& [name, there] : needs)
      if (QPushButton* b = s.key(QString::fromLatin1(name))) b->setEnabled(there);
  });
}

}  // namespace

void installLineKeys(OrderingScreen& s) {
  LineKeys::Hooks hooks;
  hooks.priceRight = [&s] { return s.checkPriceRight(); };
  hooks.pole = [&s](const QString& a, const QString& b) { s.parts().devices->pole(a, b); };
  hooks.goodsName = [&s](const QString& code) { return s.linesModel()->goodsName(code); };
  auto* keys = new LineKeys(s.bill(), std::move(hooks), &s);
  addLineKeys(s, keys);
  addPadKeys(s, keys);
  addBillKeys(s, keys);
  addWindowKeys(s);
  s.addKey(KeyArea::Function, QStringLiteral("drawerbtn"), u("錢櫃"), [&s] { s.parts().devices->openDrawer(); });
  followParts(s, keys);
}

}  // namespace sp::pos
