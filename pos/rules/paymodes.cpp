/*
 * Drives payment entry as a small state machine: the keypad builds input_, mode_ names the target
 * field, and touch(), press() or enter() hand both to take(). Amounts go on through takeAmount(),
 * which checks the range, writes the bill field and recomputes the change. The bill holds the
 * payments themselves; this class keeps just the two text lines and the service-charge figure. The
 * service line is a real bill line, added and removed by static methods that finish with
 * billtotals(), so the header total includes it.
 */
#include "pos/rules/paymodes.h"

#include <algorithm>

#include "frame/data/counters.h"
#include "frame/settings/settingscatalog.h"
#include "platform/db/cursor.h"
#include "platform/db/values.h"
#include "platform/text/big5.h"
#include "platform/text/literals.h"
#include "pos/rules/entrymodes.h"
#include "schema/line_keys.h"

namespace sp::pos {

namespace st = frame::setting;

namespace {

using sp::text::U;

struct FieldInfo {
  PayField field;
  const char* mode;
  const char* name;
};

// The mode text doubles as the lookup key of fieldOfMode(), so each must stay distinct. The
// customer has no field name because take() hands its text to EntryModes instead of writing a
// field.
constexpr FieldInfo kFields[] = {
    {PayField::Cash, kModeCash, "cashpay"},
    {PayField::Card, kModeCard, "crdpay"},
    {PayField::CardNo, kModeCardNo, "crdno"},
    {PayField::TaxId, kModePayTaxId, "idno"},
    {PayField::Customer, kModePayCustomer, ""},
    {PayField::Prepay, kModePrepay, "prepay"},
    {PayField::Cheque, kModeCheque, "ckpay"},
    {PayField::Voucher, kModeVoucher, "billpay"},
    {PayField::PrepaidCard, kModePrepaidCard, "pcardpay"},
    {PayField::Charge, kModeCharge, "debtamt"},
};

// The search result is dereferenced without an end check, so a new PayField needs its row in
// kFields.
const FieldInfo& info(PayField f) {
  return *std::find_if(std::begin(kFields), std::end(kFields), [f](const FieldInfo& i) { return i.field == f; });
}

// A label and an amount right-aligned so that the two take `width` bytes. An amount wider
// than its room takes it from the label, cut between characters: the figure is never cut.
QString rightTo(const QString& label, const QString& amount, int width) {
  // At width 10, 收款: (5 bytes) and 1200 give the label and the amount padded to 5. With 1234567
  // just 3 bytes are left for the label, so it shrinks to 收 and the amount is padded to 8.
  const QString l = text::big5Left(label, std::max<int>(0, width - amount.size()));
  return l + amount.rightJustified(std::max(0, width - text::big5Width(l)), QLatin1Char(' '));
}

}  // namespace

PayModes::PayModes(OrderBill& bill, Hooks hooks) : bill_(bill), hooks_(std::move(hooks)) {}

const QStringList& PayModes::paymentFields() {
  static const QStringList f = {QStringLiteral("cashpay"), QStringLiteral("crdpay"),  QStringLiteral("prepay"),
                                QStringLiteral("ckpay"),   QStringLiteral("billpay"), QStringLiteral("pcardpay"),
                                QStringLiteral("debtamt")};
  return f;
}

QString PayModes::modeText(PayField f) { return U(info(f).mode); }
QString PayModes::fieldName(PayField f) { return QString::fromLatin1(info(f).name); }

std::optional<PayField> PayModes::fieldOfMode(const QString& mode) {
  for (const FieldInfo& i : kFields)
    if (mode == U(i.mode)) return i.field;
  return std::nullopt;
}

bool PayModes::isAmount(PayField f) { return f != PayField::CardNo && f != PayField::TaxId && f != PayField::Customer; }

// The sign is ignored: 999999999.9999 and its negative fit, 1000000000 does not.
bool PayModes::fits(const Decimal& amount) { return amount.abs() < Decimal(1000000000LL); }

void PayModes::openLine() { input_ = QString(30, QLatin1Char(' ')); }

// Trimming first drops the 30 blanks of openLine(), so the first digit starts the text.
void PayModes::key(const QString& digits) { input_ = input_.trimmed() + digits; }

void PayModes::backspace() {
  input_ = input_.trimmed();
  input_.chop(1);
}

void PayModes::clear() {
  input_.clear();
  mode_.clear();
}

void PayModes::done() {
  input_.clear();
  mode_.clear();
}

void PayModes::pole(const QString& a, const QString& b) const {
  if (hooks_.pole && st::poleDisplay() == st::PoleDisplay::Com) hooks_.pole(a, b);
}

bool PayModes::touch(PayField f) {
  mode_ = modeText(f);
  if (input_.trimmed().isEmpty()) return false;
  // A refused amount still returns true here, but skips the pole display; so do the card number,
  // tax ID and customer, which change no payment.
  if (take(f, false) && isAmount(f)) sendPayment();
  return true;
}

void PayModes::press(PayField f) {
  mode_ = modeText(f);
  if (input_.trimmed().isEmpty()) return;
  // The card-number key takes the text as its box does; the others as Enter.
  take(f, f != PayField::CardNo);
}

void PayModes::enter() {
  const std::optional<PayField> f = fieldOfMode(mode_);
  if (!f) return;
  take(*f, true);
}

// viaEnter matters for amounts alone, where it decides whether a zero is written. A refusal
// returns before done(), so the mode survives for the next try.
bool PayModes::take(PayField f, bool viaEnter) {
  const QString text = input_.trimmed();
  switch (f) {
    case PayField::CardNo: bill_.setField(QStringLiteral("crdno"), text::big5Left(text, 20)); break;
    case PayField::TaxId: bill_.setField(QStringLiteral("idno"), text::big5Left(text, 10)); break;
    case PayField::Customer: {
      EntryModes::Hooks h;
      h.customerChanged = hooks_.customerChanged;
      h.refused = hooks_.refused;
      EntryModes(bill_, std::move(h)).setCustomer(text::big5Left(text, 10));
      break;
    }
    default:
      if (!takeAmount(f, !viaEnter)) return false;
      break;
  }
  done();
  return true;
}

bool PayModes::takeAmount(PayField f, bool zeroChanges) {
  // Text that is no number counts as 0, so it follows the zero rule below.
  const Decimal v = Decimal::parse(input_.trimmed()).value_or(Decimal(0));
  if (!fits(v)) {
    refuse(U(kMsgAmountTooWide));
    input_.clear();  // the mode stays for the number typed again
    return false;
  }
  // With 500 in the field, entering 0 by Enter or a key leaves 500, while touching the box with 0
  // writes 0. The change is recomputed either way.
  if (v != Decimal(0) || zeroChanges) bill_.setField(fieldName(f), v);
  change();
  return true;
}

// The change is not recomputed here; left() does that when the box loses the focus.
bool PayModes::typed(PayField f, const Decimal& amount) {
  if (!fits(amount)) {
    refuse(U(kMsgAmountTooWide));
    return false;
  }
  bill_.setField(fieldName(f), amount);
  return true;
}

void PayModes::left() {
  change();
  sendPayment();
}

Decimal PayModes::paid() const {
  Decimal sum(0);
  for (const QString& f : paymentFields()) sum += bill_.num(f);
  return sum;
}

// An underpaid bill gives a negative value: 500 paid against 620 stores -120 in retcash.
Decimal PayModes::change() {
  const Decimal c = paid() - bill_.num(QStringLiteral("tamount"));
  bill_.setField(QStringLiteral("retcash"), c);
  return c;
}

PoleLines PayModes::paymentLines() const {
  const int d = bill_.decimals().amount;
  const Decimal total = bill_.num(QStringLiteral("tamount"));
  const Decimal sum = paid();
  PoleLines p;
  p.line1 = rightTo(U("應收總計:"), total.toString(d), kPoleWidth);
  p.line2 = rightTo(U("收款:"), sum.toString(d), kPoleWidth / 2) +
            rightTo(U("找零:"), (sum - total).toString(d), kPoleWidth / 2);
  return p;
}

void PayModes::sendPayment() {
  if (!hooks_.pole || st::poleDisplay() != st::PoleDisplay::Com) return;
  const PoleLines p = paymentLines();
  hooks_.pole(p.line1, p.line2);
}

void PayModes::cancel() {
  for (const char* f : {"cashpay", "crdpay", "retcash"}) bill_.setField(QString::fromLatin1(f), Decimal(0));
  bill_.setField(QStringLiteral("crdno"), QString());
  bill_.setField(QStringLiteral("useno"), QString());
  service_ = Decimal(0);
  // Must come before the pole text: removing the lines recomputes tamount, which the subtotal
  // shows.
  if (serviceOn()) removeServiceLines(bill_);
  pole(QString(),
       rightTo(U("小計:"), bill_.num(QStringLiteral("tamount")).toString(bill_.decimals().amount), kPoleWidth));
}

void PayModes::nextMealNumber() {
  const qlonglong n = hooks_.nextMealNumber ? hooks_.nextMealNumber() : frame::getusesno();
  // A counter that could not be advanced leaves the number as it was.
  if (n > 0) bill_.setField(QStringLiteral("useno"), QString::number(n));
  done();
}

// 333 at 10 percent is 33.3, which becomes 33 with 0 amount decimals.
Decimal PayModes::serviceCharge(const Decimal& amount, const Decimal& rate, int amountDecimals) {
  return (amount * rate * Decimal::fromString(QStringLiteral("0.01"))).rounded(amountDecimals);
}

bool PayModes::serviceOn() {
  return !st::text(st::svcgoodno).trimmed().isEmpty() && st::rate(st::svcrate) != Decimal(0);
}

void PayModes::refuse(const QString& message) const {
  if (hooks_.refused) hooks_.refused(message);
}

Decimal PayModes::addServiceLine(OrderBill& bill, QString* message) {
  if (!serviceOn()) return Decimal(0);
  const Decimals d = bill.decimals();
  // The charge is based on the header's amount before the service line joins it, so billtotals()
  // must have run for the current lines. A second call without removeServiceLines() would charge
  // on the first service line too.
  const Decimal price = serviceCharge(bill.num(QStringLiteral("amount")), st::rate(st::svcrate), d.amount);
  // The key is taken before anything is appended, so running out of keys leaves the bill
  // unchanged.
  const auto key = schema::nextLineKey(int(bill.num(QStringLiteral("imaxno")).toLongLong()), message);
  if (!key) return Decimal(0);
  db::Cursor& l = bill.lines();
  Decimal maxLine(0);
  for (int r = 0; r < l.count(); ++r) {
    l.go(r);
    maxLine = std::max(maxLine, l.num(QStringLiteral("line_no")));
  }
  const int row = bill.appendLine();
  l.setValue(QStringLiteral("goodno"), st::text(st::svcgoodno).trimmed());
  l.setValue(QStringLiteral("tradeqty"), QVariant::fromValue(Decimal(1)));
  l.setValue(QStringLiteral("saleprice"), QVariant::fromValue(price));
  l.setValue(QStringLiteral("saleprice2"), QVariant::fromValue(price));
  l.setValue(QStringLiteral("line_no"), QVariant::fromValue(maxLine + Decimal(1)));
  l.setValue(QStringLiteral("pkno"), *key);
  // This column is filled just where the lines cursor has it.
  if (l.columnIndex(QStringLiteral("gamount")) >= 0)
    l.setValue(QStringLiteral("gamount"), QVariant::fromValue(BillTotals::lineAmount(Decimal(1), price, d.amount)));
  // Storing the key as the new maximum makes the next line's key continue from it.
  bill.setField(QStringLiteral("imaxno"), QVariant(*key));
  bill.lineEdited(row);
  bill.billtotals();
  return price;
}

// Needs the goods code but not the rate, so it still finds service lines after the rate was set to
// 0. With a code set, the totals are recomputed even when no line matched.
bool PayModes::removeServiceLines(OrderBill& bill) {
  const QString code = st::text(st::svcgoodno).trimmed();
  if (code.isEmpty()) return false;
  db::Cursor& l = bill.lines();
  bool removed = false;
  // Runs from the last row up, because a removal shifts the rows after it: deleting row 1 of 4
  // moves rows 2 and 3, both already checked.
  for (int r = bill.lineCount() - 1; r >= 0; --r) {
    l.go(r);
    if (db::sameKey(l.text(QStringLiteral("goodno")), code, 20)) {
      bill.removeLine(r);
      removed = true;
    }
  }
  bill.billtotals();
  // The current line is the last one, as the quantity panel loads it.
  if (bill.lineCount() > 0) bill.setCurrentRow(bill.lineCount() - 1);
  return removed;
}

}  // namespace sp::pos
