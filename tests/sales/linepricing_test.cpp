// Line pricing: the price cascade, the gift rule, the line defaults, the unit cost, the bulk add and
// the multiplication-form base, as tables of cases over goods, customers, special prices, earlier
// lines and purchase-order lines stored on each backend.
#include <gtest/gtest.h>

#include <QDate>
#include <initializer_list>
#include <memory>
#include <tuple>
#include <utility>

#include "frame/settings/globals.h"
#include "frame/settings/settings.h"
#include "frame/settings/settingscatalog.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/text/literals.h"
#include "sales/documents/linepricing.h"
#include "schema/st_builder.h"
#include "support/datafixture.h"

namespace sp::sales {
namespace {

// Amounts are parsed from text, so a value such as 33.33 or 10.555 never passes through a binary
// double before it is compared.
Decimal dec(const char* s) { return Decimal::fromString(QString::fromLatin1(s)); }
using sp::text::U;

using Fields = std::initializer_list<std::pair<const char*, QVariant>>;

// The seeded rows are shared by the tests below, and the expected figures are worked out from
// them. Changing one stored price or rate therefore moves results in several tests at once; a case
// that needs other data should add its own rows, as the unit cost test does with its purchase
// lines.
class LinePricingDb : public test::DataFixture {
 protected:
  // The base set-up must come first because it provides db_, which the table creation and the
  // inserts use. A fatal assertion in it leaves that function only, hence the check before going
  // on.
  void SetUp() override {
    DataFixture::SetUp();
    if (HasFatalFailure()) return;
    // pitem stays empty here and is filled by the unit cost test. The archive table hopitem is
    // left out on purpose of this list's effect: the last-price test first asks for the archive
    // while no such table exists.
    createTables({"goods", "ctm", "cgitem", "opitem", "pitem"});
    // Goods: a plain one, dealer prices, a discount goods, one with a goods rate of 0.
    add("goods", {{"goodno", "G1"},
                  {"kindno", "A"},
                  {"listprice", "200"},
                  {"discrate", "80"},
                  {"scost", "60"},
                  {"cost", "70"},
                  {"unit", U("個")},
                  {"punit1", U("箱")},
                  {"punit2", U("盒")},
                  {"pquan1", "24"},
                  {"pquan2", "6"},
                  {"listprice2", "150"},
                  {"listprice3", "120"},
                  {"listprice10", "99"}});
    // The prices are picked to divide evenly by the 5% tax: 105 / 1.05 = 100 and 210 / 1.05 = 200.
    // A result of 100 or 200 thus shows that the division took place, 105 or 210 that it did not.
    add("goods", {{"goodno", "G105"}, {"listprice", "105"}, {"listprice1", "210"}, {"discrate", "90"}});
    // Three decimals against a setting of 2: the price must come out as 10.555, which shows that a
    // standard price taken without division is not rounded.
    add("goods", {{"goodno", "G10555"}, {"listprice", "10.555"}});
    // The kind is what marks this as discount goods. Its dealer price gives -40 / 1.05 = -38.095,
    // so -38 at 0 decimals.
    add("goods", {{"goodno", "DISC"}, {"kindno", U("折扣品")}, {"listprice", "-50"}, {"listprice1", "-40"}});
    // Same price as DISC but an ordinary kind. The pair shows that the exception to the customer
    // rate hangs on the kind and not on the sign: -50 stays for DISC, while this one becomes -45.
    add("goods", {{"goodno", "NEG"}, {"kindno", "A"}, {"listprice", "-50"}});
    add("goods", {{"goodno", "G0"}, {"listprice", "100"}, {"discrate", "0"}});
    // Customers: rate 90, tax-included, level 2, level 12, rate 0.
    add("ctm", {{"ctmno", "C90"}, {"discrate", "90"}});
    // "outside" holds the dealer level, so with dealer prices on this customer takes listprice1;
    // tax3in makes goods entry divide the price by 1.05.
    add("ctm", {{"ctmno", "CTAX"}, {"tax3in", 1}, {"discrate", "90"}, {"outside", 1}});
    // Has neither a special price nor a rate that matches another customer's, so falling back to
    // listprice under rule 7 and a price of 75 (half of 150) can be told from the other outcomes.
    add("ctm", {{"ctmno", "CL2"}, {"outside", 2}, {"discrate", "50"}});
    // There are dealer prices up to listprice10, so level 12 has none. Goods entry then gives 0,
    // while the bulk add and the multiplication base fall back to listprice.
    add("ctm", {{"ctmno", "CL12"}, {"outside", 12}, {"discrate", "90"}});
    // No earlier line in opitem belongs to this customer, which the last-price tests rely on when
    // they expect 0 or a price from the archive.
    add("ctm", {{"ctmno", "C0"}, {"discrate", "0"}});
    // 177 differs from every other price G1 can get for this customer (200, 180, 190), so the
    // result tells which source was used.
    add("cgitem", {{"ctmno", "C90"}, {"goodno", "G1"}, {"saleprice", "177"}});
    // The newer line is stored before the older one. A lookup that went by the order of insertion
    // instead of the trade date would return 170, not 190.
    add("opitem", {{"tradeno", "A1"},
                   {"ctmno", "C90"},
                   {"goodno", "G1"},
                   {"tradedate", QDate(2024, 5, 20)},
                   {"saleprice", "190"}});
    add("opitem", {{"tradeno", "A0"},
                   {"ctmno", "C90"},
                   {"goodno", "G1"},
                   {"tradedate", QDate(2024, 5, 19)},
                   {"saleprice", "170"}});
    // Later than both lines of C90 but for another customer: if the lookup left out the customer,
    // C90 would get 111.
    add("opitem", {{"tradeno", "A2"},
                   {"ctmno", "CL2"},
                   {"goodno", "G1"},
                   {"tradedate", QDate(2024, 6, 1)},
                   {"saleprice", "111"}});
  }
  void add(const char* table, Fields values) { test::addRow(*db_, table, values, test::TextNumbers::AsDecimals); }

