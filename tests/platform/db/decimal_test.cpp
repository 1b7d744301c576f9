// Exact decimals: parsing, rounding half away from zero, arithmetic without binary fractions.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "platform/db/decimal.h"

using sp::db::Decimal;

// Blanks around the number, a plus sign and thousands commas are accepted, and the text that comes
// back has no trailing zeros: " -1.50 " gives "-1.5". A sign alone, a second point or a letter
// after the digits refuses the whole text.
TEST(Decimal, ParsesAndRefuses) {
  struct Case {
    const char* text;
    const char* want;  // nullptr: refused
  } cases[] = {{"12", "12"},  {" -1.50 ", "-1.5"}, {"+0.125", "0.125"}, {"1,234,567.8", "1234567.8"},
               {"", nullptr}, {"1.2.3", nullptr},  {"12a", nullptr},    {"-", nullptr},
               {".5", "0.5"}};
  for (const Case& c : cases) {
    auto d = Decimal::parse(QString::fromUtf8(c.text));
    if (!c.want) {
      EXPECT_FALSE(d) << c.text;
      continue;
    }
    // Must be fatal, since the next line dereferences the optional.
    ASSERT_TRUE(d) << c.text;
    EXPECT_EQ(d->toString(), c.want) << c.text;
  }
}

// As a double, 1.005 lies slightly below its written value and would round to 1.00; here it must
// give 1.01. A value that rounds to zero loses its sign, so -0.004 gives "0.00".
TEST(Decimal, RoundsHalfAwayFromZero) {
  struct Case {
    const char* value;
    int decimals;
    const char* want;
  } cases[] = {{"1.005", 2, "1.01"}, {"-1.005", 2, "-1.01"}, {"2.5", 0, "3"},        {"-2.5", 0, "-3"},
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

// A result that does not fit 128 bits at its scale is an error, never a wrapped value.
TEST(Decimal, OverflowIsAnErrorNeverAWrappedValue) {
  // A signed 128-bit integer ends near 1.7 x 10^38, so 38 digits fit and 40 do not. The two
  // operands of 20 and 30 digits fit by themselves; each operation below needs about 40.
  const Decimal nines20 = Decimal::fromString("99999999999999999999");
  const Decimal nines30 = Decimal::fromString("999999999999999999999999999999");
  const Decimal third = Decimal(1).divided(Decimal(3), 10);
  EXPECT_THROW(nines20 * nines20, sp::db::DecimalOverflow);
  EXPECT_THROW(third - nines30, sp::db::DecimalOverflow);  // 30 digits at 10 places
  EXPECT_THROW(third + nines30, sp::db::DecimalOverflow);
  // About 10^20 / 10^-10 = 10^30, which kept at 10 places needs 40 digits.
  EXPECT_THROW(nines20.divided(Decimal::fromString("0.0000000001"), 10), sp::db::DecimalOverflow);
  EXPECT_THROW(nines30.scaledTo(10), sp::db::DecimalOverflow);
  // A scale of -20 means 20 zeros after the 20 nines, again 40 digits.
  EXPECT_THROW(Decimal::fromScaled(nines20.mantissa(), -20), sp::db::DecimalOverflow);
  // Comparing never overflows, whatever the scales.
  EXPECT_GT(nines30, third);
  EXPECT_LT(-nines30, third);
  EXPECT_LT(-nines30, -third);
}

// Results that fit are exact even where the intermediate needs more than 128 bits.
TEST(Decimal, WideIntermediatesAndHugePlaces) {
  // Covers products, quotients and negative places. A place of -2 rounds to hundreds, half away
  // from zero, so 1250 gives 1300 and -1234.5 gives -1200. At -2000000000 places the answer is
  // simply 0, and no power of ten of that size may be worked out.
  struct Case {
    Decimal got;
    const char* want;
  } cases[] = {
      // product at 36 places rounded to 18
      {Decimal::fromString("123456789012.123456789012345678") * Decimal::fromString("12345678.123456789012"),
       "1524157779299193046.932785872662475844"},
      {Decimal(1000).divided(Decimal::fromString("0.333333333333333333"), 18), "3000.000000000000003"},
      {Decimal::fromString("-1234.5").divided(Decimal(1), -2), "-1200"},
      {Decimal::fromString("1.5").rounded(-2000000000), "0"},
      {Decimal::fromString("1250").rounded(-2), "1300"},
      {Decimal::fromString("-1250").rounded(-2), "-1300"},
      {Decimal::fromString("1.5").truncated(-2000000000), "0"},
      {Decimal::fromString("12345678901234567890123456789")
           .divided(Decimal::fromString("12345678901234567890123456789"), 18),
       "1"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got.toString(), c.want);
  // With 40 places the digits would make a number of 41 digits, too wide for 128 bits, so the
  // zeros have to be added to the text and not to the value.
  EXPECT_EQ(Decimal::fromString("1.5").toString(40).toStdString(), "1.5" + std::string(39, '0'));
  EXPECT_EQ(Decimal::fromString("1250").toString(-2), "1300");
  // toLongLong() stops at the largest value and does not throw, unlike the arithmetic above.
  EXPECT_EQ(Decimal::fromString("99999999999999999999").toLongLong(), std::numeric_limits<long long>::max());
}
