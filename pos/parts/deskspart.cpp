#include "pos/parts/deskspart.h"

#include <memory>

#include "forms/framework/search/pickers.h"
#include "frame/messages/msgbox.h"
#include "pos/orderingscreen.h"
#include "pos/rules/deskorders.h"
#include "pos/widgets/deskstatuswindow.h"

namespace sp::pos {

void installDesks(OrderingScreen& screen) {
  OrderingScreen* s = &screen;
  DeskOrders::Host host;
  host.newBill = [s] { s->newBill(); };
  host.adding = [s] { return s->condFlag() == forms::EditState::Add; };
  host.heldKey = [s] { return s->prop(QStringLiteral("pttemp")).toString(); };
  host.setHeldKey = [s](const QString& k) { s->setProp(QStringLiteral("pttemp"), k); };
  host.showUnpaid = [s](const QString& t) { s->setBoxText(QStringLiteral("Getkey14"), t); };
  auto orders = std::make_shared<DeskOrders>(screen.bill(), std::move(host));

  screen.addKey(KeyArea::Function, QStringLiteral("holdbtn"), QStringLiteral("點餐完畢"), [s, orders] {
    const DeskOrders::HoldOutcome r = orders->hold();
    if (!r.message.isEmpty()) frame::msgbox(r.message);
    if (r.held) {
      s->setProp(QStringLiteral("pttemp"), QString());
      s->newBill();
    }
    s->focusInput();
  });
  screen.addKey(KeyArea::Function, QStringLiteral("deskbtn"), QStringLiteral("桌況"), [s, orders] {
    const schema::DeskBoard b = orders->board();
    if (b.rows.isEmpty()) {
      if (!b.message.isEmpty()) frame::msgbox(b.message);
      else {
        qWarning("desk board: %s", qPrintable(b.error));
        frame::msgbox(QStringLiteral("W資料表無法開啟:desk"));
      }
      s->focusInput();
      return;
    }
    const QString key = DeskStatusWindow::run(b.rows, s);
    if (!forms::isNoShow(key)) orders->recall(key);
    s->focusInput();
  });
  screen.addKey(KeyArea::Function, QStringLiteral("setdeskbtn"), QStringLiteral("設定桌號"), [s] {
    s->setEntryMode(QString::fromUtf8(kModeDesk));
    s->focusInput();
  });
}

}  // namespace sp::pos
