#pragma once
// The money of a sales document in the form: subtotal, tax and total, the tax-rate and discount
// dialogs' answers, the "Z" discount line, the document rate for unpriced lines, the currency
// rate, the tax-included split and the whole-document "％" on the line prices.
//
// Works on the form's buffered header (outp_v) and lines (opitem_v); nothing here writes a
// table. The form decides when each rule runs (edit states 1 and 3 only) and shows the
// messages; goods, customers and currencies come through MoneyLookups.
#include <QString>
#include <algorithm>
#include <functional>
#include <optional>

#include "frame/settings/settingscatalog.h"
#include "platform/db/decimal.h"

namespace sp::db {
class Cursor;
}
namespace sp::frame {
class Workspace;
struct Globals;
}  // namespace sp::frame

namespace sp::sales {

using db::Decimal;

// The settings these rules read, taken once when the form opens.
struct MoneyRules {
  int qtyDecimals = 0;                           // cqtydec: qtydec
  int priceDecimals = 0;                         // cpridec: pricedec
  int amountDecimals = 0;                        // camodec: amtdec when amtdecmode is "0" or "2", else altdec
  bool perCurrency = false;                      // amtdecmode "2": lines keep gamount in the currency's decimals
  bool taxEdit = false;                          // taxedit not "0": a tax standing in the box is kept
  bool dealerPrices = true;                      // dlrpriceon not "0": the standard price follows the dealer level
  QString homeCurrency = QStringLiteral("NTD");  // homecur

  static MoneyRules fromSettings();
  static MoneyRules fromSettings(const frame::Globals& g);
};

// What the rules read outside the document. Any lookup left empty finds nothing.
struct GoodsPrices {
  Decimal listprice;
  Decimal dealer[10];  // listprice1 .. listprice10
};
struct CurrencyRow {
  Decimal exrate;
  int curdec = 0;
};
struct MoneyLookups {
  std::function<std::optional<GoodsPrices>(const QString& goodno)> goods;
  std::function<std::optional<int>(const QString& ctmno)> dealerLevel;  // ctm.outside
  std::function<std::optional<CurrencyRow>(const QString& curtype)> currency;

  // goods, ctm and currency as the workspace holds them (unsaved rows of its open views included).
  static MoneyLookups fromWorkspace(frame::Workspace& ws);
};

// Messages of these rules, for msgbox.
inline constexpr char kMissingDiscountGoods[] = "S 請先於貨品基本資料建立貨號Z";
// The goods code of the discount line.
inline constexpr char kDiscountGoods[] = "Z";

// The rate in a dialog's answer: "Y" followed by 8 characters with two decimals. nullopt for a
// cancel (blank, "N" or anything not beginning with "Y") and for an unreadable rate.
std::optional<Decimal> rateAnswer(const QString& answer);

// exrate as a factor to the home currency: 0 counts as 1.
Decimal homeRate(const Decimal& exrate);
Decimal toHomeCurrency(const Decimal& amount, const Decimal& exrate);

// taxmark of a new document by taxdefault: triplicate 1, duplicate 2, zero-rated 3; nullopt for
// the customer's own (offered from the customer) and any other value.
std::optional<int> defaultTaxMark(frame::setting::TaxDefault taxdefault);

class DocumentMoney {
 public:
  DocumentMoney(db::Cursor& header, db::Cursor& lines, MoneyRules rules, MoneyLookups lookups);

  const MoneyRules& rules() const { return rules_; }

  // Decimals of line amounts, subtotal and tax: the currency's curdec in per-currency mode
  // (camodec when the currency is unknown), else camodec.
  int currencyDecimals() const;
  int currencyDecimals(const QString& curtype) const;

  // Subtotal rule over all lines: writes amount (and each gamount in per-currency mode).
  Decimal applySubtotal();
  // Subtotal rule for the current line only (quantity and price cells): its gamount in
  // per-currency mode, then amount over all lines.
  Decimal applySubtotalForCurrentLine();
  // Tax rule on the header's amount, taxmark and tax: writes tax and tamount.
  Decimal applyTax();
  // Subtotal, then tax (the schema's documentTotals); also totqty.
  void recompute();
  // A tax kind chosen: taxmark, then the tax rule.
  void setTaxMark(int taxmark);
  // The tax box left: tamount = amount + the box.
  void leaveTaxBox();

  // Quantity total: the sum of round(tradeqty, cqtydec); written to totqty.
  Decimal applyQuantityTotal();
  // Bonus of the sales person at comrate %: a duplicate invoice's subtotal taken out of tax first.
  Decimal bonus(const Decimal& comrate) const;
  // What the save recomputes before it posts: subtotal, tax, total, quantity total and, when
  // pcalmark is on, comamt.
  void applySaveTotals(bool pcalmark, const Decimal& comrate);

  // The tax-rate dialog (right-click on the tax box) opens only when taxedit is not "0": with
  // "0" the rule recomputes 5 % anyway, so a typed rate could not stand.
  bool taxRateDialogOpens() const { return rules_.taxEdit; }
  // getotax answered: on "Y" tax = round(rate / 100 x amount, camodec) and tamount follows.
  // false (nothing changed) on any other answer or when the dialog may not open.
  bool applyTaxRate(const QString& getotaxAnswer);

  // The "%" button may add a line only when goods "Z" exists; else the message.
  bool discountLineAllowed(QString* message = nullptr) const;
  enum class DiscountResult { Added, Unchanged, MissingGoods, KeysExhausted };
  // getdiscount answered: on "Y" with a rate other than 0 appends the "Z" line priced at
  // -round(amount x (100 - rate) %, camodec), then subtotal and tax.
  DiscountResult addDiscountLine(const QString& getdiscountAnswer, QString* message = nullptr);

  // The document rate confirmed: every line whose saleprice is 0 gets the standard price x rate %
  // (unrounded). The totals are left. Answers how many lines were priced.
  int applyDocumentRate(const Decimal& rate);
  int applyDocumentRate();  // at the header's discrate
  // The standard price of goods for the header's customer (0 for unknown goods or level).
  Decimal standardPrice(const QString& goodno) const;

  // A currency chosen or its box left: when the first three characters name a currency and the
  // rate is 0, the rate becomes the currency's. false when nothing changed.
  bool fillCurrencyRate(const QString& shownCode);
  // A new document: the home currency at rate 1.
  void startCurrency();

  // The "..." button: tax-included prices become tax-excluded, the difference becomes the tax
  // and the tax kind "三聯".
  void splitTaxIncluded();

  // The grid's "％" button answered (getdiscrateAnswer from getdiscrate): every saleprice x rate %
  // rounded to the price decimals, then subtotal, tax and total. false on a cancel.
  bool applyLineRate(const QString& getdiscrateAnswer);

 private:
  template <class F>
  void eachLine(F&& f);
  Decimal sumLineAmounts(int decimals);

  db::Cursor& header_;
  db::Cursor& lines_;
  MoneyRules rules_;
  MoneyLookups lookups_;
};

}  // namespace sp::sales
