// Document totals, tax, change, remark, commission and line keys.
#include <gtest/gtest.h>

#include "platform/db/cursor.h"
#include "rules_fixture.h"
#include "schema/doc_totals.h"
#include "schema/line_keys.h"

using namespace sp;
using namespace sp::schema;

namespace {

using test::dec;

// Checks the calculations behind a document on plain values and in-memory cursors, with no
// database connection. Totals are tried first as a pure function over a table of cases, then
// through applyDocumentTotals, which reads line rows and writes header fields. Price, change,
// remark and commission are separate functions checked by worked amounts. The line key test covers
// the counter kept in the header's imaxno and how it runs out at 99999.
struct TotalsCase {
  const char* name;
  int taxmark;
  QList<TotalsLine> lines;
  TotalsOptions options;
  const char *amount, *tax, *tamount, *totqty;
};

TEST(DocTotals, AmountTaxTotalAndQuantity) {
  // One line of quantity 1 at 105, without a gamount. At 5% its tax is 5.25, or 5 when no decimals
  // are kept, which most cases below build on.
  const QList<TotalsLine> l105{{dec("1"), dec("105"), {}}};
  TotalsOptions d0, d2, d2edit, d0gam;
  d2.decimals = 2;
  d2edit.decimals = 2;
  d2edit.taxEdit = true;
  d2edit.typedTax = dec("7");
  d0gam.gamountMode = true;
  TotalsOptions d2editZero = d2edit;
  d2editZero.typedTax = Decimal();
  // A typed tax with taxEdit left off, to show that the flag and not the value decides whether the
  // typed figure counts.
  TotalsOptions d2typedOff = d2;
  d2typedOff.typedTax = dec("7");
  // Rounding cases in numbers: 10 x 5% is 0.5 and becomes 1, and -0.5 becomes -1. Three lines of
  // 0.4 each round to 0, so their amount is 0, where adding first would give 1.2 and so 1.
  // Likewise two quantities of 0.0004 vanish one by one, though their sum of 0.0008 would round to
  // 0.001 at three places.
  const TotalsCase cases[] = {
      {"triplicate 105 two decimals", kTriplicate, l105, d2, "105", "5.25", "110.25", "1"},
      {"triplicate 105 no decimals", kTriplicate, l105, d0, "105", "5", "110", "1"},
      {"duplicate adds no tax", kDuplicate, l105, d2, "105", "0", "105", "1"},
      {"zero-rated adds no tax", kZeroRated, l105, d2, "105", "0", "105", "1"},
      {"half rounds away from zero", kTriplicate, {{dec("1"), dec("10"), {}}}, d0, "10", "1", "11", "1"},
      {"negative half rounds away from zero", kTriplicate, {{dec("1"), dec("-10"), {}}}, d0, "-10", "-1", "-11", "1"},
      {"each line rounded before adding",
       kZeroRated,
       {{dec("1"), dec("0.4"), {}}, {dec("1"), dec("0.4"), {}}, {dec("1"), dec("0.4"), {}}},
       d0,
       "0",
       "0",
       "0",
       "3"},
      {"typed tax kept", kTriplicate, l105, d2edit, "105", "7", "112", "1"},
      {"typed tax kept on a duplicate invoice", kDuplicate, l105, d2edit, "105", "7", "112", "1"},
      {"typed 0 gives the computed tax", kTriplicate, l105, d2editZero, "105", "5.25", "110.25", "1"},
      {"typed tax ignored without taxedit", kTriplicate, l105, d2typedOff, "105", "5.25", "110.25", "1"},
      {"gamount mode adds the line amounts",
       kDuplicate,
       {{dec("3"), dec("0.4"), dec("1")}, {dec("1.5"), dec("1"), dec("2")}},
       d0gam,
       "3",
       "0",
       "3",
       "4.5"},
      {"quantities each rounded",
       kDuplicate,
       {{dec("0.0004"), {}, {}}, {dec("0.0004"), {}, {}}},
       d0,
       "0",
       "0",
       "0",
       "0"},
  };
  for (const auto& c : cases) {
    const DocTotals t = documentTotals(c.taxmark, c.lines, c.options);
    EXPECT_EQ(t.amount, dec(c.amount)) << c.name;
    EXPECT_EQ(t.tax, dec(c.tax)) << c.name;
    EXPECT_EQ(t.tamount, dec(c.tamount)) << c.name;
    EXPECT_EQ(t.totqty, dec(c.totqty)) << c.name;
  }
}

TEST(DocTotals, HeaderAndGamountWrittenFromTheLines) {
  schema::registerSt();
  auto header = db::Cursor::inMemory(db::Registry::instance().table("outp", "ST")->fields);
  auto lines = db::Cursor::inMemory(db::Registry::instance().table("opitem", "ST")->fields);
  header->append();
  header->setValue("taxmark", kTriplicate);
  for (const char* qty : {"3", "1.5"}) {
    lines->append();
    lines->setValue("tradeqty", dec(qty));
    lines->setValue("saleprice", dec("33.333"));
  }
  TotalsOptions o;
  o.decimals = 1;
  o.gamountMode = true;
  // Fills gamount on each line as well as the header totals. The header amount adds the rounded
  // line values, 100 + 50, and the tax of 5% on 150 is 7.5, which fits the one decimal exactly.
  applyDocumentTotals(*header, *lines, o);
  lines->first();
  EXPECT_EQ(lines->num("gamount"), dec("100"));  // 99.999
  lines->next();
  EXPECT_EQ(lines->num("gamount"), dec("50"));  // 49.9995
  EXPECT_EQ(header->num("amount"), dec("150"));
  EXPECT_EQ(header->num("tax"), dec("7.5"));
  EXPECT_EQ(header->num("tamount"), dec("157.5"));
  EXPECT_EQ(header->num("totqty"), dec("4.5"));
}

TEST(DocTotals, DiscountChangeRemarkAndCommission) {
  // The second argument is the percentage still paid, not the percentage taken off: 85 turns 100
  // into 85.
  EXPECT_EQ(discountedPrice(dec("100"), dec("85"), 2), dec("85"));
  EXPECT_EQ(discountedPrice(dec("33.33"), dec("90"), 2), dec("30"));  // 29.997

  Payments p;
  p.cashpay = dec("500");
  p.crdpay = dec("100");
  p.debtamt = dec("30");
  // Cash, card and debt all count as paid: 500 + 100 + 30 - 580 = 50. With nothing paid the result
  // is negative, the amount still owed.
  EXPECT_EQ(changeDue(p, dec("580")), dec("50"));
  EXPECT_EQ(changeDue(Payments{}, dec("580")), dec("-580"));

  // A zero change or zero card amount leaves its part out of the remark, but a negative change is
  // printed. The last argument sets the decimals shown, so 20 becomes 20.00.
  EXPECT_EQ(checkoutRemark({}, {}, 0), "前檯");
  EXPECT_EQ(checkoutRemark(dec("20"), {}, 2), "前檯收銀找零:20.00");
  EXPECT_EQ(checkoutRemark(dec("-100"), dec("100"), 0), "前檯收銀找零:-100刷卡金額:100");

  // A duplicate invoice's amount includes the tax, so it is divided by 1.05 and rounded before the
  // rate is applied: 105 becomes 100, and 10% of that is 10. The triplicate amount is used as it
  // stands, so 10.5 rounds up to 11.
  struct {
    int taxmark;
    const char *amount, *rate;
    int decimals;
    const char* want;
  } cases[] = {
      {kTriplicate, "105", "10", 0, "11"},  // 10.5
      {kDuplicate, "105", "10", 0, "10"},   // 100 x 10%
      {kDuplicate, "100", "3", 0, "3"},     // 95.238 -> 95, x 3% = 2.85
      {kDuplicate, "100", "3", 2, "2.86"},  // 95.24 x 3% = 2.8572
      {kZeroRated, "100", "0", 2, "0"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(commission(c.taxmark, dec(c.amount), dec(c.rate), c.decimals), dec(c.want))
        << c.amount << " " << c.taxmark;
}

TEST(LineKeys, NeverReusedAndRefusedPastFiveDigits) {
  EXPECT_EQ(nextLineKey(0), 1);
  EXPECT_EQ(nextLineKey(7), 8);
  EXPECT_EQ(nextLineKey(99998), 99999);
  QString msg;
  // 99999 is the last key that fits in five digits. Past it there is no result, and the message is
  // filled for the caller to show.
  EXPECT_FALSE(nextLineKey(99999, &msg));
  EXPECT_EQ(msg, lineKeyLimitMessage());

  schema::registerSt();
  auto header = db::Cursor::inMemory(db::Registry::instance().table("outp", "ST")->fields);
  auto lines = db::Cursor::inMemory(db::Registry::instance().table("opitem", "ST")->fields);
  header->append();
  header->setValue("imaxno", 5);  // five lines were keyed; lines 2 and 3 were removed
  // Zero marks a line that has no key yet. The two new lines take 6 and 7, following the header's
  // 5, so the removed keys 2 and 3 are not given out again.
  for (int key : {1, 4, 5, 0, 0}) {
    lines->append();
    lines->setValue("pkno", key);
    // New lines leave line_no blank and get their row number, 4 and 5. These repeat the numbers of
    // older lines, so line_no cannot identify a line the way pkno does.
    if (key) lines->setValue("line_no", key);
  }
  ASSERT_TRUE(assignLineKeys(*header, *lines));
  QList<qlonglong> keys, nos;
  for (bool more = lines->first(); more; more = lines->next()) {
    keys << lines->integer("pkno");
    nos << lines->num("line_no").toLongLong();
  }
  EXPECT_EQ(keys, (QList<qlonglong>{1, 4, 5, 6, 7}));
  EXPECT_EQ(nos, (QList<qlonglong>{1, 4, 5, 4, 5}));  // a new line numbered by its row
  EXPECT_EQ(header->integer("imaxno"), 7);
  EXPECT_TRUE(checkLineKeys(*lines));

  // One key is left for two new lines. The first takes 99999 and the second is refused, and the
  // failure does not undo the first: the header stays at 99999 and the last line keeps pkno 0.
  header->setValue("imaxno", 99998);
  for (int i = 0; i < 2; ++i) {
    lines->append();
    lines->setValue("line_no", 10 + i);
  }
  EXPECT_FALSE(assignLineKeys(*header, *lines, &msg));
  EXPECT_EQ(msg, lineKeyLimitMessage());
  EXPECT_EQ(header->integer("imaxno"), 99999);
  lines->last();
  EXPECT_EQ(lines->integer("pkno"), 0);
  // checkLineKeys refuses both ends of the range: 0, a line that never got a key, and 100000,
  // which has six digits.
  EXPECT_FALSE(checkLineKeys(*lines));
  lines->setValue("pkno", 100000);
  EXPECT_FALSE(checkLineKeys(*lines, &msg));
  EXPECT_EQ(msg, lineKeyLimitMessage());
}

}  // namespace
