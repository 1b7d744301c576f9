// Widths, cuts and positions count Big5 bytes; a Chinese character is never split.
#include <gtest/gtest.h>

#include "platform/text/big5.h"

using namespace sp::text;

TEST(Big5, WidthsAndCuts) {
  EXPECT_EQ(big5Width(QString::fromUtf8("中文ab")), 6);
  EXPECT_EQ(big5Width("abc"), 3);
  EXPECT_EQ(big5Left(QString::fromUtf8("中文字"), 5), QString::fromUtf8("中文"));
  EXPECT_EQ(big5Left(QString::fromUtf8("a中文"), 2), "a");
  EXPECT_EQ(big5Pad(QString::fromUtf8("中"), 4), QString::fromUtf8("中  "));
  EXPECT_EQ(big5Pad(QString::fromUtf8("中文字"), 5), QString::fromUtf8("中文 "));
}

TEST(Big5, PositionsCountBytes) {
  const QString s = QString::fromUtf8("ab中文cd");  // bytes: a b 中中 文文 c d
  EXPECT_EQ(big5Mid(s, 3, 2), QString::fromUtf8("中"));
  EXPECT_EQ(big5Mid(s, 3, 4), QString::fromUtf8("中文"));
  EXPECT_EQ(big5Mid(s, 4, 2), "");  // would split both characters
  EXPECT_EQ(big5Mid(s, 7, 5), "cd");
  EXPECT_EQ(big5Stuff("0000000000", 3, 2, "XY"), "00XY000000");
  EXPECT_EQ(big5Stuff("00", 5, 1, "1"), "00  1");  // padded first
  EXPECT_EQ(big5Stuff(s, 3, 2, "ZZ"), QString::fromUtf8("abZZ文cd"));
  // A length to the end of any text: the end position must not pass the int range.
  EXPECT_EQ(big5Mid("abcdef", 2, 2147483647), "bcdef");
  EXPECT_EQ(big5Mid(s, 3, 2147483647), QString::fromUtf8("中文cd"));
  // The padding of a huge length stops at the longest text built.
  EXPECT_EQ(big5Stuff("abc", 2, 2147483647, "x").size(), sp::text::kMaxTextLength);
  EXPECT_EQ(big5Stuff("abc", 2147483647, 1, "x"), "abc");
}

TEST(Big5, OrderIsBig5BytesWithTrailingBlanksIgnored) {
  EXPECT_LT(big5Compare(QString::fromUtf8("人"), QString::fromUtf8("中")), 0);  // A448 before A4A4
  EXPECT_EQ(big5Compare("AB  ", "AB"), 0);
  EXPECT_LT(big5Compare("Z", QString::fromUtf8("一")), 0);  // ASCII first
  EXPECT_EQ(fromBig5(toBig5(QString::fromUtf8("門市點餐"))), QString::fromUtf8("門市點餐"));
}
