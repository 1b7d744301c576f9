// Catalogue pages: the slot of a row and column, and the order of the pages.
#include "masters/catalogue/catalogue.h"

#include "masters_fixture.h"

using namespace sp;
using namespace sp::masters;
using namespace sp::masters::test;

namespace {

// A page has six rows of five, so the slot is (row - 1) * 5 + column: row 3, column 3 gives 2 * 5
// + 3 = 13. A row or column outside the page gives 0.
TEST(CatalogSlots, RowsOfFive) {
  EXPECT_EQ(catalogSlot(1, 1), 1);
  EXPECT_EQ(catalogSlot(1, 5), 5);
  EXPECT_EQ(catalogSlot(2, 1), 6);
  EXPECT_EQ(catalogSlot(3, 3), 13);
  EXPECT_EQ(catalogSlot(6, 5), 30);
  for (auto [r, c] : {std::pair{0, 1}, {7, 1}, {1, 0}, {1, 6}}) EXPECT_EQ(catalogSlot(r, c), 0) << r << "-" << c;
  EXPECT_EQ(catalogSlotField(catalogSlot(2, 1)), "goodno6");
  EXPECT_EQ(catalogSlotField(catalogSlot(6, 5)), "goodno30");
  EXPECT_EQ(catalogSlotField(31), "");
  EXPECT_EQ(catalogSlotCaption(2, 1), "[2-1]商品");
  EXPECT_EQ(catalogSlotCaption(6, 5), "[6-5]商品");
}

class CatalogPages : public MastersDb {};

// The index is compared as text, so "10" comes before "2" and a blank one comes first. Equal
// indexes go by code, A0 before P1, and the two P1 pages keep their stored order.
TEST_P(CatalogPages, OrderedByIndexTextThenCode) {
  add("posgset", {{"thno", "P1"}, {"thname", "飲料"}, {"tindex", "2"}});
  add("posgset", {{"thno", "P2"}, {"thname", "主餐"}, {"tindex", "10"}, {"goodno13", "G13"}});
  add("posgset", {{"thno", "P3"}, {"thname", "未排"}});
  add("posgset", {{"thno", "A0"}, {"thname", "甜點"}, {"tindex", "2"}});
  add("posgset", {{"thno", "P1"}, {"thname", "同號"}, {"tindex", "2"}});
  add("posgset", {{"thno", "B"}, {"thname", "一"}, {"tindex", "1"}});
  QString err;
  const QList<CatalogPage> pages = catalogPages(*db_, &err);
  ASSERT_TRUE(err.isEmpty()) << err.toStdString();
  QStringList names;
  for (const CatalogPage& p : pages) names << p.thname;
  EXPECT_EQ(names, (QStringList{"未排", "一", "主餐", "甜點", "飲料", "同號"}));
  // Page 2 is P2. Slots count from 1 but the list from 0, so goodno13 is found at goods[12];
  // unused slots are empty strings.
  const CatalogPage& p2 = pages[2];
  ASSERT_EQ(p2.goods.size(), kCatalogSlots);
  for (int n = 1; n <= kCatalogSlots; ++n) EXPECT_EQ(p2.goods[n - 1], n == 13 ? "G13" : "") << n;
  // The index decides before the code: P9 precedes P1 because "10" sorts before "2".
  EXPECT_TRUE(catalogPageBefore({"P9", "", "10", {}}, {"P1", "", "2", {}}));
  EXPECT_FALSE(catalogPageBefore({"P1", "", "2", {}}, {"P1", "", "2 ", {}}));  // trailing blanks do not count
}

MASTERS_BACKENDS(CatalogPages);

}  // namespace
