// The ordering screen as a cashier finds it: opened from its menu entry, a new bill on it.
#include "pos_fixture.h"

#include <QTableView>

#include "pos/orderlinesmodel.h"

namespace sp::pos::test {

using OrderingScreenTest = PosFixture;

TEST_P(OrderingScreenTest, OpensOnANewBill) {
  frame::setting::put(frame::setting::tillno, QStringLiteral("T01"));
  OrderingScreen* s = openScreen();
  ASSERT_TRUE(s);
  EXPECT_EQ(s->windowTitle(), QStringLiteral("前台收銀管理系統"));
  EXPECT_EQ(s->entryMode(), QStringLiteral("新增項目"));
  EXPECT_EQ(s->boxText(QStringLiteral("Getkey8")), QStringLiteral("T01"));
  EXPECT_EQ(s->bill().lineCount(), 0);
  EXPECT_EQ(s->grid()->model()->rowCount(), 0);
  EXPECT_TRUE(named<QAbstractButton>(s, QStringLiteral("離開")));
  EXPECT_TRUE(named<QAbstractButton>(s, QStringLiteral("確認")));
}

INSTANTIATE_TEST_SUITE_P(Backends, OrderingScreenTest, ::testing::ValuesIn(sp::test::backends()), backendParamName);

}  // namespace sp::pos::test
