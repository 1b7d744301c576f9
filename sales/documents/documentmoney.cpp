/*
 * Keeps the amounts of a sales document consistent while it is edited, working on two buffered
 * cursors, one for the header and one for the lines. Quantity and price give a line's amount, the
 * line amounts add up to the header's amount, and that amount with taxmark gives tax and tamount,
 * so a change to the lines needs the subtotal step before the tax step. Steps pass values on
 * through the header fields, not through arguments. A cancelled dialog answer returns before any
 * field is written.
 */
#include "sales/documents/documentmoney.h"

#include "frame/data/lookups.h"
#include "frame/settings/decimals.h"
#include "frame/settings/settingscatalog.h"
#include "platform/db/cursor.h"
#include "platform/db/values.h"
#include "platform/text/literals.h"
#include "schema/doc_totals.h"
#include "schema/line_keys.h"

namespace sp::sales {

namespace {

const Decimal kPercent = Decimal::fromScaled(1, 2);      // 0.01
const Decimal kTaxFactor = Decimal::fromScaled(105, 2);  // 1.05

using sp::text::F;

int taxmarkOf(const db::Cursor& header) { return static_cast<int>(header.num(F("taxmark")).toLongLong()); }

}  // namespace

MoneyRules MoneyRules::fromSettings() { return fromSettings(frame::globals()); }

MoneyRules MoneyRules::fromSettings(const frame::Globals& g) {
  namespace st = frame::setting;
  MoneyRules r;
  const frame::Decimals d = frame::Decimals::fromSettings(g);
  r.qtyDecimals = d.qty;
  r.priceDecimals = d.price;
  r.amountDecimals = d.documentAmount;
  r.perCurrency = st::amountDecimals(g) == st::AmountDecimals::PerCurrency;
  r.taxEdit = st::taxEntry(g) != st::TaxEntry::Computed;
  r.dealerPrices = st::dealerPrices(g) != st::DealerPrices::None;
  r.homeCurrency = st::text(st::homecur, g);
  return r;
}

MoneyLookups MoneyLookups::fromWorkspace(frame::Workspace& ws) {
  MoneyLookups l;
  // The lookups keep this pointer, so the workspace must outlive them and any DocumentMoney they
  // are handed to.
  frame::Workspace* w = &ws;
  l.goods = [w](const QString& goodno) -> std::optional<GoodsPrices> {
    const frame::LookupRow row = frame::getrow(F("goods"), {F("goodno")}, {goodno}, *w);
    if (!row.found) return std::nullopt;
    GoodsPrices p;
    p.listprice = row.num(F("listprice"));
    // The fields count from 1 and the array from 0: dealer[0] holds listprice1.
    for (int i = 0; i < 10; ++i) p.dealer[i] = row.num(F("listprice") + QString::number(i + 1));
    return p;
  };
  l.dealerLevel = [w](const QString& ctmno) -> std::optional<int> {
    const frame::LookupRow row = frame::getrow(F("ctm"), {F("ctmno")}, {ctmno}, *w);
    if (!row.found) return std::nullopt;
    return static_cast<int>(row.num(F("outside")).toLongLong());
  };
  l.currency = [w](const QString& curtype) -> std::optional<CurrencyRow> {
    const frame::LookupRow row = frame::getrow(F("currency"), {F("curtype")}, {curtype}, *w);
    if (!row.found) return std::nullopt;
    return CurrencyRow{row.num(F("exrate")), static_cast<int>(row.num(F("curdec")).toLongLong())};
  };
  return l;
}

std::optional<Decimal> rateAnswer(const QString& answer) {
  if (!answer.startsWith(QLatin1Char('Y'))) return std::nullopt;
  // The eight characters after the "Y" are the rate: "Y00090.00" hands "00090.00" to the parser.
  return Decimal::parse(answer.mid(1, 8));
}

Decimal homeRate(const Decimal& exrate) { return exrate.isZero() ? Decimal(1) : exrate; }

Decimal toHomeCurrency(const Decimal& amount, const Decimal& exrate) { return amount * homeRate(exrate); }

std::optional<int> defaultTaxMark(frame::setting::TaxDefault taxdefault) {
  using frame::setting::TaxDefault;
  switch (taxdefault) {
    case TaxDefault::Triplicate: return schema::kTriplicate;
    case TaxDefault::Duplicate: return schema::kDuplicate;
    case TaxDefault::ZeroRated: return schema::kZeroRated;
    case TaxDefault::FromParty:
    case TaxDefault::Other: break;
  }
  return std::nullopt;
}

// The cursors are held by reference and must outlive this object; the rules and lookups are its
// own.
DocumentMoney::DocumentMoney(db::Cursor& header, db::Cursor& lines, MoneyRules rules, MoneyLookups lookups)
    : header_(header), lines_(lines), rules_(std::move(rules)), lookups_(std::move(lookups)) {}

template <class F>
void DocumentMoney::eachLine(F&& f) {
  // The loop moves the same cursor the form uses, so the current line is noted and restored. f
  // must leave the cursor on its line and must not add or remove lines, or the noted position
  // would no longer name the same line. A negative position means there was nothing to return to.
  const int keep = lines_.position();
  for (bool more = lines_.first(); more; more = lines_.next()) f();
  if (keep >= 0) lines_.go(keep);
}

int DocumentMoney::currencyDecimals() const { return currencyDecimals(header_.text(F("curtype"))); }

int DocumentMoney::currencyDecimals(const QString& curtype) const {
  // getcurdec on the decimals the form took when it opened.
  if (!rules_.perCurrency || !lookups_.currency) return rules_.amountDecimals;
  const auto row = lookups_.currency(db::keyText(curtype, 3));
  // An unknown currency or a negative curdec falls back to the form's amount decimals.
  return row && row->curdec >= 0 ? row->curdec : rules_.amountDecimals;
}

Decimal DocumentMoney::sumLineAmounts(int d) {
  Decimal sum;
  eachLine([&] {
    // Rounding comes before adding: two gamounts of 10.4 at 0 decimals give 20, not 21.
    // Per-currency mode adds the stored gamounts, so they must be up to date before this runs;
    // otherwise the amounts come straight from quantity and price.
    sum += rules_.perCurrency ? lines_.num(F("gamount")).rounded(d)
                              : schema::lineAmount(lines_.num(F("tradeqty")), lines_.num(F("saleprice")), d);
  });
  return sum;
}

Decimal DocumentMoney::applySubtotal() {
  const int d = currencyDecimals();
  // Refreshed first because the sum below reads gamount back.
  if (rules_.perCurrency)
    eachLine([&] {
      lines_.setValue(F("gamount"), schema::lineAmount(lines_.num(F("tradeqty")), lines_.num(F("saleprice")), d));
    });
  const Decimal amount = sumLineAmounts(d);
  header_.setValue(F("amount"), amount);
  return amount;
}

Decimal DocumentMoney::applySubtotalForCurrentLine() {
  const int d = currencyDecimals();
  // Other lines keep their stored gamount and go into the sum as they stand. At eof there is no
  // current line to write to, and the sum still runs.
  if (rules_.perCurrency && !lines_.eof())
    lines_.setValue(F("gamount"), schema::lineAmount(lines_.num(F("tradeqty")), lines_.num(F("saleprice")), d));
  const Decimal amount = sumLineAmounts(d);
  header_.setValue(F("amount"), amount);
  return amount;
}

Decimal DocumentMoney::applyTax() {
  const Decimal amount = header_.num(F("amount"));
  const Decimal typed = header_.num(F("tax"));
  const Decimal tax =
      rules_.taxEdit && !typed.isZero() ? typed : schema::salesTax(taxmarkOf(header_), amount, currencyDecimals());
  header_.setValue(F("tax"), tax);
  header_.setValue(F("tamount"), amount + tax);
  return tax;
}

void DocumentMoney::recompute() {
  schema::TotalsOptions o;
  o.decimals = currencyDecimals();
  o.qtyDecimals = rules_.qtyDecimals;
  o.gamountMode = rules_.perCurrency;
  o.taxEdit = rules_.taxEdit;
  schema::applyDocumentTotals(header_, lines_, o);
}

void DocumentMoney::setTaxMark(int taxmark) {
  // Must be written first, because applyTax reads taxmark back from the header.
  header_.setValue(F("taxmark"), taxmark);
  applyTax();
}

void DocumentMoney::leaveTaxBox() { header_.setValue(F("tamount"), header_.num(F("amount")) + header_.num(F("tax"))); }

Decimal DocumentMoney::applyQuantityTotal() {
  Decimal total;
  eachLine([&] { total += lines_.num(F("tradeqty")).rounded(rules_.qtyDecimals); });
  header_.setValue(F("totqty"), total);
  return total;
}

Decimal DocumentMoney::bonus(const Decimal& comrate) const {
  return schema::commission(taxmarkOf(header_), header_.num(F("amount")), comrate, currencyDecimals());
}

void DocumentMoney::applySaveTotals(bool pcalmark, const Decimal& comrate) {
  // Runs first because the bonus is worked out from the header's amount. With pcalmark off, comamt
  // keeps its old value.
  recompute();
  applyQuantityTotal();
  if (pcalmark) header_.setValue(F("comamt"), bonus(comrate));
}

bool DocumentMoney::applyTaxRate(const QString& getotaxAnswer) {
  if (!taxRateDialogOpens()) return false;
  const auto rate = rateAnswer(getotaxAnswer);
  if (!rate) return false;
  // The amount decimals, also per currency: the dialog's own rounding.
  const Decimal amount = header_.num(F("amount"));
  // Rate 5 on amount 1234 at 0 decimals is 61.7, so tax becomes 62 and tamount 1296.
  const Decimal tax = (*rate * kPercent * amount).rounded(rules_.amountDecimals);
  header_.setValue(F("tax"), tax);
  header_.setValue(F("tamount"), amount + tax);
  return true;
}

bool DocumentMoney::discountLineAllowed(QString* message) const {
  // A line for goods that do not exist would fail the save's stock posting.
  if (lookups_.goods && lookups_.goods(F(kDiscountGoods))) return true;
  if (message) *message = QString::fromUtf8(kMissingDiscountGoods);
  return false;
}

DocumentMoney::DiscountResult DocumentMoney::addDiscountLine(const QString& getdiscountAnswer, QString* message) {
  // The checks and the key come before the first write, so each result other than Added leaves
  // header and lines unchanged.
  if (!discountLineAllowed(message)) return DiscountResult::MissingGoods;
  const auto rate = rateAnswer(getdiscountAnswer);
  if (!rate || rate->isZero()) return DiscountResult::Unchanged;
  const auto key = schema::nextLineKey(static_cast<int>(header_.integer(F("imaxno"))), message);
  if (!key) return DiscountResult::KeysExhausted;

  const Decimal amount = header_.num(F("amount"));
  Decimal lastNo;
  // The highest line_no is searched for, since the last line need not carry it; with no lines the
  // new one gets 1.
  eachLine([&] { lastNo = std::max(lastNo, lines_.num(F("line_no"))); });

  // The key goes to the header as well as to the line's pkno, so that the next line's key is
  // derived from it.
  header_.setValue(F("imaxno"), *key);
  lines_.append();
  lines_.setValue(F("goodno"), kDiscountGoods);
  lines_.setValue(F("tradeqty"), Decimal(1));
  // The rate is the share still to be paid: 90 on amount 1000 prices the line at -100, and 110
  // would give +100. The amount was read before the append, so the new line does not affect its
  // own price.
  lines_.setValue(F("saleprice"), -(amount * (Decimal(100) - *rate) * kPercent).rounded(rules_.amountDecimals));
  lines_.setValue(F("line_no"), lastNo + Decimal(1));
  lines_.setValue(F("pkno"), *key);
  applySubtotal();
  applyTax();
  return DiscountResult::Added;
}

Decimal DocumentMoney::standardPrice(const QString& goodno) const {
  if (!lookups_.goods) return {};
  const auto prices = lookups_.goods(db::keyText(goodno, 20));
  if (!prices) return {};
  if (!rules_.dealerPrices) return prices->listprice;
  const QString ctmno = db::keyText(header_.text(F("ctmno")));
  const int level = lookups_.dealerLevel ? lookups_.dealerLevel(ctmno).value_or(0) : 0;
  // Level 0, also used for an unknown customer, means the list price; level 3 takes listprice3; a
  // level outside 0 to 10 prices at 0.
  if (level == 0) return prices->listprice;
  if (level >= 1 && level <= 10) return prices->dealer[level - 1];
  return {};
}

int DocumentMoney::applyDocumentRate(const Decimal& rate) {
  int priced = 0;
  eachLine([&] {
    // Prices already entered are left alone. A standard price of 200 at rate 85 gives 170. Since
    // only saleprice is written, the caller must run the subtotal and tax rules afterwards.
    if (!lines_.num(F("saleprice")).isZero()) return;
    // Kept unrounded: the field holds its four decimals.
    lines_.setValue(F("saleprice"), standardPrice(lines_.text(F("goodno"))) * rate * kPercent);
    ++priced;
  });
  return priced;
}

int DocumentMoney::applyDocumentRate() { return applyDocumentRate(header_.num(F("discrate"))); }

bool DocumentMoney::fillCurrencyRate(const QString& shownCode) {
  if (!lookups_.currency) return false;
  const auto row = lookups_.currency(shownCode.left(3).trimmed());
  // A rate already in the header is never overwritten.
  if (!row || !header_.num(F("exrate")).isZero()) return false;
  header_.setValue(F("exrate"), row->exrate);
  return true;
}

void DocumentMoney::startCurrency() {
  header_.setValue(F("curtype"), rules_.homeCurrency.isEmpty() ? QStringLiteral("NTD") : rules_.homeCurrency);
  header_.setValue(F("exrate"), Decimal(1));
}

void DocumentMoney::splitTaxIncluded() {
  const int d = currencyDecimals();
  // Taken before the prices change, since the tax is the difference between the two sums. In
  // per-currency mode it relies on the stored gamounts being current.
  const Decimal before = sumLineAmounts(d);
  eachLine([&] {
    const Decimal price = lines_.num(F("saleprice")).divided(kTaxFactor, rules_.priceDecimals);
    lines_.setValue(F("saleprice"), price);
    if (rules_.perCurrency) lines_.setValue(F("gamount"), schema::lineAmount(lines_.num(F("tradeqty")), price, d));
  });
  const Decimal after = sumLineAmounts(d);
  // Taking the difference keeps the total intact: 3 pieces at 100 with 2 price decimals become
  // 95.24 each, 286 at 0 amount decimals, so tax is 14 and the total stays 300.
  const Decimal tax = (before - after).rounded(d);
  header_.setValue(F("amount"), after);
  header_.setValue(F("tax"), tax);
  header_.setValue(F("tamount"), after + tax);
  // Written directly and not through setTaxMark, whose tax rule could replace the difference with
  // a computed tax.
  header_.setValue(F("taxmark"), static_cast<int>(schema::kTriplicate));
}

bool DocumentMoney::applyLineRate(const QString& getdiscrateAnswer) {
  const auto rate = rateAnswer(getdiscrateAnswer);
  if (!rate) return false;
  eachLine([&] {
    // A rate of 0 is accepted here, unlike for the discount line, and sets each price to 0.
    lines_.setValue(F("saleprice"), (lines_.num(F("saleprice")) * *rate * kPercent).rounded(rules_.priceDecimals));
  });
  applySubtotal();
  applyTax();
  return true;
}

}  // namespace sp::sales
