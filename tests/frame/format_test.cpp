/*
 * Compares the mask, amount, numeral and date formatting routines with exact expected texts,
 * mostly by looping over a local table of inputs and printing the input of a row that fails.
 * FrameTest resets the program state before a test, so a test that changes globals().dateMode,
 * camodec or the flag strings does not pass that on. The one-argument forms of the date and
 * currency calls read that shared state, while the longer forms take the mode or lookup directly.
 * Dates are checked in both directions, as text shown and as text read back.
 */
#include "frame/procedures/format.h"

#include "frame/settings/settings.h"
#include "frametest.h"
#include "platform/text/big5.h"

namespace sp::frame::test {
namespace {

using db::Decimal;
using FormatTest = FrameTest;

// Building from text keeps 999.995 exact; a binary double cannot hold it, and the half-way
// rounding rows would then test something else.
Decimal dec(const char* s) { return Decimal::fromString(QString::fromLatin1(s)); }

// The point counts in the width: 14 with two decimals leaves 14 - 3 = 11 nines before it. Blank,
// empty or non-digit decimals give plain nines over the full width. Where the decimals do not fit,
// as in width 3 with 4 decimals, they stay whole and nothing precedes the point.
TEST_F(FormatTest, InputMasks) {
  struct Case {
    int width;
    QString decimals;
    QString want;
  } cases[] = {
      {13, "0", QString(13, '9')}, {14, "2", "99999999999.99"}, {14, " ", QString(14, '9')}, {14, "", QString(14, '9')},
      {10, "x", QString(10, '9')}, {13, "3", "999999999.999"},  {3, "4", ".9999"},           {0, "2", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(getimk(c.width, c.decimals), c.want) << c.width << c.decimals.toStdString();
}

// Commas take their places from the width, yet the mask can come out one longer: 12 gives ten
// digits in 13 characters. With width 10 and 9 decimals, two digits stay before the point and the
// decimals shrink to seven. Width 40 stops at 19 digits.
TEST_F(FormatTest, CommaMasks) {
  struct Case {
    int width, decimals;
    QString want;
  } cases[] = {
      {15, 0, "999,999,999,999"},
      {15, 2, "9,999,999,999.99"},
      {14, 2, "999,999,999.99"},
      {12, 0, "9,999,999,999"},
      {3, 0, "999"},
      {10, 9, "99.9999999"},
      {40, 0, "9,999,999,999,999,999,999"},
      {0, 2, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(getpiccomma(c.width, c.decimals), c.want) << c.width << "," << c.decimals;
}

// The result is padded to more than the given width, to leave room for separators: width 14 gives
// 17 characters, width 10 gives 12. Halves round away from zero, so 2.5 becomes 3 and -2.5 becomes
// -3, and a carry may add a comma, as 999.995 does.
TEST_F(FormatTest, ValuesWithThousandsSeparators) {
  struct Case {
    const char* value;
    int width, decimals;
    QString want;
  } cases[] = {
      {"2345678.891", 14, 2, "     2,345,678.89"},
      {"-0.004", 10, 2, "        0.00"},  // rounds to zero: no sign
      {"-0.05", 10, 2, "       -0.05"},
      {"2.5", 5, 0, "     3"},
      {"-2.5", 5, 0, "    -3"},
      {"-1234567", 10, 0, "  -1,234,567"},
      {"999.995", 8, 2, " 1,000.00"},
      {"123456789", 5, 0, "123,456,789"},  // wider than its field: whole, not cut
  };
  for (const Case& c : cases) EXPECT_EQ(getcomma(dec(c.value), c.width, c.decimals), c.want) << c.value;
}

// A width from a layout never builds a text past the longest one (nor wraps through int).
TEST_F(FormatTest, HugeWidthsStopAtTheLongestText) {
  EXPECT_EQ(getimk(1000000000, "x").size(), text::kMaxTextLength);
  EXPECT_EQ(getimk(1000000000, "2").size(), text::kMaxTextLength);
  EXPECT_EQ(getcomma(dec("1234.5"), 1000000000, 2).size(), text::kMaxTextLength);
  EXPECT_EQ(getcomma(dec("1234.5"), 2147483647, 2).size(), text::kMaxTextLength);
  EXPECT_EQ(getcomma(dec("1234.5"), 10, 2), "    1,234.50");
}

// The amount is first rounded to a whole number: 2345.5 is written as 2346, and 0.4 leaves just
// the closing words. Gaps get no zero character, and an empty group of four digits drops its unit,
// so 100010000 goes straight from 億 to 萬. Twenty digits are the limit; one more gives an empty
// text.
TEST_F(FormatTest, AmountsInChineseNumerals) {
  struct Case {
    const char* amount;
    QString want;
  } cases[] = {
      {"0", "圓整"},
      {"10", "壹拾圓整"},
      {"1005", "壹仟伍圓整"},
      {"1050", "壹仟伍拾圓整"},
      {"100000", "壹拾萬圓整"},
      {"20000500", "貳仟萬伍佰圓整"},
      {"2345.5", "貳仟參佰肆拾陸圓整"},
      {"-1200", "＜負＞壹仟貳佰圓整"},
      {"10005", "壹萬伍圓整"},
      {"10010", "壹萬壹拾圓整"},
      {"99999999", "玖仟玖佰玖拾玖萬玖仟玖佰玖拾玖圓整"},
      {"0.4", "圓整"},
      // From 100,000,000 on the digits are grouped by 億 instead of being dropped.
      {"987654321", "玖億捌仟柒佰陸拾伍萬肆仟參佰貳拾壹圓整"},
      {"100000000", "壹億圓整"},
      {"100000001", "壹億壹圓整"},
      {"100010000", "壹億壹萬圓整"},
      {"1234567890", "壹拾貳億參仟肆佰伍拾陸萬柒仟捌佰玖拾圓整"},
      {"-9999999999.5", "＜負＞壹佰億圓整"},
      {"1000000000000", "壹兆圓整"},
      {"99999999999999999999", "玖仟玖佰玖拾玖京玖仟玖佰玖拾玖兆玖仟玖佰玖拾玖億玖仟玖佰玖拾玖萬玖仟玖佰玖拾玖圓整"},
      {"100000000000000000000", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(capprice(dec(c.amount)), c.want) << c.amount;
}

// Years count from 1911, so 0094 is 94 + 1911 = 2005. Year zero, impossible days and incomplete
// texts all give a null date.
TEST_F(FormatTest, ClosingDateText) {
  struct Case {
    QString text;
    QDate want;
  } cases[] = {
      {"0094.12.31", QDate(2005, 12, 31)},
      {"0113.05.20", QDate(2024, 5, 20)},
      {"0000000000", QDate()},
      {"0000.01.01", QDate()},
      {"0113.02.30", QDate()},
      {"0113.13.01", QDate()},
      {"01a3.05.20", QDate()},
      {"0113.05", QDate()},
      {"", QDate()},
      {"          ", QDate()},
  };
  // The same results are expected under all four modes: the closing date keeps its one form
  // whatever the user's date setting is.
  for (DateMode mode : {DateMode::Roc, DateMode::Mdy, DateMode::Ymd, DateMode::Dmy}) {
    globals().dateMode = mode;
    for (const Case& c : cases) EXPECT_EQ(getdate(c.text), c.want) << c.text.toStdString();
  }
}

TEST_F(FormatTest, CurrencyDecimals) {
  int calls = 0;
  CurrencyDecimals table = [&](const QString& code) -> std::optional<int> {
    ++calls;
    if (code == QLatin1String("USD")) return 2;
    if (code == QLatin1String("JPY")) return 0;
    return std::nullopt;
  };
  init(LoadType::Startup);
  globals().camodec = QStringLiteral("1");
  EXPECT_EQ(getcurdec(" USD ", table), 1);  // amtdecmode not "2": the table is not searched
  EXPECT_EQ(calls, 0);
  // This character switches the table on. A found 0, as for JPY, is a real answer and must not
  // fall back to camodec, hence the optional result of the lookup.
  setnmark("3", 288, 1, "2");
  EXPECT_EQ(getcurdec(" USD ", table), 2);
  EXPECT_EQ(getcurdec("JPY", table), 0);
  EXPECT_EQ(getcurdec("EUR", table), 1);  // not in the table: camodec
  EXPECT_EQ(getcurdec("USD", CurrencyDecimals{}), 1);
  globals().camodec = QStringLiteral("x");
  EXPECT_EQ(getcurdec("EUR", table), 0);
  setCurrencyDecimalsLookup(table);
  EXPECT_EQ(getcurdec("USD"), 2);
  // The registered lookup refers to the local counter, so it must be removed before this test
  // returns. With no lookup, camodec decides, and its "x" counts as 0.
  setCurrencyDecimalsLookup({});
  EXPECT_EQ(getcurdec("USD"), 0);
}

// Type "0" takes years counted from 1911: 113 is 2024, a leap year, and 0112 is 2023. 1900 divides
// by 100 but not by 400, so its February has 28 days. An unusable year or month gives 0.
TEST_F(FormatTest, DaysInMonthAndEnglishDates) {
  struct Days {
    QString type, year, month;
    int want;
  } days[] = {
      {"0", "113", "02", 29},  {"0", "0112", "02", 28}, {"2", "2024", "02", 29}, {"1", "1900", "02", 28},
      {"3", "2024", "12", 31}, {"0", "113", "04", 30},  {" ", "113", "01", 31},  {"0", "113", "13", 0},
      {"0", "abc", "01", 0},   {"2", "2024", "", 0},
  };
  for (const Days& d : days)
    EXPECT_EQ(GetMmaxday(d.type, d.year, d.month), d.want) << d.year.toStdString() << d.month.toStdString();

  EXPECT_EQ(capdate(QDate(2005, 1, 5)), QStringLiteral("JAN. 5 ,2005"));
  EXPECT_EQ(capdate(QDate(2005, 5, 15)), QStringLiteral("MAY 15 ,2005"));
  EXPECT_EQ(capdate(QDate(2024, 12, 31)), QStringLiteral("DEC. 31 ,2024"));
  EXPECT_EQ(capdate(QDate()), QStringLiteral("    ,    "));
}

TEST_F(FormatTest, DateFormsShowAndReadBack) {
  const QDate may20(2024, 5, 20);
  struct Case {
    DateMode mode;
    QString shown, blank;
  } cases[] = {
      {DateMode::Roc, "0113.05.20", "    .  .  "},
      {DateMode::Mdy, "05/20/2024", "  /  /    "},
      {DateMode::Ymd, "2024/05/20", "    /  /  "},
      {DateMode::Dmy, "20/05/2024", "  /  /    "},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(dateText(may20, c.mode), c.shown);
    EXPECT_EQ(parseDateText(c.shown, c.mode), may20);
    EXPECT_EQ(dateText(QDate(), c.mode), c.blank);
    EXPECT_EQ(parseDateText(c.blank, c.mode), QDate());
    globals().dateMode = c.mode;
    EXPECT_EQ(dateText(may20), c.shown);
    EXPECT_EQ(parseDateText(c.shown), may20);
  }
  // Hand-typed texts may have blanks or fewer digits in a part, but the separators must be those
  // of the mode and all three parts must be there.
  struct Typed {
    DateMode mode;
    QString text;
    QDate want;
  } typed[] = {
      {DateMode::Mdy, " 3/ 5/2024", QDate(2024, 3, 5)}, {DateMode::Roc, "113.3.5", QDate(2024, 3, 5)},
      {DateMode::Roc, "0001.01.01", QDate(1912, 1, 1)}, {DateMode::Roc, "0000.01.01", QDate()},
      {DateMode::Roc, "0113.02.30", QDate()},           {DateMode::Mdy, "13/40/2024", QDate()},
      {DateMode::Ymd, "2024-05-20", QDate()},           {DateMode::Dmy, "20/05", QDate()},
      {DateMode::Ymd, "2024/0x/20", QDate()},           {DateMode::Roc, "", QDate()},
  };
  for (const Typed& t : typed) EXPECT_EQ(parseDateText(t.text, t.mode), t.want) << t.text.toStdString();
  EXPECT_EQ(dateText(QDate(1900, 1, 1), DateMode::Roc), QStringLiteral("    .  .  "));  // before the calendar
  EXPECT_EQ(dateYear(may20, DateMode::Roc), 113);
  EXPECT_EQ(dateYear(may20, DateMode::Ymd), 2024);
  EXPECT_EQ(rocYear(may20), 113);
}

}  // namespace
}  // namespace sp::frame::test
