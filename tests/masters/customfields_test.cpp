// Custom goods fields: shown flags and captions at their places, and the pick columns they add.
#include "masters/goods/customfields.h"

#include "masters_fixture.h"
#include "support/programstate.h"

using namespace sp;
using namespace sp::masters;

namespace {

class CustomFields : public ::testing::Test {
 protected:
  sp::test::ProgramState state_;  // fresh globals with the flag strings of a new install
  // Shows Ck with a caption, at the positions the goods custom-field window also reads.
  static void show(int k, const QString& caption) {
    if (k <= 5) {
      frame::set2mark(219 + k, 1, "1");
      frame::set2mark(180 + 8 * (k - 1), 8, caption);
    } else if (k <= 15) {
      frame::setnmark("3", 75 + k, 1, "1");
      frame::setnmark("3", 1 + 8 * (k - 6), 8, caption);
    } else if (k == 16) {
      frame::setnmark("3", 263, 1, "1");
      frame::setnmark("3", 343, 8, caption);
    } else {
      frame::setnmark("3", 247 + k, 1, "1");
      frame::setnmark("3", 151 + 8 * (k - 17), 8, caption);
    }
  }
  static QStringList describe(const QList<PickColumn>& cols) {
    QStringList out;
    for (const PickColumn& c : cols) out << QStringLiteral("%1:%2:%3").arg(c.column).arg(c.name, c.caption);
    return out;
  }
};

TEST_F(CustomFields, ShownFieldsTakeConsecutiveColumns) {
  EXPECT_TRUE(getcolumn(7).isEmpty());
  show(2, "顏色");
  show(5, " 尺寸 ");
  show(9, "產地");
  EXPECT_EQ(describe(getcolumn(7)), (QStringList{"8:udcname2:顏色", "9:udcname5:尺寸", "10:udcname9:產地"}));
  show(8, "材質");
  EXPECT_EQ(customFieldCaption(8), "材質");  // third string, position 17
  EXPECT_EQ(describe(getcolumn(7)).at(2), "10:udcname8:材質");
}

TEST_F(CustomFields, BlankCaptionAndFieldsPastFifteen) {
  show(1, "        ");  // C1 shown, caption blank
  EXPECT_EQ(describe(getcolumn(4)), QStringList{"5:udcname1:"});
  EXPECT_TRUE(seekgoodCustomColumns().isEmpty());  // the picker wants a caption
  EXPECT_EQ(customFieldLabel(1), "自定(C1)");
  show(2, "品牌");
  EXPECT_EQ(describe(seekgoodCustomColumns()), QStringList{"5:udcname2:品牌"});  // C2 takes the fifth column

  show(16, "十六");
  show(30, "三十");
  EXPECT_TRUE(customFieldShown(16));
  EXPECT_EQ(customFieldLabel(16), "十六");
  EXPECT_EQ(customFieldCaption(30), "三十");
  EXPECT_EQ(getcolumn(7).size(), 2);  // C16 .. C30 never get a pick column

  for (int k = 1; k <= 15; ++k) show(k, QStringLiteral("F%1").arg(k));
  const QList<PickColumn> all = getcolumn(7);
  ASSERT_EQ(all.size(), 15);
  EXPECT_EQ(all.last().column, 22);
  EXPECT_EQ(all.last().caption, "F15");
  EXPECT_FALSE(customFieldShown(0));
  EXPECT_FALSE(customFieldShown(31));
}

}  // namespace
