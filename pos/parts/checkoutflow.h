#pragma once
// The checkout of the ordering screen: the checkout keys (結帳 with its service charge and
// quick pay, 現金結帳, 快速結帳), the payment panel's confirmation and the quick-cash panel's.
//
// A confirmation runs every check first, then one save that takes the bill number and every
// invoice number inside its transaction, then prints from the stored bill. A refused check or
// a failed save leaves the bill on the screen as it was (lines, payments, meal number, held
// order); nothing is printed and no number is lost, so confirming again stores it once.
//
// What the flow needs of the save, the invoice and ticket prints, the receipts, the drawer and
// the panels comes through Hooks, so the tests run the sequence with fakes.
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "frame/settings/settingnames.h"
#include "platform/db/decimal.h"
#include "pos/rules/checkout.h"
#include "pos/widgets/quickcashpanel.h"

namespace sp::pos {

using db::Decimal;

class OrderBill;
class OrderingScreen;

// What one save did: the bill stored with its number and the invoice numbers it took (one per
// ticket page, the last page's on the bill), or the failure text of the record bar.
struct SaveOutcome {
  bool ok = false;
  QString message;
  QString tradeno;
  QStringList invoiceNumbers;
};

// The drawer senders by what they send.
enum DrawerPulse : char {
  kPulseA = 'A',          // pulse A on the box port (confirmation in mode "4", mode "2" without print)
  kPulseAParallel = 'P',  // pulse A and a page eject on the parallel port (mode "2", invport "1")
  kPulseBTail = 'B',      // pulse B and the key tail (quick cash in mode "4", before the save)
  kDrawerKey = 'K',       // the drawer key's bytes (after the receipts when rcpprint is "2")
};

// The settings a checkout reads, afresh at each key and confirmation unless the hooks give them.
struct CheckoutSettings {
  frame::setting::InvoicePrinting invoicePrinting = frame::setting::InvoicePrinting::Other;
  frame::setting::InvoicePort invoicePort = frame::setting::InvoicePort::Other;
  frame::setting::ReceiptPrint receiptPrint = frame::setting::ReceiptPrint::Other;
  bool pole = false;        // poledisp "1"
  bool billNumber = false;  // billnoscheme "0" or "2".."9": a new bill takes its number at the save
  static CheckoutSettings read();
};

class CheckoutFlow : public Checkout {
 public:
  struct Hooks {
    // ---- checks before the save: the refusal message, empty when the bill may go ----
    // Standard invoice (invprintmode "1" with print): purchase record, month, range, layout.
    std::function<QString(OrderBill&)> checkInvoice;
    // Invoice printer (invprintmode "2"): purchase record, month, ranges and, for pages > 0,
    // a number for every ticket page.
    std::function<QString(OrderBill&, int pages)> checkTicket;
    // Ticket pages of a bill of that many lines.
    std::function<int(int lines)> ticketPages;

    // ---- the save: one transaction; bill number, invoice numbers, held-order link ----
    std::function<SaveOutcome(OrderBill&, bool takeBillNumber, int invoicePages, const QString& heldKey)> save;

    // ---- after the commit, each from the stored bill ----
    std::function<void(const QString& tradeno, const QStringList& invoiceNumbers)> printTicket;   // "2", invport 0/1
    std::function<void(const QString& tradeno, const QStringList& invoiceNumbers)> printInvoice;  // "1"
    std::function<void(const QString& tradeno)> printInvoiceReport;  // "2", any other invport: rprecps2
    std::function<void(const QString& tradeno)> printSlip;           // "3", "5": default the built-in slip
    std::function<void(const QString& tradeno)> queueReceipts;
    std::function<void(char pulse)> drawer;  // a DrawerPulse

    // ---- the screen ----
    std::function<void()> openPayPanel;                  // the payment panel over the catalogue
    std::function<void()> closePayPanel;                 // back to its resting place, hidden
    std::function<void(const Decimal& fee)> serviceFee;  // the payment panel's 服務費用 box
    std::function<void(const QString& file)> play;       // default: the screen's play service
    std::function<qlonglong()> mealNumber;               // default: getusesno; 0 when refused
    std::function<void()> newBill;                       // default: screen.newBill()
    std::function<CheckoutSettings()> settings;          // default: CheckoutSettings::read()
  };

  CheckoutFlow(OrderingScreen& screen, Hooks hooks);
  ~CheckoutFlow() override;

  const Hooks& hooks() const { return hooks_; }
  // The keys can check out: a save is there.
  bool ready() const { return bool(hooks_.save); }

  void checkout(Kind kind, OrderingScreen& screen, const QString& taxKind, const QString& heldKey) override;

  // The payment panel's 確認: false on every refusal (the panel stays open).
  bool confirm();
  // The quick-cash panel's 確認: cash only, no invoice, drawer before the save in mode "4".
  bool confirmQuickCash();
  // The quick-cash panel's cancel.
  void cancelQuickCash();

  QuickCashPanel* quickCashPanel() const { return quick_; }

  // The service-charge line of the checkout key (svcgoodno at svcrate % of the amount, totals
  // recomputed); its price, 0 when none was added.
  static Decimal addServiceCharge(OrderBill& bill);
  // Taken from the counter at the save: a new bill under a numbering scheme.
  static bool takesBillNumber(const OrderingScreen& screen, const CheckoutSettings& settings);

 private:
  bool mealNumber();
  void showCatalogue(bool shown);
  void hideQuantityPanel();
  void closingSteps();
  std::optional<int> checkedPages(const CheckoutSettings& s, bool print);
  void printStored(const SaveOutcome& r, const CheckoutSettings& s, bool print);
  void afterCommit(const SaveOutcome& r);
  bool refuseWithout(bool present, const char* what);

  OrderingScreen& screen_;
  Hooks hooks_;
  QPointer<QuickCashPanel> quick_;
};

}  // namespace sp::pos
