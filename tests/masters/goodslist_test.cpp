// The goods list print's selection over goods, on both backends.
#include "masters/goods/goodslist.h"

#include "masters_fixture.h"

using namespace sp;
using namespace sp::masters;
using namespace sp::masters::test;

namespace {

// Each test stores its own goods, starts from criteria that let them all through, and narrows one
// or two at a time.
class GoodsList : public MastersDb {
 protected:
  // The upper bounds must be set, because an empty end code selects nothing and an empty end date
  // keeps only undated goods. The codes used in these tests all sort below the row of Z.
  GoodsListCriteria all() {
    GoodsListCriteria c;
    c.fromCode = "";
    c.toCode = "ZZZZZZZZZZ";
    c.toDate = QDate(2099, 12, 31);
    return c;
  }
  // Returns the codes in the order selected. A selection without rows gives an empty list, and its
  // message goes to the caller who asks for it.
  QStringList codes(const GoodsListCriteria& c, QString* message = nullptr) {
    GoodsListSelection s = selectGoodsForList(*db_, c);
    EXPECT_TRUE(s.error.isEmpty()) << s.error.toStdString();
    if (message) *message = s.message;
    QStringList out;
    if (!s.rows) return out;
    for (bool more = s.rows->first(); more; more = s.rows->next()) out << s.rows->text("goodno");
    return out;
  }
};

TEST_P(GoodsList, PriceBoundsAreSwappedAndInclusive) {
  const std::pair<const char*, const char*> prices[] = {{"P0", "0"},    {"P1", "30"},  {"P2", "50"},
                                                        {"P3", "75.5"}, {"P4", "100"}, {"P5", "100.0001"}};
  for (const auto& [code, price] : prices) add("goods", {{"goodno", code}, {"listprice", dec(price)}});
  GoodsListCriteria c = all();
  // The bounds 100 and 50 are read as 50 to 100: both ends are kept and 100.0001 falls outside.
  c.priceFrom = dec("100");
  c.priceTo = dec("50");
  EXPECT_EQ(codes(c), (QStringList{"P2", "P3", "P4"}));
  // A single zero is still a bound, so this selects 0 to 100.
  c.priceTo = dec("0");
  EXPECT_EQ(codes(c), (QStringList{"P0", "P1", "P2", "P3", "P4"}));
  c.priceFrom = dec("0");
  EXPECT_EQ(codes(c).size(), 6);  // both 0: no price selection
}

TEST_P(GoodsList, CategoryComparesItsFirstTenPositions) {
  add("goods", {{"goodno", "K1"}, {"kindno", "飲料"}});
  add("goods", {{"goodno", "K2"}, {"kindno", "飲料類別甲乙"}});  // 12 Big5 bytes
  add("goods", {{"goodno", "K3"}, {"kindno", "飲料類別甲丙"}});  // same first 10
  add("goods", {{"goodno", "K4"}, {"kindno", "飲料類別乙"}});
  add("goods", {{"goodno", "K5"}, {"kindno", "ABCDEFGHIJK"}});
  add("goods", {{"goodno", "K6"}, {"kindno", "ABCDEFGHIJZ"}});
  add("goods", {{"goodno", "K7"}, {"kindno", "ABCDEFGHI"}});
  GoodsListCriteria c = all();
  c.kindno = "飲料";
  EXPECT_EQ(codes(c), QStringList{"K1"});
  // A Chinese character takes two Big5 bytes, so ten positions hold five of them. K2 and K3 agree
  // in those five, while K4 differs in the fifth. It is equality and not a prefix test, which is
  // why 飲料 alone found only K1.
  c.kindno = "飲料類別甲丙";
  EXPECT_EQ(codes(c), (QStringList{"K2", "K3"}));
  // Cut to ABCDEFGHIJ, this equals the first ten of K5 and K6; K7 has only nine.
  c.kindno = "ABCDEFGHIJQQQ";
  EXPECT_EQ(codes(c), (QStringList{"K5", "K6"}));
  // A blank category selects nothing out, so all seven goods remain.
  c.kindno = "          ";
  EXPECT_EQ(codes(c).size(), 7);
}

TEST_P(GoodsList, DatesCodesAndNothingFound) {
  add("goods", {{"goodno", "D1"}, {"datadate", QDate(2026, 1, 5)}});
  add("goods", {{"goodno", "D2"}});  // no creation date
  add("goods", {{"goodno", "D3"}, {"datadate", QDate(2026, 3, 1)}});
  GoodsListCriteria c = all();
  EXPECT_EQ(codes(c), (QStringList{"D1", "D2", "D3"}));
  c.toDate = QDate();  // an empty end date keeps only the goods without a date
  EXPECT_EQ(codes(c), QStringList{"D2"});
  c = all();
  // The first day is included. D2 has no date and drops out once a start date is given, though an
  // end date alone keeps it.
  c.fromDate = QDate(2026, 1, 5);
  c.toDate = QDate(2026, 2, 28);
  EXPECT_EQ(codes(c), QStringList{"D1"});
  c = all();
  c.fromCode = "D2";
  c.toCode = "D3";
  EXPECT_EQ(codes(c), (QStringList{"D2", "D3"}));
  c.toCode = "";  // an empty end code selects nothing
  QString message;
  EXPECT_TRUE(codes(c, &message).isEmpty());
  EXPECT_EQ(message, "W無此資料");
}

TEST_P(GoodsList, StorageEqualsTextsContainMarksFilter) {
  add("goods", {{"goodno", "S1"}, {"stocks", "A1"}, {"goodname", "Green Tea"}, {"supno", "SUP1"}, {"stopmark", 1}});
  add("goods",
      {{"goodno", "S2"}, {"stocks", "A12"}, {"goodname", "O'Tea 100%"}, {"cobmk", 1}, {"desc2", "長的描述文字"}});
  add("goods", {{"goodno", "S3"}, {"stocks", "B"}, {"goodname", "green tea"}, {"model", "XY"}, {"size1", "大杯"}});
  GoodsListCriteria c = all();
  // Blanks around the criterion are cut before comparing.
  c.stocks = " A1 ";
  EXPECT_EQ(codes(c), QStringList{"S1"});  // equality, not a prefix
  c.stocks = "A1234567890123456";          // wider than the field
  EXPECT_TRUE(codes(c).isEmpty());

  c = all();
  c.goodname = " Tea ";
  EXPECT_EQ(codes(c), (QStringList{"S1", "S2"}));  // case-sensitive
  c.goodname = "O'Tea 1";
  EXPECT_EQ(codes(c), QStringList{"S2"});
  c.goodname = "%";  // no wildcard: the character itself
  EXPECT_EQ(codes(c), QStringList{"S2"});
  c = all();
  c.desc2 = "描述";
  EXPECT_EQ(codes(c), QStringList{"S2"});
  c = all();
  c.model = "XY";
  c.size1 = "大";
  EXPECT_EQ(codes(c), QStringList{"S3"});
  c = all();
  c.supno = "SUP1";
  EXPECT_EQ(codes(c), QStringList{"S1"});

  c = all();
  // S2 and S3 were stored without a stop mark and count as not stopped; the combo mark works the
  // same way.
  c.stopped = MarkChoice::Exclude;
  EXPECT_EQ(codes(c), (QStringList{"S2", "S3"}));
  c.stopped = MarkChoice::Only;
  EXPECT_EQ(codes(c), QStringList{"S1"});
  c.stopped = MarkChoice::All;
  c.combo = MarkChoice::Only;
  EXPECT_EQ(codes(c), QStringList{"S2"});
  c.combo = MarkChoice::Exclude;
  EXPECT_EQ(codes(c), (QStringList{"S1", "S3"}));
}

// Needs no database. The positions are checked as well as the texts, so reordering the layouts
// fails here.
TEST(GoodsListLayouts, SevenWithTitles) {
  const auto& l = goodsListLayouts();
  ASSERT_EQ(l.size(), 7);
  EXPECT_EQ(l[0].title, "貨品基本資料表");
  EXPECT_EQ(l[0].layout, "rpgoods");
  EXPECT_EQ(l[6].option, "圖片(成本)");
  EXPECT_EQ(l[6].adjustOption, "圖片表(含成本)");
  EXPECT_EQ(l[6].layout, "rpgood6");
}

MASTERS_BACKENDS(GoodsList);

}  // namespace
