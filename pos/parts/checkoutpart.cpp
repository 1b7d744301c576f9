#include "pos/parts/checkoutpart.h"

#include "frame/messages/msgbox.h"
#include "frame/settings/globals.h"
#include "frame/settings/settingscatalog.h"
#include "pos/orderingscreen.h"
#include "pos/parts/devicespart.h"
#include "pos/parts/paypart.h"
#include "pos/parts/receiptspart.h"
#include "pos/rules/checkoutsave.h"
#include "pos/rules/drawer.h"
#include "pos/rules/invoiceticket.h"
#include "pos/rules/orderbill.h"
#include "pos/rules/pointsformula.h"
#include "pos/rules/receiptprints.h"
#include "pos/rules/receipts.h"
#include "pos/rules/siteports.h"
#include "pos/rules/standardinvoice.h"
#include "pos/rules/tillports.h"
#include "pos/tillsessionnow.h"
#include "pos/widgets/paypanel.h"

namespace sp::pos {

namespace {

namespace st = frame::setting;

// Checks before the save.
void checkHooks(CheckoutFlow::Hooks& h, db::Database* db) {
  h.checkInvoice = [db](OrderBill& bill) {
    return StandardInvoice::check(*db, taxmarkOf(bill.taxKind()), bill.field(QStringLiteral("tradedate")).toDate());
  };
  h.checkTicket = [db](OrderBill& bill, int pages) {
    return InvoiceTicket::check(*db, bill.field(QStringLiteral("tradedate")).toDate(), st::text(st::recpsetno),
                                taxmarkOf(bill.taxKind()), pages);
  };
  h.ticketPages = [](int lines) { return InvoiceTicket::pages(lines); };
}

// The save: every number inside its one transaction; the points formula decides the points.
void saveHook(CheckoutFlow::Hooks& h, OrderingScreen* s, db::Database* db) {
  h.save = [s, db](OrderBill& bill, bool takeBillNumber, int invoicePages, const QString& heldKey) {
    if (invoicePages == 1 && st::invoicePrinting() == st::InvoicePrinting::DotMatrix)
      StandardInvoice::writeBillFields(bill, bill.num(QStringLiteral("tamount")));
    SavePlan plan;
    plan.takeBillNumber = takeBillNumber;
    plan.invoicePages = invoicePages;
    plan.ticket = invoicePages > 0 && st::invoicePrinting() == st::InvoicePrinting::InvoicePrinter;
    plan.heldKey = heldKey;
    const TillSession session = tillSessionNow();
    plan.taker = {session.tillNo, session.user, {}};
    auto fault = std::make_shared<QString>();
    plan.points = [fault](const OrderBill& b) {
      PointsFormula f;
      f.load();
      const PointsResult r = f.evaluate(b);
      if (!r.ok) *fault = r.message;
      return std::pair<Decimal, Decimal>{r.newPoints, r.cashPoints};
    };
    const SaveResult r = CheckoutSave(*db).save(bill, plan);
    if (!fault->isEmpty()) frame::msgbox(*fault);
    if (!r.ok && !r.error.isEmpty()) qWarning("checkout save: %s", qPrintable(r.error));
    (void)s;
    return SaveOutcome{r.ok, r.message, r.tradeno, r.invoiceNumbers};
  };
}

// After the commit, each from the stored bill.
void printHooks(CheckoutFlow::Hooks& h, OrderingScreen* s, db::Database* db) {
  h.printTicket = [s, db](const QString& tradeno, const QStringList& numbers) {
    const Ticket t = InvoiceTicket::build(*db, tradeno, numbers);
    if (!t.ok) {
      frame::msgbox(t.message);
      return;
    }
    if (const TicketSent sent = InvoiceTicket::send(tillPorts(*s), st::invoicePort(), t); !sent)
      frame::msgbox(sent.message);
  };
  h.printInvoice = [db](const QString& tradeno, const QStringList&) {
    InvoicePrintOptions o;
    o.machinePrinter = machineInvoicePrinter();
    o.today = frame::globals().xtoday;
    const InvoicePrintResult r = StandardInvoice::print(*db, tradeno, o);
    if (!r.notice.isEmpty()) frame::msgbox(r.notice);
  };
  h.printInvoiceReport = [s, db](const QString& tradeno) {
    const PrintOutcome r = InvoiceTicket::printReport(*db, tradeno, s->prop(QStringLiteral("preclineno")).toInt(),
                                                      siteInvoicePrinter(), s);
    if (!r.notice.isEmpty()) frame::msgbox(r.notice);
  };
  h.queueReceipts = [s, db](const QString& tradeno) { receiptPrints(*s).queueReceipts(*db, tradeno); };
}

// The drawer pulses of the checkout steps.
void drawerHook(CheckoutFlow::Hooks& h, OrderingScreen* s) {
  h.drawer = [s](char pulse) {
    const DrawerSettings settings = DrawerSettings::read();
    TillPorts& ports = tillPorts(*s);
    switch (pulse) {
      case kPulseA:
        sendDrawer(ports,
                   settings.printing == st::InvoicePrinting::InvoicePrinter ? DrawerSender::NothingToPrint
                                                                            : DrawerSender::Confirmation,
                   settings);
        break;
      case kPulseAParallel:
        if (const TicketSent sent =
                InvoiceTicket::send(ports, settings.port, QByteArray(), InvoiceTicket::drawerOnly(true));
            !sent)
          frame::msgbox(sent.message);
        break;
      case kPulseBTail: sendDrawer(ports, DrawerSender::QuickCash, settings); break;
      case kDrawerKey: sendDrawer(ports, DrawerSender::AfterSave, settings); break;
      default: break;
    }
  };
}

// The payment panel.
void panelHooks(CheckoutFlow::Hooks& h, OrderingScreen* s) {
  h.openPayPanel = [s] { openPayPanel(*s); };
  h.closePayPanel = [s] { closePayPanel(*s); };
  h.serviceFee = [s](const Decimal& fee) {
    if (PayPanel* p = payPanel(*s)) p->setServiceCharge(fee);
  };
}

}  // namespace

CheckoutFlow::Hooks screenCheckoutHooks(OrderingScreen& screen) {
  CheckoutFlow::Hooks h;
  OrderingScreen* s = &screen;
  db::Database* db = &screen.database();
  checkHooks(h, db);
  saveHook(h, s, db);
  printHooks(h, s, db);
  drawerHook(h, s);
  panelHooks(h, s);
  return h;
}

std::shared_ptr<CheckoutFlow> installCheckout(OrderingScreen& screen, CheckoutFlow::Hooks hooks) {
  auto flow = std::make_shared<CheckoutFlow>(screen, std::move(hooks));
  // Without a save nothing can be checked out: the keys stay disabled.
  screen.setCheckout(flow->ready() ? flow : nullptr);
  return flow;
}

void installCheckout(OrderingScreen& screen) {
  std::shared_ptr<CheckoutFlow> flow = installCheckout(screen, screenCheckoutHooks(screen));
  OrderingScreen* s = &screen;
  std::weak_ptr<CheckoutFlow> weak = flow;
  setPayConfirm(screen, [weak] {
    const auto f = weak.lock();
    return f && f->confirm();
  });
  setPayReceipts(screen, [s] { printScreenBill(*s); });
}

}  // namespace sp::pos
