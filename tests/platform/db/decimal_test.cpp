// Exact decimals: parsing, rounding half away from zero, arithmetic without binary fractions.
#include <gtest/gtest.h>

#include "platform/db/decimal.h"

using sp::db::Decimal;

TEST(Decimal, ParsesAndRefuses) {
  struct Case {
    const char* text;
    const char* want;  // nullptr: refused
  } cases[] = {{"12", "12"}, {" -1.50 ", "-1.5"}, {"+0.125", "0.125"}, {"1,234,567.8", "1234567.8"},
               {"", nullptr}, {"1.2.3", nullptr}, {"12a", nullptr}, {"-", nullptr}, {".5", "0.5"}};
  for (const Case& c : cases) {
    auto d = Decimal::parse(QString::fromUtf8(c.text));
    if (!c.want) {
      EXPECT_FALSE(d) << c.text;
      continue;
    }
    ASSERT_TRUE(d) << c.text;
    EXPECT_EQ(d->toString(), c.want) << c.text;
  }
}

TEST(Decimal, RoundsHalfAwayFromZero) {
  struct Case {
    const char* value;
    int decimals;
    const char* want;
  } cases[] = {{"1.005", 2, "1.01"}, {"-1.005", 2, "-1.01"}, {"2.5", 0, "3"},    {"-2.5", 0, "-3"},
               {"1.004", 2, "1.00"}, {"0.0005", 3, "0.001"}, {"123.45", 1, "123.5"}, {"-0.004", 2, "0.00"}};
  for (const Case& c : cases)
    EXPECT_EQ(Decimal::fromString(c.value).rounded(c.decimals).toString(c.decimals), c.want) << c.value;
}

TEST(Decimal, ArithmeticIsExact) {
  // 0.1 + 0.2 is 0.3 exactly, unlike binary floating point.
  EXPECT_EQ(Decimal::fromString("0.1") + Decimal::fromString("0.2"), Decimal::fromString("0.3"));
  EXPECT_EQ((Decimal::fromString("19.99") * Decimal(3)).toString(), "59.97");
  EXPECT_EQ(Decimal::fromString("100").divided(Decimal(3), 4).toString(4), "33.3333");
  EXPECT_EQ(Decimal::fromString("2").divided(Decimal(3), 2).toString(2), "0.67");
  EXPECT_EQ(Decimal(1).divided(Decimal(0)).toString(), "0");  // no crash on a zero divisor
  EXPECT_EQ((Decimal::fromString("1000") * Decimal::fromString("0.05")).rounded(0).toString(), "50");
  EXPECT_LT(Decimal::fromString("-0.01"), Decimal());
  EXPECT_EQ(Decimal::fromString("12345678901234.5678").toString(4), "12345678901234.5678");
}