  // Sets the options the cascade depends on and switches the gift rule off, so that a price test
  // is not disturbed by it. Options not assigned here, such as costReplace, salesArchive and
  // calcBaseStandard, keep the defaults of PricingSettings; tests that need another value set it
  // before they build a LinePricing.
  PricingSettings settings(const char* rule, bool dealer, int decimals = 0) {
    PricingSettings s;
    // The first character of the text is the stored code, so " " stands for a blank setting, which
    // the cascade treats as an unknown rule.
    s.priceRule = frame::setting::option<frame::setting::PriceRule>(rule[0]);
    s.dealerPrices = dealer;
    s.costRule = frame::setting::CostRule::StandardCost;
    s.giftKind = QLatin1String(kNoGiftKind);
    s.priceDecimals = decimals;
    return s;
  }
};

// The cascade on goods entry and the bulk add, one case a row.
TEST_P(LinePricingDb, PriceCascadeAndBulkAddCases) {
  struct Case {
    const char* what;
    const char* rule;
    bool dealer;
    int decimals;
    const char* ctmno;
    const char* goodno;
    const char* docRate;
    // price2 is the undiscounted price and rate the discount written beside it. Under rules 0 and
    // 1 the cascade leaves both at 0; filling saleprice2 is then the work of lineDefaults.
    const char *price, *price2, *rate;  // after the cascade (the line starts at 0, 0, 0)
  };
  // Two rows traced: rule 2 for CTAX on G105 divides first, 105 / 1.05 = 100, then takes 90% for
  // 90, and keeps 100 as the undiscounted price. Rule 4 at 33.33 on 200 gives 66.66, which one
  // decimal rounds to 66.7. A stored customer or goods rate of 0 counts as 100, but a document
  // rate of 0 is taken literally and gives 0.
  const Case cases[] = {
      {"standard price, tax-included customer, divided", "0", false, 0, "CTAX", "G105", "0", "100", "0", "0"},
      {"standard price kept as stored", "0", false, 2, "C90", "G10555", "0", "10.555", "0", "0"},
      {"customer rate 90 on 200", "2", false, 0, "C90", "G1", "0", "180", "200", "90"},
      {"discount goods keep their price under the customer rate", "2", false, 0, "C90", "DISC", "0", "-50", "-50",
       "90"},
      {"a negative price outside the discount category takes the rate", "2", false, 0, "C90", "NEG", "0", "-45", "-50",
       "90"},
      {"discount goods under the goods rate", "3", false, 0, "C90", "DISC", "0", "-50", "-50", "100"},
      {"goods rate 80", "3", false, 0, "C90", "G1", "0", "160", "200", "80"},
      {"tax-included customer rate on the divided base", "2", false, 0, "CTAX", "G105", "0", "90", "100", "90"},
      {"document rate", "4", false, 1, "C90", "G1", "33.33", "66.7", "200", "33.33"},
      {"document rate 0 gives 0", "4", false, 0, "C90", "G1", "0", "0", "200", "0"},
      {"document rate 0 on discount goods gives 0", "4", false, 0, "C90", "DISC", "0", "0", "-50", "0"},
      {"customer rate 0 counts as 100", "2", false, 0, "C0", "G1", "0", "200", "200", "100"},
      {"goods rate 0 counts as 100", "3", false, 0, "C90", "G0", "0", "100", "100", "100"},
      {"unknown customer: rate 0 counts as 100", "2", false, 0, "NOBODY", "G1", "0", "200", "200", "100"},
      {"rule 6 without dealer prices writes nothing", "6", false, 0, "C90", "G1", "0", "0", "0", "0"},
      {"an unknown rule writes nothing", " ", false, 0, "C90", "G1", "0", "0", "0", "0"},
      {"special price", "7", false, 0, "C90", "G1", "0", "177", "177", "0"},
      {"no special price: listprice", "7", false, 0, "CL2", "G1", "0", "200", "200", "0"},
      {"last price: the latest line of this customer", "1", false, 0, "C90", "G1", "0", "190", "0", "0"},
      {"last price for a customer who never bought", "1", false, 0, "C0", "G1", "0", "0", "0", "0"},
      {"missing goods", "2", false, 0, "C90", "NONE", "0", "0", "0", "90"},
      {"dealer level 2", "0", true, 0, "CL2", "G1", "0", "150", "0", "0"},
      {"dealer level 2, customer rate 50", "2", true, 0, "CL2", "G1", "0", "75", "150", "50"},
      {"dealer level 2, goods rate 80", "3", true, 0, "CL2", "G1", "0", "120", "150", "80"},
      {"dealer level 2, document rate", "4", true, 0, "CL2", "G1", "10", "15", "150", "10"},
      {"dealer level 2, rule 6", "6", true, 0, "CL2", "G1", "0", "150", "150", "0"},
      {"dealer level 1, tax-included, divided before the rule", "6", true, 0, "CTAX", "G105", "0", "200", "200", "0"},
      {"dealer level 1, discount goods", "2", true, 0, "CTAX", "DISC", "0", "-38", "-38", "90"},
      {"dealer level 12: rule 0 gives 0", "0", true, 0, "CL12", "G1", "0", "0", "0", "0"},
      {"dealer level 12: rule 2 gives 0", "2", true, 0, "CL12", "G1", "0", "0", "0", "90"},
      {"dealer level 12: rule 3 gives 0", "3", true, 0, "CL12", "G1", "0", "0", "0", "80"},
      {"dealer level 12: rule 4 gives 0", "4", true, 0, "CL12", "G1", "90", "0", "0", "90"},
      {"dealer level 12: rule 6 gives 0", "6", true, 0, "CL12", "G1", "0", "0", "0", "0"},
      {"rule 7, dealer prices, no special price: listprice undivided", "7", true, 0, "CTAX", "G105", "0", "105", "105",
       "0"},
      {"rule 7, dealer prices, special price", "7", true, 0, "C90", "G1", "0", "177", "177", "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Built anew for each case because a LinePricing keeps its own copy of the settings and would
    // not see a later change.
    LinePricing lp(*db_, settings(c.rule, c.dealer, c.decimals));
    // The header holds the customer, the exchange rate and the document's discount rate, in that
    // order. The rate of 1 keeps currency conversion out of the price cases.
    PricingHeader h{QLatin1String(c.ctmno), Decimal(1), dec(c.docRate)};
    // A fresh line for each case is essential: a line whose price is no longer 0 is left as it is,
    // so reusing one would carry the first case's price through the whole table.
    PricedLine line;
    line.goodno = QLatin1String(c.goodno);
    // Called without lineDefaults, so the three checks see what the cascade alone writes.
    lp.goodsEntered(line, h);
    EXPECT_EQ(line.saleprice, dec(c.price));
    EXPECT_EQ(line.saleprice2, dec(c.price2));
    EXPECT_EQ(line.discrate, dec(c.rate));
  }

  // The bulk add: no tax-included division, no discount-goods exception, levels out of range
  // take listprice; the row arrives with saleprice2 = listprice.
  struct BulkCase {
    const char* what;
    const char* rule;
    bool dealer;
    const char* ctmno;
    const char* goodno;
    const char* docRate;
    // price2 is the saleprice2 left after the call. Where the rule does not touch it, this is the
    // listprice the row came in with, not a value worked out by bulkPrice.
    const char *price, *price2, *rate;
  };
  // Compare with the cascade above: CTAX on G105 at dealer level 1 gives 210 * 90% = 189 with no
  // division by 1.05, and DISC becomes -45 where goods entry keeps -50. Rule 6 shows the arriving
  // value surviving: saleprice2 is still 200 although the dealer price of CL2 is 150.
  const BulkCase bulk[] = {
      {"standard price", "0", false, "CTAX", "G105", "0", "105", "105", "0"},
      {"dealer level 12 takes listprice", "0", true, "CL12", "G1", "0", "200", "200", "0"},
      {"dealer level 12, customer rate", "2", true, "CL12", "G1", "0", "180", "200", "90"},
      {"dealer level 1, tax-included: undivided", "2", true, "CTAX", "G105", "0", "189", "210", "90"},
      {"discount goods take the rate", "2", false, "C90", "DISC", "0", "-45", "-50", "90"},
      {"customer rate 0 counts as 100", "2", false, "C0", "G1", "0", "200", "200", "100"},
      {"goods rate 0 counts as 100", "3", false, "C90", "G0", "0", "100", "100", "100"},
      {"document rate 0 gives 0", "4", false, "C90", "G1", "0", "0", "200", "0"},
      {"last price", "1", false, "CL2", "G1", "0", "111", "200", "0"},
      {"special price", "7", false, "C90", "G1", "0", "177", "177", "0"},
      {"no special price: the base", "7", true, "CL2", "G1", "0", "150", "150", "0"},
      {"rule 6 leaves the price at 0", "6", true, "CL2", "G1", "0", "0", "200", "0"},
  };
  for (const BulkCase& c : bulk) {
    SCOPED_TRACE(c.what);
    LinePricing lp(*db_, settings(c.rule, c.dealer));
    BulkRow row;
    row.goodno = QLatin1String(c.goodno);
    // Index 0 is the plain listprice. The row has to be given it before the call, since rules 1
    // and 6 leave saleprice2 alone and the table expects 200 there.
    row.saleprice2 = lp.goods(row.goodno).listprice[0];
    lp.bulkPrice(row, PricingHeader{QLatin1String(c.ctmno), Decimal(1), dec(c.docRate)});
    EXPECT_EQ(row.saleprice, dec(c.price));
    EXPECT_EQ(row.saleprice2, dec(c.price2));
    EXPECT_EQ(row.discrate, dec(c.rate));
  }
}

// A line's price is set once: a priced line keeps it (and its units) when its goods change;
// only the gift rule takes it back to 0, each time the goods cell is left.
TEST_P(LinePricingDb, PriceSetOnceAndGiftRule) {
  PricingSettings s = settings("2", false);
  // Set before the LinePricing is built, which copies the settings.
  s.giftKind = U("贈品");
  LinePricing lp(*db_, s);
  const PricingHeader h{QStringLiteral("C90"), Decimal(1), Decimal(0)};

  PricedLine line;
  line.goodno = QStringLiteral("G1");
  // Defaults first, then the price, the same order as for the stored line in the last test. This
  // call fills saleprice2, the units and the conversions from G1.
  lp.lineDefaults(line, h);
  lp.goodsEntered(line, h);
  EXPECT_EQ(line.saleprice, dec("180"));
  // Priced afresh, G105 would come to 94.5 before rounding. The line still holds 180, so the
  // cascade passes over it.
  line.goodno = QStringLiteral("G105");
  lp.lineDefaults(line, h);
  lp.goodsEntered(line, h);
  EXPECT_EQ(line.saleprice, dec("180"));
  // The defaults obey the same rule field by field: saleprice2, the unit and the conversion are
  // already filled from G1, so nothing of G105 replaces them.
  EXPECT_EQ(line.saleprice2, dec("200"));
  EXPECT_EQ(line.unit, U("個"));
  EXPECT_EQ(line.pquan1, dec("24"));

  PricedLine gift;
  gift.goodno = QStringLiteral("G1");
  // Longer than the configured gift kind but beginning with it, which is enough to count as a
  // gift.
  gift.okind = U("贈品活動");
  lp.goodsEntered(gift, h);
  EXPECT_EQ(gift.saleprice, dec("0"));
  // The cascade still runs for a gift: the undiscounted price and the rate are written as usual,
  // and just the sale price is taken back to 0.
  EXPECT_EQ(gift.saleprice2, dec("200"));
  EXPECT_EQ(gift.discrate, dec("90"));
  gift.saleprice = dec("55");  // typed
  lp.goodsEntered(gift, h);
  EXPECT_EQ(gift.saleprice, dec("0"));

  // "0000" and a blank kind mean no gift kind; another kind is priced as usual.
  for (const char* kind : {"0000", "    "}) {
    // The settings object is changed inside the loop, so a new LinePricing is needed; lp goes on
    // using the gift kind it was built with.
    s.giftKind = QLatin1String(kind);
    LinePricing none(*db_, s);
    PricedLine l;
    l.goodno = QStringLiteral("G1");
    // The line's kind equals the configured one on purpose. A bare comparison would match and give
    // 0; the expected 180 shows that these two values are ruled out first.
    l.okind = QLatin1String(kind);
    none.goodsEntered(l, h);
    EXPECT_EQ(l.saleprice, dec("180")) << kind;
  }
  PricedLine other;
  other.goodno = QStringLiteral("G1");
  // Shares its first character with the gift kind but not the whole of it, so it is no gift.
  other.okind = U("贈送");
  lp.goodsEntered(other, h);
  EXPECT_EQ(other.saleprice, dec("180"));
}

// Line defaults: the undiscounted price while 0 (divided for a tax-included customer), the units
// while blank, the conversions while 0.
TEST_P(LinePricingDb, LineDefaults) {
  {
    LinePricing lp(*db_, settings("0", false));
    const PricingHeader h{QStringLiteral("CTAX"), Decimal(1), Decimal(0)};
    PricedLine line;
    line.goodno = QStringLiteral("G105");
    // The reverse of the usual order, to show who fills what: rule 0 sets the price to 105 / 1.05
    // = 100 and leaves saleprice2 at 0 until lineDefaults runs.
    lp.goodsEntered(line, h);
    EXPECT_EQ(line.saleprice, dec("100"));
    EXPECT_EQ(line.saleprice2, dec("0"));
    lp.lineDefaults(line, h);
    EXPECT_EQ(line.saleprice2, dec("100"));
  }
  LinePricing lp(*db_, settings("0", true));
  PricedLine line;
  line.goodno = QStringLiteral("G1");
  // One unit and one conversion are filled beforehand and must survive, while their neighbours are
  // taken from the goods. The unit of four spaces counts as blank and is replaced.
  line.punit1 = U("打");
  line.pquan2 = dec("3");
  line.unit = QStringLiteral("    ");
  lp.lineDefaults(line, PricingHeader{QStringLiteral("CL2"), Decimal(1), Decimal(0)});
  EXPECT_EQ(line.saleprice2, dec("150"));
  EXPECT_EQ(line.punit1, U("打"));
  EXPECT_EQ(line.punit2, U("盒"));
  EXPECT_EQ(line.unit, U("個"));
  EXPECT_EQ(line.pquan1, dec("24"));
  EXPECT_EQ(line.pquan2, dec("3"));
  // A level without a dealer price leaves the undiscounted price at 0 here, as in the cascade; it
  // does not fall back to listprice.
  PricedLine high;
  high.goodno = QStringLiteral("G1");
  lp.lineDefaults(high, PricingHeader{QStringLiteral("CL12"), Decimal(1), Decimal(0)});
  EXPECT_EQ(high.saleprice2, dec("0"));
  PricedLine missing;
  missing.goodno = QStringLiteral("NONE");
  // Goods that are not found cost 0, and that 0 replaces the 5: with the default settings a cost
  // already on the line is overwritten.
  missing.cost = dec("5");
  lp.lineDefaults(missing, PricingHeader{QStringLiteral("CL2"), Decimal(1), Decimal(0)});
  EXPECT_EQ(missing.saleprice2, dec("0"));
  EXPECT_EQ(missing.cost, dec("0"));
  EXPECT_TRUE(missing.unit.trimmed().isEmpty());
}

// The unit cost by rule and keep mark, in the document's currency.
TEST_P(LinePricingDb, UnitCostCases) {
  // An older line than P2, so that 40 in a result would mean the date was not respected.
  add("pitem", {{"pono", "P1"},
                {"goodno", "G1"},
                {"salcno", ""},
                {"datadate", QDate(2024, 5, 1)},
                {"saleprice", "40"},
                {"exrate", "0"}});
  // The line expected when the sales line has no order number. Its exchange rate of 0 counts as 1,
  // so 45 stays 45.
  add("pitem", {{"pono", "P2"},
                {"goodno", "G1"},
                {"salcno", ""},
                {"datadate", QDate(2024, 5, 9)},
                {"saleprice", "45"},
                {"exrate", "0"}});
  // The latest of the three, but tied to order S1: a line without an order number must pass over
  // it. For S1 the price is first brought to the home currency, 3.33 * 30 = 99.90, then to the
  // document's, 99.90 / 4 = 24.975, which gives 24.98.
  add("pitem", {{"pono", "P3"},
                {"goodno", "G1"},
                {"salcno", "S1"},
                {"datadate", QDate(2024, 5, 30)},
                {"saleprice", "3.33"},
                {"exrate", "30"}});
  struct Case {
    const char* what;
    const char* rule;
    // Goes into costReplace: true overwrites the cost on the line, false fills it only while it is
    // 0.
    bool replace;
    const char* salcno;
    const char* exrate;
    const char* typed;  // the line's cost before
    int decimals;
    const char* cost;
  };
  // The cost comes from the goods or the purchase line and is then divided by the document's rate,
  // 60 / 7 = 8.57 at 2 decimals. Rules that find no cost of their own differ: an order without
  // purchase lines falls back to the standard cost of 60, whereas batch cost and a blank rule
  // leave the typed 9.
  const Case cases[] = {
      {"standard cost, rate 0 as 1", "0", true, "", "0", "9", 0, "60"},
      {"standard cost in the document currency", "0", true, "", "7", "9", 2, "8.57"},
      {"average cost", "1", true, "", "1", "9", 0, "70"},
      {"purchase price: latest line without an order number", "2", true, "", "1", "9", 0, "45"},
      {"purchase price of the order, converted twice", "2", true, "S1", "4", "0", 2, "24.98"},
      {"purchase price: no order line gives the standard cost", "2", true, "S9", "1", "9", 0, "60"},
      {"batch cost leaves the cost alone", "3", true, "", "1", "9", 0, "9"},
      {"a blank rule leaves the cost alone", " ", true, "", "1", "9", 0, "9"},
      {"kept: a typed cost stays", "0", false, "", "1", "9", 0, "9"},
      {"kept: a cost of 0 is filled", "1", false, "", "1", "0", 0, "70"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The price decimals round the cost too, so they are part of each case.
    PricingSettings s = settings("0", false, c.decimals);
    s.costRule = frame::setting::option<frame::setting::CostRule>(c.rule[0]);
    s.costReplace = c.replace;
    LinePricing lp(*db_, s);
    PricedLine line;
    line.goodno = QStringLiteral("G1");
    line.salcno = QLatin1String(c.salcno);
    line.cost = dec(c.typed);
    lp.lineDefaults(line, PricingHeader{QStringLiteral("C90"), dec(c.exrate), Decimal(0)});
    EXPECT_EQ(line.cost, dec(c.cost));
  }
  // The bulk add costs only by rules "0" and "1"; otherwise the goods' stored cost stays.
  for (const auto& [rule, expected] : {std::pair{"0", "30"}, std::pair{"1", "35"}, std::pair{"2", "70"}}) {
    // With a document rate of 2 the standard cost becomes 60 / 2 = 30 and the average cost 70 / 2
    // = 35. Under rule "2" the 70 set on the row stays and is not converted either.
    PricingSettings s = settings("0", false);
    s.costRule = frame::setting::option<frame::setting::CostRule>(rule[0]);
    LinePricing lp(*db_, s);
    BulkRow row;
    row.goodno = QStringLiteral("G1");
    row.cost = dec("70");
    lp.bulkPrice(row, PricingHeader{QStringLiteral("C90"), dec("2"), Decimal(0)});
    EXPECT_EQ(row.cost, dec(expected)) << rule;
  }
}

// The last price: the latest earlier line of this customer; the archive only when asked for and
// only when the sales lines have none.
TEST_P(LinePricingDb, LastPriceAndArchive) {
  PricingSettings s = settings("1", false);
  LinePricing lp(*db_, s);
  EXPECT_EQ(lp.lastPrice(QStringLiteral("G1"), QStringLiteral("C90")), dec("190"));
  EXPECT_EQ(lp.lastPrice(QStringLiteral("G1"), QStringLiteral("C0")), dec("0"));
  // Changes s but not lp, which took its copy before; lp serves as the reference without the
  // archive to the end of the test.
  s.salesArchive = true;
  LinePricing archive(*db_, s);
  // Asking for the archive where its table does not exist must end in 0 and not in an error.
  EXPECT_EQ(archive.lastPrice(QStringLiteral("G1"), QStringLiteral("C0")), dec("0"));  // no archive table

  // The archive takes over the definition of opitem under another name, so both tables have the
  // same columns and can be read by the same kind of query.
  db::TableDef h = *db_->tableDef(QStringLiteral("opitem"));
  h.name = QStringLiteral("hopitem");
  ASSERT_TRUE(db_->createTemp(h)) << db_->lastError().toStdString();
  add("hopitem",
      {{"tradeno", "H1"}, {"ctmno", "C0"}, {"goodno", "G1"}, {"tradedate", QDate(2020, 1, 2)}, {"saleprice", "66"}});
  add("hopitem",
      {{"tradeno", "H2"}, {"ctmno", "C0"}, {"goodno", "G1"}, {"tradedate", QDate(2019, 1, 2)}, {"saleprice", "55"}});
  // Later than any sales line of C90. The archive is not merged with the sales lines by date, so
  // the answer for C90 remains 190.
  add("hopitem",
      {{"tradeno", "H3"}, {"ctmno", "C90"}, {"goodno", "G1"}, {"tradedate", QDate(2025, 1, 2)}, {"saleprice", "44"}});
  EXPECT_EQ(archive.lastPrice(QStringLiteral("G1"), QStringLiteral("C0")), dec("66"));
  EXPECT_EQ(archive.lastPrice(QStringLiteral("G1"), QStringLiteral("C90")), dec("190"));
  EXPECT_EQ(lp.lastPrice(QStringLiteral("G1"), QStringLiteral("C0")), dec("0"));
  PricedLine line;
  line.goodno = QStringLiteral("G1");
  // The same lookup reached through the cascade: under rule 1 the archived 66 becomes the price of
  // the line.
  archive.goodsEntered(line, PricingHeader{QStringLiteral("C0"), Decimal(1), Decimal(0)});
  EXPECT_EQ(line.saleprice, dec("66"));
}

// The bulk add prices the ticked rows of its work table only.
TEST_P(LinePricingDb, BulkWorkTable) {
  auto work =
      db::Cursor::inMemory({db::N(QStringLiteral("chktype"), 1), db::C(QStringLiteral("goodno"), 20),
                            db::N(QStringLiteral("cost"), 14, 4), db::N(QStringLiteral("saleprice"), 14, 4),
                            db::N(QStringLiteral("saleprice2"), 14, 4), db::N(QStringLiteral("discrate"), 10, 4)});
  for (const auto& [tick, code, price2] :
       {std::tuple{1, "G1", "200"}, std::tuple{0, "G105", "105"}, std::tuple{1, "G0", "100"}}) {
    // The middle row is not ticked and must come through untouched. The cost of 70 differs from
    // what the ticked rows get, so a replaced cost can be told from a kept one.
    work->append();
    work->setValue(QStringLiteral("chktype"), tick);
    work->setValue(QStringLiteral("goodno"), QVariant(QLatin1String(code)));
    work->setValue(QStringLiteral("saleprice2"), dec(price2));
    work->setValue(QStringLiteral("cost"), dec("70"));
  }
  // Parks the cursor on the unticked row, counting from 0, to check below that bulkPriceTicked
  // puts it back after walking the table.
  work->go(1);
  LinePricing lp(*db_, settings("3", false));
  // Returns the number of rows it priced.
  EXPECT_EQ(lp.bulkPriceTicked(*work, PricingHeader{QStringLiteral("C90"), Decimal(1), Decimal(0)}), 2);
  EXPECT_EQ(work->position(), 1);
  // Rule 3 takes the goods rate: 200 * 80% = 160 for G1, and G0's rate of 0 counts as 100. The
  // last cost is 0 because G0 has no standard cost stored, and that 0 replaces the 70.
  const char* prices[] = {"160", "0", "100"};
  const char* rates[] = {"80", "0", "100"};
  const char* costs[] = {"60", "70", "0"};
  for (int i = 0; i < 3; ++i) {
    work->go(i);
    EXPECT_EQ(work->num(QStringLiteral("saleprice")), dec(prices[i])) << i;
    EXPECT_EQ(work->num(QStringLiteral("discrate")), dec(rates[i])) << i;
    EXPECT_EQ(work->num(QStringLiteral("cost")), dec(costs[i])) << i;
  }
}

TEST_P(LinePricingDb, MultiplicationBase) {
  // Dealer prices are off, yet the dealer level still decides the base further down:
  // calcBaseStandard alone makes the choice.
  PricingSettings s = settings("0", false);
  LinePricing standard(*db_, s);
  EXPECT_EQ(standard.multiplicationBase(QStringLiteral("G1"), QStringLiteral("CL2")), dec("200"));
  s.calcBaseStandard = false;
  LinePricing level(*db_, s);
  EXPECT_EQ(level.multiplicationBase(QStringLiteral("G1"), QStringLiteral("CL2")), dec("150"));
  // A level out of range and an unknown customer both fall back to listprice, unlike goods entry,
  // which gives 0 for level 12.
  EXPECT_EQ(level.multiplicationBase(QStringLiteral("G1"), QStringLiteral("CL12")), dec("200"));
  EXPECT_EQ(level.multiplicationBase(QStringLiteral("G1"), QStringLiteral("NOBODY")), dec("200"));
  // The customer's prices include tax, but the base is not divided: 210, not 200.
  EXPECT_EQ(level.multiplicationBase(QStringLiteral("G105"), QStringLiteral("CTAX")), dec("210"));
  EXPECT_EQ(level.multiplicationBase(QStringLiteral("NONE"), QStringLiteral("CL2")), dec("0"));
}

// The rules read and write a stored line through its cursor; the settings come by name.
TEST_P(LinePricingDb, CursorLineAndSettings) {
  namespace st = frame::setting;
  st::put(st::pricerule, '2');
  st::put(st::dlrpriceon, '0');
  st::put(st::costrule, '1');
  // The argument is the number of price decimals; the rest is read from the stored settings at
  // this moment, so s does not follow the put further down and stays without dealer prices.
  PricingSettings s = PricingSettings::read(2);
  EXPECT_EQ(s.priceRule, st::PriceRule::CustomerRate);
  EXPECT_FALSE(s.dealerPrices);
  EXPECT_TRUE(s.costReplace);  // string 2 reads "0" where never written
  EXPECT_EQ(s.giftKind, QStringLiteral("0000"));
  EXPECT_EQ(s.priceDecimals, 2);
  st::put(st::dlrpriceon, ' ');
  EXPECT_TRUE(PricingSettings::read(2).dealerPrices);  // blank is not "0"

  QString err;
  // The condition is never true, so the cursor opens with the table's columns and no rows, ready
  // for an append.
  auto c = db::Cursor::openTable(*db_, QStringLiteral("opitem"), db::Buffering::Table, &err, QStringLiteral("1 = 0"));
  ASSERT_TRUE(c) << err.toStdString();
  c->append();
  c->setValue(QStringLiteral("tradeno"), QVariant(QStringLiteral("B1")));
  c->setValue(QStringLiteral("goodno"), QVariant(QStringLiteral("G1")));
  LinePricing lp(*db_, s);
  const PricingHeader h{QStringLiteral("C90"), Decimal(1), Decimal(0)};
  // The customer is not read from the row: it comes from the header, which is why the row gets
  // along with a document number and a goods code.
  PricedLine line = PricedLine::fromCursor(*c);
  lp.lineDefaults(line, h);
  lp.goodsEntered(line, h);
  // The rules change the PricedLine alone; without this step the save would store the row without
  // price, units or cost.
  line.toCursor(*c);
  ASSERT_TRUE(c->save(false, &err)) << err.toStdString();
  // Read back through a second cursor, so the checks see what the backend stored and not what the
  // first cursor still holds in its buffer.
  auto back = db::Cursor::openTable(*db_, QStringLiteral("opitem"), db::Buffering::Row, &err,
                                    QStringLiteral("\"tradeno\" = ?"), {QStringLiteral("B1")});
  ASSERT_TRUE(back && back->first());
  EXPECT_EQ(back->num(QStringLiteral("saleprice")), dec("180"));
  EXPECT_EQ(back->num(QStringLiteral("saleprice2")), dec("200"));
  EXPECT_EQ(back->num(QStringLiteral("discrate")), dec("90"));
  // Average cost, from rule '1' in the settings; the standard cost would be 60.
  EXPECT_EQ(back->num(QStringLiteral("cost")), dec("70"));
  EXPECT_EQ(back->text(QStringLiteral("punit1")).trimmed(), U("箱"));
  EXPECT_EQ(back->num(QStringLiteral("pquan1")), dec("24"));
}

// Runs every test of the suite once for each backend, with the backend's name in the test name so
// that a failure shows where it happened.
INSTANTIATE_TEST_SUITE_P(Backends, LinePricingDb, ::testing::ValuesIn(test::backends()),
                         [](const auto& info) { return std::string(test::backendName(info.param)); });

}  // namespace
}  // namespace sp::sales
