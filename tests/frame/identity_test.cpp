#include "frame/procedures/identity.h"

#include "frame/settings/settings.h"
#include "frametest.h"

namespace sp::frame::test {
namespace {

using IdentityTest = FrameTest;

TEST_F(IdentityTest, BusinessNumbers) {
  struct Case {
    QString number;
    bool valid;
  } cases[] = {
      {"22099131", true},      // weighted sum 30: valid by the old rule too
      {"04595257", true},      // 40
      {"10458570", true},      // 25: valid only since the sum need only divide by 5
      {"00000079", true},      // seventh digit 7, sum 19: 19 + 1 divides by 10
      {"00000074", true},      // seventh digit 7, sum 14: 14 + 1 divides by 5
      {"12345675", true},      // seventh digit 7, sum 39
      {"22099132", false},     // 31
      {"12345678", false},     // 42, seventh digit 7: 43 does not help either
      {"00000078", false},     // seventh digit 7, sum 18
      {"  22099131  ", true},  // trimmed
      {"2209913", false},     {"220991310", false}, {"ABCDEFGH", false},  // letters are no digits
      {"2209913a", false},    {"2209 131", false},  {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(chkid("C", c.number), c.valid) << c.number.toStdString();
  EXPECT_FALSE(chkid("c", "22099131"));
  EXPECT_FALSE(chkid("X", "22099131"));
}

TEST_F(IdentityTest, PersonalNumbers) {
  struct Case {
    QString number;
    bool valid;
  } cases[] = {
      {"A123456789", true},  {"a123456789", true},  {" A123456789 ", true},
      {"F131104093", true},  {"A123456788", false}, {"B123456789", false},
      {"1123456789", false}, {"A12345678", false},  {"A1234567890", false},
      {"A12345678X", false}, {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(chkid("P", c.number), c.valid) << c.number.toStdString();
  EXPECT_FALSE(chkid("C", "A123456789"));
}

TEST_F(IdentityTest, CostCodes) {
  const QString code = QStringLiteral("ABCDEFGHIJ.+-");  // 0..9, point, plus, minus
  struct Case {
    const char* value;
    QString code, decimals, want;
  } cases[] = {
      {"12.5", code, "2", "BC.FA"},    {"12.555", code, "2", "BC.FG"},  // rounded half away from zero
      {"-3", code, "0", "-D"},         {"-3", "甲乙丙丁戊己庚辛壬癸點加負", "1", "負丁點甲"},
      {"12.5", code, "x", "BD"},        // a non-digit counts as no decimals
      {"45", "ABC", "0", "  "},         // no code character: blank
      {"10", "1234567890", "0", "21"},  // each character replaced once, not again by a later symbol
      {"0", code, "3", "A.AAA"},
  };
  for (const Case& c : cases) EXPECT_EQ(ntop(db::Decimal::fromString(c.value), c.code, c.decimals), c.want) << c.value;
}

TEST_F(IdentityTest, SettingsComparison) {
  init(LoadType::Startup);
  shown.clear();
  // Without a snapshot every position of every string is new.
  const QString all = chksysMark("COMP");
  EXPECT_TRUE(all.startsWith(QStringLiteral("<參 >原長:0新長:500,   1:^/ ,   2:^/ ,")));
  EXPECT_TRUE(all.contains(QStringLiteral("<參2>原長:0新長:500,   1:^/0,")));
  EXPECT_TRUE(all.endsWith(QStringLiteral(" 500:^/ ,")));
  EXPECT_EQ(all.count(QStringLiteral(":^/")), 5000);

  EXPECT_EQ(chksysMark("INIT"), QStringLiteral("INIT"));
  EXPECT_EQ(chksysMark("COMP"), QString());
  set2mark(31, 1, "1");
  EXPECT_EQ(chksysMark("COMP"), QStringLiteral("<參2>  31:0/1,"));
  setmark(10, 2, QStringLiteral("中"));
  setnmark("0", 500, 1, "!");
  EXPECT_EQ(chksysMark("COMP"), QStringLiteral("<參 >  10: /中,  11: /中,<參2>  31:0/1,<參0> 500: /!,"));
  EXPECT_TRUE(shown.isEmpty());
  EXPECT_EQ(chksysMark("OTHER"), QStringLiteral("INIT"));

  // With markdiffshow "!" the result is shown, "參數無異動" when nothing changed.
  setmark(107, 1, "!");
  chksysMark("INIT");
  EXPECT_EQ(chksysMark("COMP"), QStringLiteral("參數無異動"));
  globals().xsysmark3 = globals().xsysmark3.left(498);
  EXPECT_EQ(chksysMark("COMP"), QStringLiteral("<參3>原長:500新長:498, 499: /^, 500: /^,"));
  EXPECT_EQ(shown, (QStringList{QStringLiteral("訊息視窗|參數無異動"),
                                QStringLiteral("訊息視窗|<參3>原長:500新長:498, 499: /^, 500: /^,")}));
}

}  // namespace
}  // namespace sp::frame::test
