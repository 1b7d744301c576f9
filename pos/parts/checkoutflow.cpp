/*
 * Takes a bill from the checkout keys through payment, save and printing to the next new bill.
 * checkout() either opens a payment panel or fills in the cash and confirms at once; confirm()
 * ends the general payment and confirmQuickCash() the cash one. Both store the change, refuse a
 * short payment, save through hooks_.save and finish a good save with afterCommit(), which starts
 * the new bill. Printing works from the trade number and invoice numbers the save returns.
 * Storage, printers, drawer and payment panel are reached through hooks, the pole and the tiles
 * through the screen.
 */
#include "pos/parts/checkoutflow.h"

#include <QWidget>

#include "frame/data/counters.h"
#include "frame/messages/msgbox.h"
#include "frame/settings/settingscatalog.h"
#include "platform/db/cursor.h"
#include "platform/devices/devicebytes.h"
#include "pos/orderingscreen.h"
#include "pos/rules/entrymodes.h"
#include "pos/rules/orderbill.h"
#include "pos/rules/paymodes.h"
#include "pos/rules/salesslip.h"
#include "pos/widgets/quickcashpanel.h"
#include "schema/doc_totals.h"
#include "schema/line_keys.h"

namespace sp::pos {

namespace {

namespace st = frame::setting;

constexpr char kShortPay[] = "S 結帳金額小於應收總計";

// Gathers the seven payment fields of the bill, so that confirm() can work out the change over
// every kind of payment and not over cash alone.
schema::Payments paymentsOf(const OrderBill& b) {
  schema::Payments p;
  p.cashpay = b.num(QStringLiteral("cashpay"));
  p.crdpay = b.num(QStringLiteral("crdpay"));
  p.prepay = b.num(QStringLiteral("prepay"));
  p.ckpay = b.num(QStringLiteral("ckpay"));
  p.billpay = b.num(QStringLiteral("billpay"));
  p.pcardpay = b.num(QStringLiteral("pcardpay"));
  p.debtamt = b.num(QStringLiteral("debtamt"));
  return p;
}

}  // namespace

// Fills in defaults for the hooks the caller left empty. Others, such as openPayPanel,
// closePayPanel and drawer, may stay empty and are tested before each call. The defaults capture
// the screen by reference, so the flow must not be used after the screen is gone.
CheckoutFlow::CheckoutFlow(OrderingScreen& screen, Hooks hooks) : screen_(screen), hooks_(std::move(hooks)) {
  if (!hooks_.play) hooks_.play = [&screen](const QString& f) { screen.parts().devices->play(f); };
  if (!hooks_.mealNumber)
    hooks_.mealNumber = [&screen] {
      return frame::getusesno(QStringLiteral("seqno"), QStringLiteral("usesno"), &screen.database());
    };
  if (!hooks_.newBill) hooks_.newBill = [&screen] { screen.newBill(); };
  if (!hooks_.settings) hooks_.settings = &CheckoutSettings::read;
  if (!hooks_.printSlip)
    hooks_.printSlip = [&screen](const QString& tradeno) {
      // The bill is stored: a slip that did not print says so, the sale stands.
      const PrintOutcome r = printSalesSlip(screen.database(), tradeno, &screen);
      if (!r.notice.isEmpty()) frame::msgbox(r.notice);
    };
  quick_ = new QuickCashPanel(screen, *this);
  screen.addPanel(quick_);
}

// The panel was also handed to the screen, which may have destroyed it first; quick_ then gives
// null and the delete does nothing.
CheckoutFlow::~CheckoutFlow() { delete quick_.data(); }

// Returns the charge so that the caller can report it; a message from the rule is shown but does
// not stop the checkout.
Decimal CheckoutFlow::addServiceCharge(OrderBill& bill) {
  QString message;
  const Decimal charge = PayModes::addServiceLine(bill, &message);
  if (!message.isEmpty()) frame::msgbox(message);
  return charge;
}

// The default settings hook. It runs at each hooks_.settings() call, so one confirmation may read
// the settings more than once.
CheckoutSettings CheckoutSettings::read() {
  CheckoutSettings s;
  s.invoicePrinting = st::invoicePrinting();
  s.invoicePort = st::invoicePort();
  s.receiptPrint = st::receiptPrint();
  s.pole = st::poleDisplay() == st::PoleDisplay::Com;
  s.billNumber = st::countedNumbers(st::billnoscheme);
  return s;
}

// The save is told to take a counted bill number only while the screen is adding a bill and the
// setting asks for it; in another edit state the answer is false.
bool CheckoutFlow::takesBillNumber(const OrderingScreen& screen, const CheckoutSettings& settings) {
  return screen.condFlag() == forms::EditState::Add && settings.billNumber;
}

// The tax kind and held order passed in are not used: the flow reads the held order from the
// screen when the payment is confirmed. A call for another screen than the flow's own is ignored.
void CheckoutFlow::checkout(Kind kind, OrderingScreen& screen, const QString&, const QString&) {
  if (&screen != &screen_) return;
  OrderBill& bill = screen_.bill();
  if (!refuseWithout(ready(), "存檔")) return;
  const Decimals d = bill.decimals();
  switch (kind) {
    case Kind::Pay: {
      showCatalogue(false);
      // The service line goes on before tamount is read below, so that the amount paid or shown
      // can include the charge.
      const Decimal fee = addServiceCharge(bill);
      if (!fee.isZero() && hooks_.serviceFee) hooks_.serviceFee(fee);
      screen_.focusInput();
      hideQuantityPanel();
      const bool quickPay = screen_.prop(QStringLiteral("ppaymark")).toBool();
      if (quickPay) {
        bill.setField(QStringLiteral("cashpay"), bill.num(QStringLiteral("tamount")));
        // A refused quick pay leaves the cashier at the payment panel to correct or cancel.
        if (!confirm()) {
          if (hooks_.openPayPanel) hooks_.openPayPanel();
          else showCatalogue(true);
        }
      } else if (hooks_.openPayPanel) {
        hooks_.openPayPanel();
      } else {
        // Without a payment panel the tiles hidden above must come back, or the cashier would be
        // left with an empty catalogue area.
        showCatalogue(true);
        frame::msgbox(QStringLiteral("S 付款視窗尚未安裝,請使用現金結帳"));
        return;
      }
      if (hooks_.settings().pole)
        screen_.parts().devices->pole(
            devices::labelled(QStringLiteral("應收總計:"), bill.num(QStringLiteral("tamount")).toString(d.amount),
                              devices::kPoleWidth),
            QString(devices::kPoleWidth, QLatin1Char(' ')));
      return;
    }
    case Kind::ExactCash:
      quick_->prepare();
      // Paying exactly the total leaves no change: with tamount 250, cashpay becomes 250 and
      // confirmQuickCash() stores retcash 0 and goes on to the save.
      bill.setField(QStringLiteral("cashpay"), bill.num(QStringLiteral("tamount")));
      confirmQuickCash();
      return;
    // Only opens the panel; nothing is saved until confirmQuickCash() runs, and cancelQuickCash()
    // puts the payment fields back to 0.
    case Kind::QuickCash:
      quick_->prepare();
      showCatalogue(false);
      screen_.showOverCatalogue(quick_);
      quick_->focusDisplay();
      return;
  }
}

// Returns present unchanged, so a caller can test a hook and leave in one line. what is UTF-8 text
// that names the lacking function in the message.
bool CheckoutFlow::refuseWithout(bool present, const char* what) {
  if (present) return true;
  frame::msgbox(QStringLiteral("S 結帳功能尚未安裝(") + QString::fromUtf8(what) + QStringLiteral("),無法結帳"));
  return false;
}

// A number already on the bill is kept, so confirming again after a refused payment draws no
// second one. If the counter gives 0 or less, useno stays blank; both confirmations ignore the
// result and carry on.
bool CheckoutFlow::mealNumber() {
  OrderBill& bill = screen_.bill();
  if (!bill.text(QStringLiteral("useno")).trimmed().isEmpty()) return true;
  const qlonglong n = hooks_.mealNumber ? hooks_.mealNumber() : 0;
  if (n > 0) bill.setField(QStringLiteral("useno"), QString::number(n));
  return n > 0;
}

bool CheckoutFlow::confirm() {
  OrderBill& bill = screen_.bill();
  if (screen_.prop(QStringLiteral("pspeak_enable")).toBool() && hooks_.play)
    hooks_.play(screen_.prop(QStringLiteral("pspeak_thank")).toString());
  const Decimal total = bill.num(QStringLiteral("tamount"));
  // Decides for the invoice and the sales slip alike: neither prints in the no-invoice entry mode
  // or for a total of 0.
  bool print = screen_.entryMode() != QString::fromUtf8(kModeNoInvoice) && !total.isZero();
  mealNumber();
  const Decimal change = schema::changeDue(paymentsOf(bill), total);
  // Stored before the check, so after a refusal the bill still holds the negative change.
  bill.setField(QStringLiteral("retcash"), change);
  if (change.isNegative()) {
    frame::msgbox(QString::fromUtf8(kShortPay));
    return false;
  }
  if (total.isZero()) print = false;

  using Printing = st::InvoicePrinting;
  const CheckoutSettings s = hooks_.settings();
  const Printing mode = s.invoicePrinting;
  // This mode ends the payment without a save and without starting a new bill, and still reports
  // success.
  if (mode == Printing::Other) {
    closingSteps();
    return true;
  }
  if (!refuseWithout(ready(), "存檔")) return false;

  // Every check before the save: a refusal takes no number and prints nothing.
  const std::optional<int> pages = checkedPages(s, print);
  // Tests whether there is a value, not whether it is 0: zero pages is a valid answer and goes on
  // to the save.
  if (!pages) return false;

  // The held order the bill came from, as the screen has it at this confirmation.
  const QString held = screen_.prop(QStringLiteral("pttemp")).toString();
  const SaveOutcome r = hooks_.save(bill, takesBillNumber(screen_, s), *pages, held);
  if (!r.ok) {
    frame::msgbox(r.message.isEmpty() ? QStringLiteral("S 存檔失敗,請重新結帳") : r.message);
    return false;
  }

  // Prints need the numbers the save returned, so they follow it; they come before afterCommit(),
  // which starts the new bill.
  printStored(r, s, print);
  afterCommit(r);
  if (mode == Printing::Drawer && hooks_.drawer) hooks_.drawer(kPulseA);
  screen_.focusInput();
  closingSteps();
  return true;
}

// The invoice pages the save takes (0: none), after every check of the invoice printing mode;
// nothing after a refusal.
std::optional<int> CheckoutFlow::checkedPages(const CheckoutSettings& s, bool print) {
  using Printing = st::InvoicePrinting;
  using Port = st::InvoicePort;
  OrderBill& bill = screen_.bill();
  const Printing mode = s.invoicePrinting;
  // A ticket printer on a serial or parallel port prints tickets page by page; with another port
  // setting the invoice goes out through printInvoiceReport and pages stays 0.
  const bool portTicket = s.invoicePort == Port::Com || s.invoicePort == Port::Lpt;
  int pages = 0;
  if (mode == Printing::DotMatrix && print) {
    if (!refuseWithout(hooks_.checkInvoice && hooks_.printInvoice, "發票列印")) return std::nullopt;
    const QString m = hooks_.checkInvoice(bill);
    if (!m.isEmpty()) {
      frame::msgbox(m);
      return std::nullopt;
    }
    pages = 1;
  } else if (mode == Printing::InvoicePrinter) {
    if (!refuseWithout(bool(hooks_.checkTicket), "發票機")) return std::nullopt;
    if (print && portTicket) {
      if (!refuseWithout(hooks_.ticketPages && hooks_.printTicket, "發票機")) return std::nullopt;
      // The number of invoice pages depends on how many lines the bill has, and the save must know
      // it beforehand.
      pages = hooks_.ticketPages(bill.lineCount());
    } else if (print && !refuseWithout(bool(hooks_.printInvoiceReport), "發票機")) {
      return std::nullopt;
    }
    // Runs even when nothing is to be printed, then with 0 pages, so this check can refuse a bill
    // without an invoice too.
    const QString m = hooks_.checkTicket(bill, pages);
    if (!m.isEmpty()) {
      frame::msgbox(m);
      return std::nullopt;
    }
  }
  return pages;
}

// The prints from the stored bill; mode "0" prints nothing, its panel goes with the closing steps.
void CheckoutFlow::printStored(const SaveOutcome& r, const CheckoutSettings& s, bool print) {
  using Printing = st::InvoicePrinting;
  using Port = st::InvoicePort;
  const Printing mode = s.invoicePrinting;
  const Port invport = s.invoicePort;
  const bool portTicket = invport == Port::Com || invport == Port::Lpt;
  if (mode == Printing::DotMatrix) {
    // The print hooks are called untested here because checkedPages() has already refused the
    // checkout if the one needed was empty. That holds only while both get the same settings and
    // print flag.
    if (print) hooks_.printInvoice(r.tradeno, r.invoiceNumbers);
  } else if (mode == Printing::InvoicePrinter) {
    if (print && portTicket) hooks_.printTicket(r.tradeno, r.invoiceNumbers);
    else if (print) hooks_.printInvoiceReport(r.tradeno);
    else if (invport == Port::Com && hooks_.drawer) hooks_.drawer(kPulseA);
    else if (invport == Port::Lpt && hooks_.drawer) hooks_.drawer(kPulseAParallel);
  } else if ((mode == Printing::SalesSlip || mode == Printing::DrawerAndSlip) && print) {
    hooks_.printSlip(r.tradeno);
  }
}

// Shared by both confirmations after a good save. The new bill comes last, once the receipts are
// queued and the drawer is open.
void CheckoutFlow::afterCommit(const SaveOutcome& r) {
  if (hooks_.queueReceipts) hooks_.queueReceipts(r.tradeno);
  if (hooks_.settings().receiptPrint == st::ReceiptPrint::PrintAndDrawer && hooks_.drawer) hooks_.drawer(kDrawerKey);
  if (hooks_.newBill) hooks_.newBill();
}

// Counts cashpay alone, and passes the save 0 invoice pages, so this way prints no invoice or
// sales slip.
bool CheckoutFlow::confirmQuickCash() {
  OrderBill& bill = screen_.bill();
  const Decimal total = bill.num(QStringLiteral("tamount"));
  mealNumber();
  const Decimal cash = bill.num(QStringLiteral("cashpay"));
  // With cash 200 and a total of 250, retcash becomes -50 and the payment is refused; with 300 it
  // becomes 50 and goes on.
  bill.setField(QStringLiteral("retcash"), cash - total);
  if (cash < total) {
    frame::msgbox(QString::fromUtf8(kShortPay));
    return false;
  }
  if (!refuseWithout(ready(), "存檔")) return false;
  showCatalogue(true);
  hideQuantityPanel();
  // Remembered because the panel is hidden before the save: if the save fails, it returns only if
  // it was open, which it need not be for exact cash.
  const bool wasOpen = quick_->isVisible();
  quick_->hide();
  // Cash alone: the drawer opens before the save, only in mode "4".
  const CheckoutSettings s = hooks_.settings();
  if (s.invoicePrinting == st::InvoicePrinting::Drawer && hooks_.drawer) hooks_.drawer(kPulseBTail);
  // The held order the bill came from, as the screen has it at this confirmation.
  const QString held = screen_.prop(QStringLiteral("pttemp")).toString();
  const SaveOutcome r = hooks_.save(bill, takesBillNumber(screen_, s), 0, held);
  if (!r.ok) {
    frame::msgbox(r.message.isEmpty() ? QStringLiteral("S 存檔失敗,請重新結帳") : r.message);
    if (wasOpen) {
      showCatalogue(false);
      screen_.showOverCatalogue(quick_);
    }
    return false;
  }
  afterCommit(r);
  screen_.focusInput();
  return true;
}

// Undoes the payment but keeps the bill's lines, and sets the screen back to adding goods. The
// pole returns to a blank first line with the subtotal below.
void CheckoutFlow::cancelQuickCash() {
  OrderBill& bill = screen_.bill();
  bill.setField(QStringLiteral("cashpay"), Decimal(0));
  bill.setField(QStringLiteral("retcash"), Decimal(0));
  showCatalogue(true);
  quick_->hide();
  screen_.clearInput();
  screen_.setEntryMode(QString::fromUtf8(kModeAdd));
  hideQuantityPanel();
  if (hooks_.settings().pole)
    screen_.parts().devices->pole(
        QString(devices::kPoleWidth, QLatin1Char(' ')),
        devices::labelled(QStringLiteral("小計:"), bill.num(QStringLiteral("tamount")).toString(bill.decimals().amount),
                          devices::kPoleWidth));
  screen_.focusInput();
}

void CheckoutFlow::showCatalogue(bool shown) { screen_.showTiles(shown); }

void CheckoutFlow::hideQuantityPanel() {
  // The quantity panel is found by its object name, so renaming it would leave it open here
  // without an error. It is also moved back to its resting place.
  if (auto* q = screen_.findChild<QWidget*>(QStringLiteral("qtyset"))) {
    q->hide();
    q->move(screen_.panelPlace());
  }
}

// Runs at the end of confirm() only. After a save the new bill has already started, so the refresh
// shows that one.
void CheckoutFlow::closingSteps() {
  showCatalogue(true);
  if (hooks_.closePayPanel) hooks_.closePayPanel();
  hideQuantityPanel();
  if (hooks_.settings().pole)
    screen_.parts().devices->pole(QString(devices::kPoleWidth, QLatin1Char(' ')),
                                  QString(devices::kPoleWidth, QLatin1Char(' ')));
  screen_.refresh();
}

}  // namespace sp::pos
