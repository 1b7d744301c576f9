// The money of a sales document: subtotal and tax, tax-rate dialog, "Z" discount line, document
// rate, currency rate, tax-included split and the whole-document rate on line prices.
#include <gtest/gtest.h>

#include <QMap>

#include "frame/data/workspace.h"
#include "frame/settings/globals.h"
#include "frame/settings/settingscatalog.h"
#include "platform/db/cursor.h"
#include "platform/db/schema.h"
#include "sales/documents/documentmoney.h"
#include "schema/doc_totals.h"
#include "schema/rules_fixture.h"
#include "support/programstate.h"

using namespace sp;
using namespace sp::sales;
using test::dec;

namespace {

// One test line as text. Quantity and price go through dec() into decimals, so values such as
// 33.333 reach the cursor exactly, without a binary floating-point step.
struct LineIn {
  const char* goodno;
  const char *qty, *price;
};

// The form's buffered header and lines, with goods, customers and currencies in memory.
class Doc {
 public:
  // Builds a triplicate document with the given lines numbered from 1. The parameter hides the
  // member of the same name, hence this->lines throughout.
  explicit Doc(MoneyRules rules = {}, QList<LineIn> lines = {}) : rules_(std::move(rules)) {
    // Has to run before the two table lookups, which read the field lists from the registry.
    schema::registerSt();
    header = db::Cursor::inMemory(db::Registry::instance().table("outp", "ST")->fields);
    this->lines = db::Cursor::inMemory(db::Registry::instance().table("opitem", "ST")->fields);
    header->append();
    header->setValue("taxmark", int(schema::kTriplicate));
    int n = 0;
    for (const LineIn& l : lines) {
      this->lines->append();
      this->lines->setValue("goodno", l.goodno);
      this->lines->setValue("tradeqty", dec(l.qty));
      this->lines->setValue("saleprice", dec(l.price));
      // Both prices start equal, so a test can tell which of them a rate changes.
      this->lines->setValue("saleprice2", dec(l.price));
      this->lines->setValue("line_no", ++n);
      // pkno and line_no start out the same here; tests that need them to differ overwrite them.
      this->lines->setValue("pkno", n);
    }
    // Keeps the header's counter level with the highest pkno handed out, so a line added later
    // gets the next number: 3 after two lines.
    header->setValue("imaxno", n);
    // Goods Z exists by default because a discount line is refused without it. The refusal test
    // removes it again.
    goods["Z"] = GoodsPrices{};
  }

  // Binds the calculator to this object's cursors and maps, so the Doc must outlive it. The
  // lookups capture this and read the maps when called: goods, levels or currencies changed after
  // money() still take effect. A missing key gives nullopt rather than a default row, which lets
  // tests tell unknown from zero.
  DocumentMoney money() {
    MoneyLookups l;
    l.goods = [this](const QString& g) -> std::optional<GoodsPrices> {
      if (!goods.contains(g)) return std::nullopt;
      return goods.value(g);
    };
    l.dealerLevel = [this](const QString& c) -> std::optional<int> {
      if (!levels.contains(c)) return std::nullopt;
      return levels.value(c);
    };
    l.currency = [this](const QString& c) -> std::optional<CurrencyRow> {
      if (!currencies.contains(c)) return std::nullopt;
      return currencies.value(c);
    };
    return DocumentMoney(*header, *lines, rules_, l);
  }

  // Comparing as text also pins trailing zeros: a tax of 7.5 must print as "7.5", not "7.50".
  QString h(const char* field) { return header->num(field).toString(); }
  // Moves the cursor to row i and leaves it there. A test that next works on the current line has
  // to call go() again first.
  QString line(int i, const char* field) {
    lines->go(i);
    // Text fields such as goodno come back as text; the rest go through the decimal, so numbers
    // print in one form whatever type the cell holds.
    return lines->value(field).typeId() == QMetaType::QString ? lines->text(field) : lines->num(field).toString();
  }

  std::unique_ptr<db::Cursor> header, lines;
  QMap<QString, GoodsPrices> goods;
  QMap<QString, int> levels;
  QMap<QString, CurrencyRow> currencies;

