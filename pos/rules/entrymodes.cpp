/*
 * Turns a text confirmed in an entry mode into a change of the bill. confirm picks the rule by the
 * mode's text and gives back the mode to go on in. The discount and allowance rules share one
 * sequence: write the line's fields, refresh gamount, report the row through lineEdited, recompute
 * with billtotals, then perhaps send the pole display. The desk, machine and customer rules look
 * the code up first, refuse through a hook when it is unknown, and otherwise write the key as the
 * table holds it. Each hook may be absent and is tested before it is called.
 */
#include "pos/rules/entrymodes.h"

#include "frame/data/lookups.h"
#include "frame/procedures/receivable.h"
#include "frame/settings/settingscatalog.h"
#include "platform/db/cursor.h"
#include "platform/db/values.h"
#include "platform/text/big5.h"
#include "platform/text/literals.h"
#include "schema/balances.h"
#include "schema/line_keys.h"

namespace sp::pos {

namespace st = frame::setting;

namespace {

using sp::text::U;

// Codes are looked up as their 10-character fields hold them.
QString code10(const QString& text) { return text::big5Left(text.trimmed(), 10); }

void setLineValue(db::Cursor& lines, const char* field, const Decimal& v) {
  lines.setValue(QString::fromLatin1(field), v);
}

// Keeps gamount in step with the line's quantity and price.
void refreshLineAmount(db::Cursor& lines, int amountDecimals) {
  // gamount is an optional column. Call this after the quantity and price are written, since both
  // are read back from the current row.
  if (lines.columnIndex(QStringLiteral("gamount")) < 0) return;
  setLineValue(lines, "gamount",
               BillTotals::lineAmount(lines.num(QStringLiteral("tradeqty")), lines.num(QStringLiteral("saleprice")),
                                      amountDecimals));
}

}  // namespace

// Reads an optional sign, ASCII digits and one fraction, and stops at the first character that
// does not fit: "3.5.2" gives 3.5 and ".5" gives 0.5. A sign or point without a digit gives 0,
// which confirm takes as nothing entered.
Decimal leadingNumber(const QString& text) {
  const QString t = text.trimmed();
  int i = 0;
  if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+'))) ++i;
  const int digitsFrom = i;
  while (i < t.size() && t[i].isDigit() && t[i].unicode() < 128) ++i;
  bool any = i > digitsFrom;
  if (i < t.size() && t[i] == QLatin1Char('.')) {
    int j = i + 1;
    while (j < t.size() && t[j].isDigit() && t[j].unicode() < 128) ++j;
    if (j > i + 1) any = true;
    i = j;
  }
  if (!any) return Decimal(0);
  QString n = t.left(i);
  // "5." has passed on its whole digits, so the bare point is dropped before the conversion.
  if (n.endsWith(QLatin1Char('.'))) n.chop(1);
  return Decimal::fromString(n);
}

QString allowanceKind(const Decimal& amount, int priceDecimals) {
  return U("折") + amount.toString(priceDecimals).trimmed();
}

EntryModes::EntryModes(OrderBill& bill, Hooks hooks) : bill_(bill), hooks_(std::move(hooks)) {}

QString EntryModes::getmonthsec(const QDate& date, int debtday, bool republicYears) {
  return schema::monthsec(date, debtday, republicYears);
}

bool EntryModes::priceRight() const { return !hooks_.priceRight || hooks_.priceRight(); }

// A row whose line_no is still 0 does not count as a line, so the item rules leave it alone.
bool EntryModes::hasCurrentLine() const {
  return bill_.currentRow() >= 0 && !bill_.lines().num(QStringLiteral("line_no")).isZero();
}

QString EntryModes::goodsName(const QString& goodno) const {
  if (hooks_.goodsName) return hooks_.goodsName(goodno);
  return frame::getfldname(db::keyText(goodno, 20), QStringLiteral("goods"), QStringLiteral("goodno"),
                           QStringLiteral("goodname"))
      .toString()
      .trimmed();
}

void EntryModes::show(const char* box, const QString& text) const {
  if (hooks_.showBox) hooks_.showBox(QString::fromLatin1(box), text);
}

void EntryModes::refuse(const QString& message) const {
  if (hooks_.refused) hooks_.refused(message);
}

// Sends the current line and the bill total, and only with a pole hook, the Com setting and a
// current row. The line amount is worked out again from quantity and price because gamount may
// have no column.
void EntryModes::sendPole() {
  if (!hooks_.pole || st::poleDisplay() != st::PoleDisplay::Com || bill_.currentRow() < 0) return;
  db::Cursor& l = bill_.lines();
  const Decimals d = bill_.decimals();
  const Decimal qty = l.num(QStringLiteral("tradeqty"));
  const auto [a, b] =
      poleLines(goodsName(l.text(QStringLiteral("goodno"))), qty,
                BillTotals::lineAmount(qty, l.num(QStringLiteral("saleprice")), d.amount), bill_.totals().total, d);
  hooks_.pole(a, b);
}

EntryModes::Outcome EntryModes::confirm(const QString& mode, const QString& typed, bool keypadEnter) {
  const QString m = mode.trimmed();
  const QString text = typed.trimmed();
  const bool leaving = !keypadEnter;
  const Outcome done{U(kModeAdd), true};
  // Enter on an empty input keeps the mode; leaving always ends it.
  if (keypadEnter && text.isEmpty()) return {m, false};

  if (m == U(kModeAdd)) {
    // An empty text gets this far when the input is left, so it is tested again before goods are
    // added.
    if (!text.isEmpty() && hooks_.addGoods) hooks_.addGoods(text);
    return done;
  }
  // Enter keeps both this mode and the typed text; leaving ends it like the others.
  if (m == U(kModeNoInvoice)) return keypadEnter ? Outcome{m, false} : done;
  if (m == U(kModeOrderDisc)) {
    const Decimal v = leadingNumber(text);
    // The price right is asked after the number is known to count, because the hook may show its
    // own refusal; a zero entry must not raise one.
    if (!v.isZero() && priceRight()) orderDiscount(v, leaving);
    return done;
  }
  if (m == U(kModeItemDisc)) {
    const Decimal r = leadingNumber(text);
    if (!r.isZero() && priceRight()) itemDiscount(r, leaving);
    return done;
  }
  if (m == U(kModeAllow)) {
    const Decimal a = leadingNumber(text);
    if (!a.isZero() && priceRight()) allowance(a);
    return done;
  }
  if (m == U(kModeTaxId)) {
    // Leaving with an empty input clears the tax id; Enter on an empty input has already returned
    // above.
    setTaxId(text);
    return done;
  }
  if (m == U(kModeDesk)) {
    setDesk(text);
    return done;
  }
  if (m == U(kModeMachine)) {
    setMachine(text);
    return done;
  }
  if (m == U(kModeCustomer)) {
    setCustomer(text);
    return done;
  }
  // The quantity panel's modes end on leaving; a mode nobody handles changes nothing.
  return done;
}

// v is the percentage still paid, above 0 and up to 100. The discount becomes a line of its own
// under the goods code from the settings, with quantity 1 and a negative price; the other lines
// keep their prices.
bool EntryModes::orderDiscount(const Decimal& v, bool leaving) {
  if (v <= Decimal(0) || v > Decimal(100)) return false;
  const QString discgoodno = st::text(st::discgoodno);
  if (discgoodno.isEmpty() || !frame::getrow(QStringLiteral("goods"), {QStringLiteral("goodno")}, {discgoodno}).found) {
    refuse(U("S 折扣代號,未在貨品基本資料建立,請檢查"));
    return false;
  }
  const Decimals d = bill_.decimals();
  // Example: an amount of 1000 at v = 85 gives 1000 * 15 * 0.01 = 150, so the new line is priced
  // -150.
  const Decimal discount =
      (bill_.num(QStringLiteral("amount")) * (Decimal(100) - v) * Decimal::fromString(QStringLiteral("0.01")))
          .rounded(d.amount);
  QString message;
  // Fetched before a line is appended, so a refusal leaves the bill without a half-filled row.
  const auto key = schema::nextLineKey(int(bill_.num(QStringLiteral("imaxno")).toLongLong()), &message);
  if (!key) {
    refuse(message);
    return false;
  }
  db::Cursor& l = bill_.lines();
  Decimal maxLine(0);
  for (int r = 0; r < l.count(); ++r) {
    l.go(r);
    maxLine = std::max(maxLine, l.num(QStringLiteral("line_no")));
  }
  const int row = bill_.appendLine();
  l.setValue(QStringLiteral("goodno"), discgoodno);
  setLineValue(l, "tradeqty", Decimal(1));
  setLineValue(l, "saleprice", -discount);
  setLineValue(l, "line_no", maxLine + Decimal(1));
  l.setValue(QStringLiteral("pkno"), *key);
  refreshLineAmount(l, d.amount);
  // Written back so that the next key is counted on from this one; otherwise the next line would
  // start from the same count.
  bill_.setField(QStringLiteral("imaxno"), QVariant(*key));
  bill_.lineEdited(row);
  bill_.billtotals();
  if (leaving) sendPole();
  return true;
}

// r is the percentage of the price kept, with no upper bound, so 110 raises the price. Gift and
// treat lines are turned down.
bool EntryModes::itemDiscount(const Decimal& r, bool leaving) {
  if (r <= Decimal(0) || !hasCurrentLine()) return false;
  db::Cursor& l = bill_.lines();
  const QString kind = l.text(QStringLiteral("okind")).trimmed();
  if (kind == U(kGiftKind) || kind == U(kTreatKind)) return false;
  const Decimals d = bill_.decimals();
  // Enter reprices from the price the line was added at; leaving compounds on the price now.
  if (leaving) setLineValue(l, "saleprice2", l.num(QStringLiteral("saleprice")));
  const Decimal base = l.num(QStringLiteral("saleprice2"));
  setLineValue(l, "saleprice", (base * r * Decimal::fromString(QStringLiteral("0.01"))).rounded(d.price));
  setLineValue(l, "discrate", r);
  refreshLineAmount(l, d.amount);
  const int row = bill_.currentRow();
  bill_.lineEdited(row);
  bill_.billtotals();
  // The row is set again after the recount, so that the pole display below reads the line that was
  // discounted.
  bill_.setCurrentRow(row);
  if (leaving) sendPole();
  return true;
}

bool EntryModes::allowance(const Decimal& a) {
  if (a <= Decimal(0) || !hasCurrentLine()) return false;
  db::Cursor& l = bill_.lines();
  const QString kind = l.text(QStringLiteral("okind")).trimmed();
  if (kind == U(kGiftKind) || kind == U(kTreatKind)) return false;
  const Decimal price = l.num(QStringLiteral("saleprice"));
  // An allowance equal to the price is accepted and brings it to 0; a larger one would make it
  // negative. It comes off the unit price: quantity 3 at 50 with an allowance of 5 becomes 3 at
  // 45, 135 in all.
  if (a > price) return false;
  const Decimals d = bill_.decimals();
  setLineValue(l, "saleprice", price - a);
  l.setValue(QStringLiteral("okind"), allowanceKind(a, d.price));
  refreshLineAmount(l, d.amount);
  const int row = bill_.currentRow();
  bill_.lineEdited(row);
  bill_.billtotals();
  bill_.setCurrentRow(row);
  sendPole();
  return true;
}

void EntryModes::setTaxId(const QString& text) { bill_.setField(QStringLiteral("idno"), code10(text)); }

bool EntryModes::setDesk(const QString& code) {
  const frame::LookupRow desk = frame::getrow(QStringLiteral("desk"), {QStringLiteral("deskno")}, {code10(code)});
  if (!desk.found) {
    refuse(U("S 無此桌號,請重新輸入"));
    return false;
  }
  // A desk with clsmark 1 exists but is suspended, so it gets a message of its own.
  if (desk.num(QStringLiteral("clsmark")) == Decimal(1)) {
    refuse(U("S 此桌號已暫停,請選擇其他桌號"));
    return false;
  }
  bill_.setField(QStringLiteral("deskno"), db::keyText(desk.text(QStringLiteral("deskno"))));
  return true;
}

bool EntryModes::setMachine(const QString& code) {
  const frame::LookupRow stock = frame::getrow(QStringLiteral("stock"), {QStringLiteral("stno")}, {code10(code)});
  if (!stock.found) {
    refuse(U("S 機號不存在,請先建立機號(庫別)基本資料"));
    return false;
  }
  const QString stno = db::keyText(stock.text(QStringLiteral("stno")));
  // The one stock code fills both fields, which therefore stay equal after a change here.
  bill_.setField(QStringLiteral("stno"), stno);
  bill_.setField(QStringLiteral("machno"), stno);
  return true;
}

bool EntryModes::setCustomer(const QString& code) {
  const frame::LookupRow ctm = frame::getrow(QStringLiteral("ctm"), {QStringLiteral("ctmno")}, {code10(code)});
  if (!ctm.found) {
    refuse(U("S 無此客戶代號,請重新輸入"));
    return false;
  }
  const QString ctmno = db::keyText(ctm.text(QStringLiteral("ctmno")));
  bill_.setField(QStringLiteral("ctmno"), ctmno);
  // The customer's own tax id replaces the one on the bill, also when it is blank, so the previous
  // customer's id does not stay behind.
  bill_.setField(QStringLiteral("idno"), ctm.text(QStringLiteral("idno")).trimmed());
  // The hook stands in for showCustomer as a whole, so a screen that supplies it must also see to
  // monthsec.
  if (hooks_.customerChanged) hooks_.customerChanged(ctmno);
  else showCustomer(ctmno);
  return true;
}

void EntryModes::showCustomer(const QString& ctmno) {
  const frame::LookupRow ctm = frame::getrow(QStringLiteral("ctm"), {QStringLiteral("ctmno")}, {code10(ctmno)});
  const Decimals d = bill_.decimals();
  show("Getkey4", ctm.text(QStringLiteral("ctmname")).trimmed());
  show("Getkey15", ctm.num(QStringLiteral("pointqty")).toString(d.qty));
  show("Getkey14", frame::getunpay(ctmno).toString(d.amount));
  // Prepaid balances are kept per customer and currency; the box shows the home currency's, or 0
  // when there is no row.
  const frame::LookupRow prepaid =
      frame::getrow(QStringLiteral("cprepay"), {QStringLiteral("ctmno"), QStringLiteral("curtype")},
                    {code10(ctmno), st::stored(st::homecur)});
  show("Getkey16", prepaid.found ? prepaid.num(QStringLiteral("prepay")).toString(d.amount) : QStringLiteral("0"));
  // An unknown customer still refreshes the boxes, but without a debtday there is no billing month
  // to work out, so monthsec stays.
  if (ctm.found) {
    const int debtday = int(ctm.num(QStringLiteral("debtday")).toLongLong());
    bill_.setField(QStringLiteral("monthsec"),
                   getmonthsec(bill_.header().date(QStringLiteral("tradedate")), debtday, st::republicYears()));
  }
}

}  // namespace sp::pos
