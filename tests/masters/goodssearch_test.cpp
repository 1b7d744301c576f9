// The goods search dialog: enabling of its boxes, what OK does, the terms, and the hits.
#include "masters/goods/goodssearch.h"

#include "masters_fixture.h"
#include "support/programstate.h"

using namespace sp;
using namespace sp::masters;

namespace {

using Op = GoodsCondition::Op;

class GoodsSearch : public ::testing::Test {
 protected:
  sp::test::ProgramState state_;  // fresh globals with the flag strings of a new install
  // Writes the flags as a string of 1 and 0 in box order, so a failed comparison shows which box
  // differs.
  static QString enabled(const BoxEnabling& e) {
    QString s;
    for (bool b : e) s += b ? '1' : '0';
    return s;
  }
};

// The function gets one box number and that box's new text, so the outcome can rest only on that
// pair. The code box and the criteria exclude each other: text in one side disables the other.
TEST_F(GoodsSearch, EnablingFollowsTheChangedBoxOnly) {
  const QString all(kGoodsSearchBoxes, '1');
  // The code box is the first flag, so a filled code gives "100..." and a filled criterion gives
  // "011...".
  const QString codeOnly = "1" + QString(kGoodsSearchBoxes - 1, '0');
  const QString allButCode = "0" + QString(kGoodsSearchBoxes - 1, '1');
  EXPECT_EQ(enabled(goodsSearchEnabling(kBoxCode, "A001")), codeOnly);
  EXPECT_EQ(enabled(goodsSearchEnabling(kBoxCode, "")), all);
  EXPECT_EQ(enabled(goodsSearchEnabling(kBoxCode, "   ")), all);  // only blanks is blank
  // The casts give the braced list a single element type, int. kBoxCustom1 + 14 is the box of the
  // fifteenth custom field.
  for (int box : {int(kBoxName), int(kBoxSpec), int(kBoxSupplier), int(kBoxItemNo), int(kBoxBarcode), int(kBoxCategory),
                  int(kBoxCustom1), kBoxCustom1 + 14}) {
    EXPECT_EQ(enabled(goodsSearchEnabling(box, "x")), allButCode) << box;
    // Emptying a criterion enables everything, whatever the other criteria still hold.
    EXPECT_EQ(enabled(goodsSearchEnabling(box, "")), all) << box;
  }
}

// The width follows the highest custom field shown, not how many are shown: C8 alone gives 2, C9
// gives 3, and C15 alone gives 3 as well.
TEST_F(GoodsSearch, WidthByTheShownCustomFields) {
  EXPECT_EQ(goodsSearchColumns(), 1);
  frame::setnmark("3", 83, 1, "1");  // C8
  EXPECT_EQ(goodsSearchColumns(), 2);
  frame::setnmark("3", 84, 1, "1");  // C9
  EXPECT_EQ(goodsSearchColumns(), 3);
  // The two-character text clears positions 83 and 84 together, hiding C8 and C9. Without this
  // step C9 would still account for the 3 expected below, and C15 would prove nothing.
  frame::setnmark("3", 83, 2, "00");
  frame::setnmark("3", 90, 1, "1");  // C15 alone
  EXPECT_EQ(goodsSearchColumns(), 3);
}

TEST_F(GoodsSearch, CodeWinsOverCriteria) {
  GoodsSearchCriteria c;
  c.goodno = "A001";
  c.name = "茶";
  const GoodsSearchOk ok = goodsSearchOk(c);
  EXPECT_EQ(ok.step, GoodsSearchOk::Step::Code);
  // The code comes back padded to 20 characters: 4 for "A001" plus 16 blanks. The name typed
  // beside it adds no condition.
  EXPECT_EQ(ok.goodno, "A001" + QString(16, ' '));
  EXPECT_TRUE(ok.conditions.isEmpty());

  GoodsSearchCriteria none;
  // A criterion holding only blanks counts as not filled in.
  none.name = "  ";
  none.custom[0] = "ab";  // C1 is hidden: no term
  const GoodsSearchOk refused = goodsSearchOk(none);
  EXPECT_EQ(refused.step, GoodsSearchOk::Step::NoCriteria);
  EXPECT_EQ(refused.message, "S 未輸入任何條件");
}

TEST_F(GoodsSearch, TermsInDialogOrderWithTypedTextsAsValues) {
  // custom[i] belongs to field C(i+1), so showing C2 and C15 lets custom[1] and custom[14]
  // through, while custom[3] is dropped.
  frame::set2mark(221, 1, "1");      // C2 shown
  frame::setnmark("3", 90, 1, "1");  // C15 shown
  GoodsSearchCriteria c;
  // The outer blanks are trimmed before the % signs are put around the text; quotes inside it are
  // kept as typed.
  c.name = "  O'Brien' OR '1'='1  ";
  c.spec = "10%_x";
  c.supno = "S1";
  // 28 + 3 = 31 characters, one more than is taken, so the final Z is lost and the term ends in
  // "XY".
  c.sgoodno = QString(28, 'M') + "XYZ";  // taken as 30
  c.gbarcode = "471; DROP TABLE goods--";
  c.kindno = "飲料";
  c.custom[1] = "Ab";
  c.custom[14] = "\"q\"";
  c.custom[3] = "hidden";  // C4 not shown
  const GoodsSearchOk ok = goodsSearchOk(c);
  ASSERT_EQ(ok.step, GoodsSearchOk::Step::Search);
  const QList<GoodsCondition> expected = {
      {"goodname", Op::Like, "%O'Brien' OR '1'='1%"},
      {"spec", Op::Like, "%10%_x%"},  // % and _ stay wildcards
      {"supno", Op::Equals, "S1"},
      {"sgoodno", Op::Equals, QString(28, 'M') + "XY"},
      {"gbarcode", Op::Equals, "471; DROP TABLE goods--"},
      {"kindno", Op::Equals, "飲料"},
      {"udcname2", Op::StartsWith, "Ab"},
      {"udcname15", Op::StartsWith, "\"q\""},
  };
  // Comparing whole lists checks the order of the terms as well as their contents.
  EXPECT_EQ(ok.conditions, expected);
}

// The hit count decides: 0 gives a blank code and a message, 1 gives the code found, and 2 asks
// for the list to be opened.
TEST_F(GoodsSearch, HitsDecideTheResult) {
  const GoodsSearchHits none = goodsSearchHits(0, {});
  EXPECT_EQ(none.goodno, QString(20, ' '));
  EXPECT_EQ(none.message, "W查無此資料");
  EXPECT_FALSE(none.openList);
  const GoodsSearchHits one = goodsSearchHits(1, "B7");
  EXPECT_EQ(one.goodno.trimmed(), "B7");
  EXPECT_TRUE(one.message.isEmpty());
  EXPECT_TRUE(goodsSearchHits(2, {}).openList);
  // The refused answer is 10 blanks, not the 20 characters of a code that was chosen.
  EXPECT_EQ(lookgoodAnswer(false), QString(10, ' '));
  EXPECT_EQ(lookgoodAnswer(true, "C3").size(), 20);
  EXPECT_EQ(goodsSearchQuit(), QString(20, ' '));
}

}  // namespace
