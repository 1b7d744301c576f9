// Widths, cuts and positions count Big5 bytes; a Chinese character is never split.
#include <gtest/gtest.h>

#include <tuple>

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

// The user-defined areas (造字) as private-use characters, both ways.
TEST(Big5, UserDefinedCharactersKeepTheirBytes) {
  const struct {
    const char* bytes;
    char16_t code;
  } bounds[] = {{"\xFA\x40", 0xE000}, {"\xFA\x41", 0xE001}, {"\xFA\xA1", 0xE03F}, {"\xFE\xFE", 0xE310},
                {"\x8E\x40", 0xE311}, {"\xA0\xFE", 0xEEB7}, {"\x81\x40", 0xEEB8}, {"\x8D\xFE", 0xF6B0},
                {"\xC6\xA1", 0xF6B1}, {"\xC8\x7E", 0xF7EA}, {"\xC8\xFE", 0xF848}};
  for (const auto& b : bounds) {
    SCOPED_TRACE(QByteArray(b.bytes).toHex().toStdString());
    EXPECT_EQ(fromBig5(QByteArray(b.bytes)), QString(QChar(b.code)));
    EXPECT_EQ(toBig5(QString(QChar(b.code))), QByteArray(b.bytes));
    EXPECT_EQ(big5Width(QString(QChar(b.code))), 2);
  }
  // Among other text, and a lead byte before its area's bounds still a character of its own.
  EXPECT_EQ(fromBig5(QByteArray("A\xFA\x40\xFA\x41\xA4\xA4")), QString::fromUtf16(u"A\uE000\uE001中"));
  EXPECT_EQ(toBig5(QString::fromUtf16(u"王\uE000\uE001")), QByteArray("\xA4\xFD\xFA\x40\xFA\x41"));
  EXPECT_EQ(fromBig5(QByteArray("\xC6\x40")), fromCodePage("CP950", QByteArray("\xC6\x40")));
  EXPECT_EQ(toBig5(QString(QChar(0xF849))), QByteArray("\xA1\xBC"));  // past the last area

  // Every cell of every area reads as one character and writes back as its two bytes, the
  // characters one after another from U+E000; where glibc's CP950 has the area, it agrees.
  char16_t next = 0xE000;
  for (const auto& [first, last, firstTrail] : {std::tuple{0xFA, 0xFE, 0x40}, std::tuple{0x8E, 0xA0, 0x40},
                                                std::tuple{0x81, 0x8D, 0x40}, std::tuple{0xC6, 0xC8, 0xA1}}) {
    for (int lead = first; lead <= last; ++lead)
      for (int trail = lead == first ? firstTrail : 0x40; trail <= 0xFE; ++trail) {
        if (trail > 0x7E && trail < 0xA1) continue;
        const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
        const QByteArray bytes(pair, 2);
        const QString s = fromBig5(bytes);
        ASSERT_EQ(s, QString(QChar(next))) << bytes.toHex().toStdString();
        ASSERT_EQ(toBig5(s), bytes) << bytes.toHex().toStdString();
        if (lead >= 0xC6 && lead <= 0xC8) {
          ASSERT_EQ(fromCodePage("CP950", bytes), s) << bytes.toHex().toStdString();
        }
        ++next;
      }
  }
  EXPECT_EQ(next, 0xF849);
}