 private:
  MoneyRules rules_;
};

// Quantity decimals are fixed at 3, and fields not set here keep the defaults of MoneyRules. Price
// decimals default to 0, so a price that gets rounded becomes a whole number unless the test asks
// for more.
MoneyRules rules(int amountDecimals, bool taxEdit = false, int priceDecimals = 0) {
  MoneyRules r;
  r.amountDecimals = amountDecimals;
  r.priceDecimals = priceDecimals;
  r.qtyDecimals = 3;
  r.taxEdit = taxEdit;
  return r;
}

// An accepted answer is a capital Y followed by a number, and a negative number is let through.
// Empty, blank, N, a lower-case y or text after the Y all count as cancelled. A currency rate of 0
// is read as 1, so 10 stays 10 instead of becoming 0.
TEST(DocumentMoney, RateAnswersAndHomeRate) {
  EXPECT_EQ(rateAnswer("Y   90.00"), dec("90"));
  EXPECT_EQ(rateAnswer("Y    5.00"), dec("5"));
  EXPECT_EQ(rateAnswer("Y  -10.00"), dec("-10"));
  for (const char* cancel : {"", " ", "N", " N", "Yabc", "y   90.00"}) EXPECT_FALSE(rateAnswer(cancel)) << cancel;

  EXPECT_EQ(homeRate(dec("0")), dec("1"));
  EXPECT_EQ(homeRate(dec("31.5")), dec("31.5"));
  EXPECT_EQ(toHomeCurrency(dec("10"), dec("0")), dec("10"));
  EXPECT_EQ(toHomeCurrency(dec("10"), dec("31.5")), dec("315"));

  using frame::setting::option;
  using frame::setting::TaxDefault;
  EXPECT_EQ(defaultTaxMark(option<TaxDefault>(u'0')), 1);
  EXPECT_EQ(defaultTaxMark(option<TaxDefault>(u'1')), 2);
  EXPECT_EQ(defaultTaxMark(option<TaxDefault>(u'2')), 3);
  // Settings without a tax kind yield no value, leaving the caller to decide, rather than falling
  // back to triplicate.
  EXPECT_FALSE(defaultTaxMark(option<TaxDefault>(u'3')));
  EXPECT_FALSE(defaultTaxMark(option<TaxDefault>(u' ')));
}

// amtdec is 2 and altdec is 3, so the expected amount shows which one was read: modes 0 and 2 take
// amtdec, mode 1 and a blank take altdec. Only mode 2 turns on per-currency amounts. The two
// switches are off at "0" alone, and a blank home currency becomes NTD.
TEST(DocumentMoney, RulesFromTheSettings) {
  namespace st = frame::setting;
  struct {
    char amtdecmode, taxedit, dlrpriceon;
    const char* homecur;
    int amount;
    bool perCurrency, taxEdit, dealerPrices;
    const char* home;
  } cases[] = {
      {'0', '0', '0', "USD", 2, false, false, false, "USD"},
      {'2', '1', '1', "   ", 2, true, true, true, "NTD"},
      {'1', '1', '1', "NTD", 3, false, true, true, "NTD"},
      {' ', ' ', ' ', "NTD", 3, false, true, true, "NTD"},  // a blank is not "0"
  };
  for (const auto& c : cases) {
    frame::Globals g;
    st::put(st::qtydec, 3, g);
    st::put(st::pricedec, 1, g);
    st::put(st::amtdec, 2, g);
    st::put(st::altdec, 3, g);
    st::put(st::amtdecmode, c.amtdecmode, g);
    st::put(st::taxedit, c.taxedit, g);
    st::put(st::dlrpriceon, c.dlrpriceon, g);
    st::put(st::homecur, QString::fromLatin1(c.homecur), g);
    const MoneyRules r = MoneyRules::fromSettings(g);
    EXPECT_EQ(r.qtyDecimals, 3) << c.amtdecmode;
    EXPECT_EQ(r.priceDecimals, 1) << c.amtdecmode;
    EXPECT_EQ(r.amountDecimals, c.amount) << c.amtdecmode;
    EXPECT_EQ(r.perCurrency, c.perCurrency) << c.amtdecmode;
    EXPECT_EQ(r.taxEdit, c.taxEdit) << c.amtdecmode;
    EXPECT_EQ(r.dealerPrices, c.dealerPrices) << c.amtdecmode;
    EXPECT_EQ(r.homeCurrency, c.home) << c.amtdecmode;
  }
}

// The lines come to 1000 + 2 x 115 = 1230, and 5 % of that is 61.5, a half that shows the
// rounding: 62. With tax editing on, a typed tax survives a change of tax kind, but 0 on
// triplicate counts as not yet typed and is computed.
TEST(DocumentMoney, TaxRuleByTaxKindAndTaxEdit) {
  struct {
    const char* name;
    bool taxEdit;
    const char* typed;
    int taxmark;
    const char *tax, *tamount;
  } cases[] = {
      {"triplicate, half away from zero", false, "0", 1, "62", "1292"},
      {"duplicate", false, "0", 2, "0", "1230"},
      {"zero-rated", false, "0", 3, "0", "1230"},
      {"without taxedit a stale tax is recomputed", false, "100", 1, "62", "1292"},
      {"without taxedit a stale tax goes on zero-rated", false, "100", 3, "0", "1230"},
      {"typed tax stands on zero-rated", true, "100", 3, "100", "1330"},
      {"typed tax stands on triplicate", true, "100", 1, "100", "1330"},
      {"tax 0 on triplicate becomes 5 %", true, "0", 1, "62", "1292"},
      {"tax 0 on duplicate stays 0", true, "0", 2, "0", "1230"},
  };
  for (const auto& c : cases) {
    Doc d(rules(0, c.taxEdit), {{"A", "1", "1000"}, {"B", "2", "115"}});
    DocumentMoney m = d.money();
    m.applySubtotal();
    // Set after the subtotal and before the tax kind, so that setTaxMark meets a tax already in
    // the header, as when a user has typed one.
    d.header->setValue("tax", dec(c.typed));
    m.setTaxMark(c.taxmark);
    EXPECT_EQ(d.h("amount"), "1230") << c.name;
    EXPECT_EQ(d.h("taxmark"), QString::number(c.taxmark)) << c.name;
    EXPECT_EQ(d.h("tax"), c.tax) << c.name;
    EXPECT_EQ(d.h("tamount"), c.tamount) << c.name;
  }
}

TEST(DocumentMoney, SubtotalRoundsEachLineAndPerCurrencyKeepsGamount) {
  // Each line rounded to the amount decimals; gamount untouched.
  Doc d(rules(0), {{"A", "1", "0.4"}, {"A", "1", "0.4"}, {"A", "3", "33.333"}});
  d.lines->go(0);
  d.lines->setValue("gamount", dec("7"));
  DocumentMoney m = d.money();
  EXPECT_EQ(m.applySubtotal(), dec("100"));  // 0 + 0 + 99.999 -> 100
  EXPECT_EQ(d.line(0, "gamount"), "7");

  // Per currency: gamount to the currency's two decimals, the tax too; camodec 0 is not used.
  MoneyRules r = rules(0);
  // The amount decimals stay 0 while USD has 2, so a tax of 7.5 proves the currency's decimals are
  // used; with the amount decimals it would be 8.
  r.perCurrency = true;
  Doc u(r, {{"A", "3", "33.333"}, {"A", "1.5", "33.333"}});
  u.header->setValue("curtype", "USD");
  u.currencies["USD"] = CurrencyRow{dec("31.5"), 2};
  DocumentMoney mu = u.money();
  EXPECT_EQ(mu.currencyDecimals(), 2);
  mu.recompute();
  EXPECT_EQ(u.line(0, "gamount"), "100");  // 99.999
  EXPECT_EQ(u.line(1, "gamount"), "50");   // 49.9995
  EXPECT_EQ(u.h("amount"), "150");
  EXPECT_EQ(u.h("tax"), "7.5");
  EXPECT_EQ(u.h("tamount"), "157.5");
  EXPECT_EQ(u.h("totqty"), "4.5");

  // The current line only: the other lines' gamount stays as it was.
  u.lines->go(1);
  u.lines->setValue("tradeqty", dec("1"));
  u.lines->go(0);
  // A deliberately wrong gamount on the other line. Had the call recomputed that line too, it
  // would be 100 again and the subtotal 133.33.
  u.lines->setValue("gamount", dec("1"));
  u.lines->go(1);
  EXPECT_EQ(mu.applySubtotalForCurrentLine(), dec("34.33"));  // 1 + 33.33
  EXPECT_EQ(u.line(1, "gamount"), "33.33");

  // An unknown currency falls back to the amount decimals.
  u.header->setValue("curtype", "JPY");
  EXPECT_EQ(mu.currencyDecimals(), 0);
}

TEST(DocumentMoney, TaxRateDialog) {
  // taxedit "0": the dialog does not open and an answer changes nothing.
  Doc off(rules(0, false), {{"A", "1", "1230"}});
  DocumentMoney m0 = off.money();
  // Puts the ordinary 5 % tax of 62 in place first, so a refused answer can be seen to leave it
  // alone.
  m0.recompute();
  EXPECT_FALSE(m0.taxRateDialogOpens());
  EXPECT_FALSE(m0.applyTaxRate("Y   10.00"));
  EXPECT_EQ(off.h("tax"), "62");

  // The subtotal is 1230, so 2.5 % gives 30.75 and rounds to 31. A rate of 0 is a real answer, not
  // a cancel: the tax becomes 0 and stays there, although a 0 on triplicate is otherwise refilled
  // with 5 %.
  struct {
    const char* answer;
    bool applied;
    const char *tax, *tamount;
  } cases[] = {
      {"Y   10.00", true, "123", "1353"}, {"Y    2.50", true, "31", "1261"},  // 30.75
      {"Y    0.00", true, "0", "1230"},   {"", false, "62", "1292"},         {" ", false, "62", "1292"},
  };
  for (const auto& c : cases) {
    Doc d(rules(0, true), {{"A", "1", "1230"}});
    DocumentMoney m = d.money();
    m.recompute();
    EXPECT_TRUE(m.taxRateDialogOpens());
    EXPECT_EQ(m.applyTaxRate(c.answer), c.applied) << c.answer;
    EXPECT_EQ(d.h("tax"), c.tax) << c.answer;
    EXPECT_EQ(d.h("tamount"), c.tamount) << c.answer;
  }

  // Per currency the dialog still rounds to the amount decimals.
  MoneyRules r = rules(0, true);
  r.perCurrency = true;
  Doc u(r, {{"A", "1", "1230.10"}});
  u.header->setValue("curtype", "USD");
  u.currencies["USD"] = CurrencyRow{dec("31.5"), 2};
  DocumentMoney mu = u.money();
  mu.recompute();
  EXPECT_EQ(u.h("tax"), "61.51");  // 61.505 to the currency's decimals
  // The same 5 % now gives 62 instead of 61.51, and the total mixes both precisions: 1230.1 + 62 =
  // 1292.1.
  EXPECT_TRUE(mu.applyTaxRate("Y    5.00"));
  EXPECT_EQ(u.h("tax"), "62");
  EXPECT_EQ(u.h("tamount"), "1292.1");
}

// The discount is a line of quantity 1 whose price is the rounded difference between the reduced
// and the full subtotal. At 66.67 % of 1000 that is 666.7 - 1000 = -333.3, so -333, leaving 667. A
// rate of 100 still adds a line, priced 0, whereas a rate of 0 adds none. A null price in the
// table marks the cases without a new line.
TEST(DocumentMoney, DiscountLine) {
  struct {
    const char* answer;
    DocumentMoney::DiscountResult result;
    const char *price, *amount, *tax;
  } cases[] = {
      {"Y   90.00", DocumentMoney::DiscountResult::Added, "-100", "900", "45"},
      {"Y  100.00", DocumentMoney::DiscountResult::Added, "0", "1000", "50"},
      {"Y  110.00", DocumentMoney::DiscountResult::Added, "100", "1100", "55"},
      {"Y   66.67", DocumentMoney::DiscountResult::Added, "-333", "667", "33"},  // 333.3; 33.35
      {"Y    0.00", DocumentMoney::DiscountResult::Unchanged, nullptr, "1000", "50"},
      {"N", DocumentMoney::DiscountResult::Unchanged, nullptr, "1000", "50"},
  };
  for (const auto& c : cases) {
    Doc d(rules(0), {{"A", "2", "300"}, {"B", "1", "400"}});
    d.lines->go(0);
    d.lines->setValue("line_no", 5);  // numbers need not follow the grid order
    // Higher than either pkno, so the new line's 8 can only come from the counter and not from the
    // rows.
    d.header->setValue("imaxno", 7);
    DocumentMoney m = d.money();
    m.recompute();
    EXPECT_EQ(m.addDiscountLine(c.answer), c.result) << c.answer;
    EXPECT_EQ(d.h("amount"), c.amount) << c.answer;
    EXPECT_EQ(d.h("tax"), c.tax) << c.answer;
    if (!c.price) {
      EXPECT_EQ(d.lines->count(), 2) << c.answer;
      EXPECT_EQ(d.h("imaxno"), "7");
      continue;
    }
    ASSERT_EQ(d.lines->count(), 3) << c.answer;
    EXPECT_EQ(d.line(2, "goodno"), "Z");
    EXPECT_EQ(d.line(2, "tradeqty"), "1");
    EXPECT_EQ(d.line(2, "saleprice"), c.price) << c.answer;
    // One above the highest line_no, which is 5 on the first row. Taking the last row's 2 or the
    // row count would give 3.
    EXPECT_EQ(d.line(2, "line_no"), "6");
    EXPECT_EQ(d.line(2, "pkno"), "8");
    EXPECT_EQ(d.h("imaxno"), "8");
    // The conversion to whole numbers loses nothing here because the amounts have 0 decimals.
    EXPECT_EQ(d.h("tamount"),
              QString::number(d.header->num("amount").toLongLong() + d.header->num("tax").toLongLong()));
  }

  // A second discount is taken on the subtotal with the first one in it.
  Doc d(rules(0), {{"A", "1", "1000"}});
  DocumentMoney m = d.money();
  m.recompute();
  m.addDiscountLine("Y   90.00");
  // The second call sees 900, so 10 % off is -90 and not another -100.
  m.addDiscountLine("Y   90.00");
  EXPECT_EQ(d.line(2, "saleprice"), "-90");
  EXPECT_EQ(d.h("amount"), "810");
}

// A refusal must leave lines, subtotal and counter as they were, so the goods check has to come
// before any change to the document.
TEST(DocumentMoney, DiscountLineRefusedWithoutGoodsZ) {
  Doc d(rules(0), {{"A", "1", "1000"}});
  d.goods.remove("Z");
  DocumentMoney m = d.money();
  m.recompute();
  QString message;
  EXPECT_FALSE(m.discountLineAllowed(&message));
  EXPECT_EQ(message, QString::fromUtf8("S 請先於貨品基本資料建立貨號Z"));
  // Cleared so that the next check proves addDiscountLine writes the message itself.
  message.clear();
  EXPECT_EQ(m.addDiscountLine("Y   90.00", &message), DocumentMoney::DiscountResult::MissingGoods);
  EXPECT_EQ(message, QString::fromUtf8(kMissingDiscountGoods));
  EXPECT_EQ(d.lines->count(), 1);
  EXPECT_EQ(d.h("amount"), "1000");
  EXPECT_EQ(d.h("imaxno"), "1");

  // The same calculator now allows the line, so the answer to the earlier lookup must not be
  // remembered.
  d.goods["Z"] = GoodsPrices{};
  EXPECT_TRUE(m.discountLineAllowed());
}

// A line counts as unpriced when its price is 0. The standard price is then taken times the rate,
// and the result is the number of such lines, including those that end at 0 because the goods or
// the level has no price.
TEST(DocumentMoney, DocumentRatePricesOnlyUnpricedLines) {
  GoodsPrices g;
  g.listprice = dec("99");
  // Level n reads dealer[n - 1]: level 1 gives 90 x 0.85 = 76.5 and level 10 gives 81 x 0.85 =
  // 68.85. Level 0 uses the list price, 99 x 0.85 = 84.15, and level 11 lies past the array and
  // gives 0.
  for (int i = 0; i < 10; ++i) g.dealer[i] = dec("90") - Decimal(i);  // 90, 89, ... 81
  struct {
    const char* name;
    bool dealerPrices;
    const char *ctmno, *goodno;
    const char* price;
  } cases[] = {
      {"list price", false, "C3", "A", "84.15"}, {"unknown customer: level 0", true, "NONE", "A", "84.15"},
      {"level 0", true, "C0", "A", "84.15"},     {"level 1", true, "C1", "A", "76.5"},
      {"level 10", true, "C10", "A", "68.85"},   {"level 11", true, "C11", "A", "0"},
      {"unknown goods", true, "C1", "X", "0"},
  };
  for (const auto& c : cases) {
    MoneyRules r = rules(0);
    r.dealerPrices = c.dealerPrices;
    // The second line already has a price and must keep it, which is why one line is counted and
    // not two.
    Doc d(r, {{c.goodno, "1", "0"}, {"A", "1", "50"}});
    d.goods["A"] = g;
    for (int level : {0, 1, 10, 11}) d.levels["C" + QString::number(level)] = level;
    d.header->setValue("ctmno", c.ctmno);
    DocumentMoney m = d.money();
    m.recompute();
    EXPECT_EQ(m.applyDocumentRate(dec("85")), 1) << c.name;
    EXPECT_EQ(d.line(0, "saleprice"), c.price) << c.name;
    EXPECT_EQ(d.line(1, "saleprice"), "50") << c.name;
    EXPECT_EQ(d.h("amount"), "50") << c.name;  // totals left as they were
  }

  // Unrounded: the price keeps its four decimals.
  Doc d(rules(0), {{"A", "1", "0"}});
  d.goods["A"].listprice = dec("33.33");
  DocumentMoney m = d.money();
  m.applyDocumentRate(dec("85"));
  EXPECT_EQ(d.line(0, "saleprice"), "28.3305");
  EXPECT_EQ(m.applyDocumentRate(dec("50")), 0);  // priced lines stay

  // The header's rate; a rate of 0 leaves the price at 0.
  Doc z(rules(0), {{"A", "1", "0"}});
  z.goods["A"].listprice = dec("99");
  // A price of 0 leaves the line unpriced, so the next call with 85 finds and counts it again.
  z.header->setValue("discrate", dec("0"));
  DocumentMoney mz = z.money();
  EXPECT_EQ(mz.applyDocumentRate(), 1);
  EXPECT_EQ(z.line(0, "saleprice"), "0");
  z.header->setValue("discrate", dec("85"));
  EXPECT_EQ(mz.applyDocumentRate(), 1);
  EXPECT_EQ(z.line(0, "saleprice"), "84.15");
}

// startCurrency writes the home currency with rate 1. fillCurrencyRate looks a rate up only while
// the header's rate is 0, and returns true only if it wrote one; an unknown code leaves the 0 in
// place.
TEST(DocumentMoney, CurrencyRate) {
  Doc d(rules(0));
  d.currencies["USD"] = CurrencyRow{dec("31.5"), 2};
  MoneyRules r = rules(0);
  r.homeCurrency = "HKD";
  Doc home(r);
  // The calculator is a temporary, but its result stays because it writes into the cursors owned
  // by home.
  home.money().startCurrency();
  EXPECT_EQ(home.header->text("curtype"), "HKD");
  EXPECT_EQ(home.h("exrate"), "1");

  DocumentMoney m = d.money();
  m.startCurrency();
  EXPECT_EQ(d.header->text("curtype"), "NTD");
  // A new document carries rate 1: choosing a currency leaves it.
  EXPECT_FALSE(m.fillCurrencyRate("USD    31.5000"));
  EXPECT_EQ(d.h("exrate"), "1");
  // Cleared to 0, the shown code's first three characters find the rate.
  d.header->setValue("exrate", dec("0"));
  EXPECT_FALSE(m.fillCurrencyRate("EUR"));
  EXPECT_EQ(d.h("exrate"), "0");
  EXPECT_TRUE(m.fillCurrencyRate("USD    31.5000"));
  EXPECT_EQ(d.h("exrate"), "31.5");
}

// Prices are taken as including 5 % tax: each is divided by 1.05 and rounded, 100 becoming 95. The
// tax is the old total less the new subtotal, not 5 % worked out afresh, so the customer's total
// does not move.
TEST(DocumentMoney, TaxIncludedSplit) {
  struct {
    const char *qty, *price;
    int priceDecimals;
    const char *newPrice, *amount, *tax, *tamount;
  } cases[] = {
      {"1", "100", 0, "95", "95", "5", "100"},
      {"2", "105", 0, "100", "200", "10", "210"},
      {"3", "10", 2, "9.52", "29", "1", "30"},  // 28.56 and 30 to no decimals
  };
  for (const auto& c : cases) {
    Doc d(rules(0, true, c.priceDecimals), {{"A", c.qty, c.price}});
    // Starts zero-rated so the closing check shows that the split itself switches the document to
    // triplicate. It also keeps the tax out of the total beforehand.
    d.header->setValue("taxmark", int(schema::kZeroRated));
    DocumentMoney m = d.money();
    m.recompute();
    m.splitTaxIncluded();
    EXPECT_EQ(d.line(0, "saleprice"), c.newPrice) << c.price;
    EXPECT_EQ(d.h("amount"), c.amount) << c.price;
    EXPECT_EQ(d.h("tax"), c.tax) << c.price;
    EXPECT_EQ(d.h("tamount"), c.tamount) << c.price;
    EXPECT_EQ(d.h("taxmark"), "1");
  }

  // Per currency: "before" is the lines' gamount as it stands; gamount follows the new price.
  MoneyRules r = rules(0, true, 2);
  r.perCurrency = true;
  Doc u(r, {{"A", "3", "10"}});
  u.header->setValue("curtype", "USD");
  u.currencies["USD"] = CurrencyRow{dec("1"), 2};
  u.lines->go(0);
  u.lines->setValue("gamount", dec("30"));
  u.money().splitTaxIncluded();
  EXPECT_EQ(u.line(0, "saleprice"), "9.52");
  EXPECT_EQ(u.line(0, "gamount"), "28.56");
  EXPECT_EQ(u.h("amount"), "28.56");
  // 30 - 28.56 = 1.44, while 5 % of 28.56 would round to 1.43 and the total would miss 30 by a
  // cent.
  EXPECT_EQ(u.h("tax"), "1.44");
  EXPECT_EQ(u.h("tamount"), "30");
}

// The rate works on the present saleprice, so repeated rates compound: 100, 90, 81. saleprice2
// keeps the starting price and the line's discrate is not written. Each step rounds to the price
// decimals, so 55 goes to 49.5, then 50, then 45.
TEST(DocumentMoney, WholeDocumentRateOnLinePrices) {
  Doc d(rules(0), {{"A", "1", "100"}, {"B", "2", "55"}});
  DocumentMoney m = d.money();
  m.recompute();
  EXPECT_FALSE(m.applyLineRate(""));
  EXPECT_EQ(d.line(0, "saleprice"), "100");
  ASSERT_TRUE(m.applyLineRate("Y   90.00"));
  EXPECT_EQ(d.line(0, "saleprice"), "90");
  EXPECT_EQ(d.line(1, "saleprice"), "50");  // 49.5
  ASSERT_TRUE(m.applyLineRate("Y   90.00"));
  EXPECT_EQ(d.line(0, "saleprice"), "81");
  EXPECT_EQ(d.line(0, "saleprice2"), "100");
  EXPECT_EQ(d.line(0, "discrate"), "0");
  EXPECT_EQ(d.line(1, "saleprice"), "45");
  // 81 + 2 x 45; unlike the document rate on unpriced lines, this call also brings the totals up
  // to date.
  EXPECT_EQ(d.h("amount"), "171");
  EXPECT_EQ(d.h("tax"), "9");  // 8.55
  EXPECT_EQ(d.h("tamount"), "180");
}

// Saving refreshes the subtotal and the total quantity, 1.2344 + 0.8 = 2.0344 cut to three
// decimals. The bonus is 10 % of the subtotal; for a duplicate document the 5 % tax is first taken
// out, 1050 / 1.05 = 1000. Without pcalmark the stored bonus stands.
TEST(DocumentMoney, SaveTotalsQuantityAndBonus) {
  struct {
    int taxmark;
    bool pcalmark;
    const char* comamt;
  } cases[] = {
      {1, true, "105"},
      {2, true, "100"},  // 1050 / 1.05 first
      {3, true, "105"},
      {1, false, "7"},  // left as it was
  };
  for (const auto& c : cases) {
    Doc d(rules(0), {{"A", "1.2344", "500"}, {"B", "0.8", "541.25"}});
    d.header->setValue("taxmark", c.taxmark);
    d.header->setValue("comamt", dec("7"));
    DocumentMoney m = d.money();
    m.applySaveTotals(c.pcalmark, dec("10"));
    // The first line's 617.2 is rounded to 617 before adding; unrounded the sum would be 1050.2.
    EXPECT_EQ(d.h("amount"), "1050");  // 617.2 + 433
    EXPECT_EQ(d.h("totqty"), "2.034");
    EXPECT_EQ(d.h("comamt"), c.comamt) << c.taxmark;
  }
}

// The workspace lookups: goods prices, the customer's dealer level and the currency's rate.
class DocumentMoneyDb : public test::RulesDb {
 protected:
  test::ProgramState state_;  // the workspace reads the program's globals: fresh ones, cleared at the end
};

TEST_P(DocumentMoneyDb, LookupsFromTheWorkspace) {
  createTables({"currency"});
  // A fatal assertion inside a helper ends only that helper, so the test has to stop itself when
  // the tables could not be made.
  if (HasFatalFailure()) return;
  // Two different prices, so the 80 expected for customer C3 proves that level 3 reads listprice3
  // and not the list price.
  add("goods", {{"goodno", "A"}, {"listprice", dec("99")}, {"listprice3", dec("80")}});
  add("goods", {{"goodno", "Z"}});
  add("ctm", {{"ctmno", "C3"}, {"outside", 3}});
  add("currency", {{"curtype", "USD"}, {"exrate", dec("31.5")}, {"curdec", 2}});
  frame::Workspace ws(*db_);
  Doc d(rules(0), {{"A", "1", "0"}, {"A", "1", "0"}});
  d.header->setValue("ctmno", "C3");
  // The rate has to be 0, or fillCurrencyRate would leave it alone and return false.
  d.header->setValue("exrate", dec("0"));
  // Built directly instead of through money(), so goods, levels and currencies come from the
  // tables and not from the maps in d.
  DocumentMoney m(*d.header, *d.lines, rules(0), MoneyLookups::fromWorkspace(ws));
  EXPECT_TRUE(m.discountLineAllowed());
  EXPECT_EQ(m.standardPrice("A"), dec("80"));
  EXPECT_EQ(m.standardPrice("NONE"), dec("0"));
  EXPECT_TRUE(m.fillCurrencyRate("USD"));
  EXPECT_EQ(d.h("exrate"), "31.5");

  MoneyRules r = rules(0);
  r.perCurrency = true;
  DocumentMoney mu(*d.header, *d.lines, r, MoneyLookups::fromWorkspace(ws));
  EXPECT_EQ(mu.currencyDecimals("USD"), 2);
  // EUR has no row, so the amount decimals of 0 apply, as with the in-memory lookup.
  EXPECT_EQ(mu.currencyDecimals("EUR"), 0);
}

// Runs the workspace test once per database backend, with the backend's name as the test suffix so
// a failure shows which one it came from.
INSTANTIATE_TEST_SUITE_P(Backends, DocumentMoneyDb, ::testing::ValuesIn(test::backends()),
                         [](const auto& info) { return std::string(test::backendName(info.param)); });

}  // namespace
