// billtotals over the bill's lines: rounded line amounts, 5% on 三聯 only, deleted lines left out.
#include <gtest/gtest.h>

#include "frame/settings/globals.h"
#include "frame/settings/settings.h"
#include "frame/settings/settingscatalog.h"
#include "platform/db/cursor.h"
#include "platform/db/schema.h"
#include "pos/rules/billtotals.h"
#include "support/programstate.h"

namespace sp::pos::test {

namespace {

using db::Decimal;

Decimal dec(const char* s) { return Decimal::fromString(QString::fromLatin1(s)); }

// Each pair becomes one appended line, in the order given. The last line appended stays current,
// so a test that checks the position has to move first.
std::unique_ptr<db::Cursor> lines(std::initializer_list<std::pair<const char*, const char*>> rows) {
  auto c = db::Cursor::inMemory({db::N(QStringLiteral("tradeqty"), 13, 3), db::N(QStringLiteral("saleprice"), 14, 4)});
  for (const auto& [qty, price] : rows) {
    c->append();
    c->setValue(QStringLiteral("tradeqty"), dec(qty));
    c->setValue(QStringLiteral("saleprice"), dec(price));
  }
  return c;
}

// rows only points at its list, which lives as long as the cases array written with it. Take a
// Case by reference, as the loop does; a copy that outlived the array would dangle.
struct Case {
  const char* name;
  std::initializer_list<std::pair<const char*, const char*>> rows;
  const char* kind;
  int amtdec;
  const char *amount, *tax, *total;
};

}  // namespace

TEST(BillTotals, AmountTaxAndTotal) {
  // Each line is rounded before the sum: 1 x 10.5 gives 11 and 2 x 3.25 = 6.5 gives 7, so 18,
  // where the unrounded sum is 17. Tax is then 18 x 5% = 0.9, rounded to 1. The negative case
  // rounds the same way, -2.5 to -3.
  const Case cases[] = {
      {"halves away from zero", {{"1", "10.5"}, {"2", "3.25"}}, kTriplicate, 0, "18", "1", "19"},
      {"duplicate owes no tax", {{"1", "10.5"}, {"2", "3.25"}}, kDuplicate, 0, "18", "0", "18"},
      {"zero-rated owes no tax", {{"1", "10.5"}, {"2", "3.25"}}, kZeroRated, 0, "18", "0", "18"},
      {"5.5 rounds up", {{"1", "110"}}, kTriplicate, 0, "110", "6", "116"},
      {"two amount decimals", {{"1", "101"}}, kTriplicate, 2, "101", "5.05", "106.05"},
      {"discount below zero", {{"1", "100"}, {"1", "-150"}}, kTriplicate, 0, "-50", "-3", "-53"},
      {"no lines", {}, kTriplicate, 0, "0", "0", "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto l = lines(c.rows);
    Decimals d;
    d.amount = c.amtdec;
    const Totals t = BillTotals::compute(*l, QString::fromUtf8(c.kind), d);
    EXPECT_EQ(t.amount, dec(c.amount));
    EXPECT_EQ(t.tax, dec(c.tax));
    EXPECT_EQ(t.total, dec(c.total));
    EXPECT_EQ(t.lines, int(c.rows.size()));
  }
}

TEST(BillTotals, DeletedLinesAreNoLines) {
  auto l = lines({{"1", "10"}, {"2", "20"}, {"3", "30"}});
  // Rows count from 0, so this takes out 2 x 20 and leaves 10 + 90 = 100 with quantity 1 + 3 = 4.
  ASSERT_TRUE(l->go(1));
  ASSERT_TRUE(l->remove());
  ASSERT_TRUE(l->go(0));
  Decimals d;
  const Totals t = BillTotals::compute(*l, QString::fromUtf8(kDuplicate), d);
  EXPECT_EQ(t.lines, 2);
  EXPECT_EQ(t.amount, dec("100"));
  EXPECT_EQ(t.qty, dec("4"));
  // The pass leaves the current line where it was.
  EXPECT_EQ(l->position(), 0);
}

// Amounts take altdec instead of amtdec when amtdecmode is not "0".
TEST(BillTotals, DecimalsFromTheSettings) {
  namespace st = frame::setting;
  const sp::test::ProgramState state;
  st::put(st::qtydec, 1);
  st::put(st::pricedec, 3);
  st::put(st::amtdec, 0);
  st::put(st::altdec, 2);
  st::put(st::amtdecmode, '0');
  Decimals d = Decimals::fromSettings();
  EXPECT_EQ(d.qty, 1);
  EXPECT_EQ(d.price, 3);
  EXPECT_EQ(d.amount, 0);
  st::put(st::amtdecmode, '1');
  // Decimals holds the values read at the call, so the changed mode shows only after reading
  // again.
  d = Decimals::fromSettings();
  EXPECT_EQ(d.amount, 2);
  // The line has to be rounded first: 10.125 plus 5% unrounded is 10.63125, which would end as
  // 10.63.
  auto l = lines({{"1", "10.125"}});
  EXPECT_EQ(BillTotals::compute(*l, QString::fromUtf8(kTriplicate), d).total, dec("10.64"));  // 10.13 + 0.51
}

}  // namespace sp::pos::test
