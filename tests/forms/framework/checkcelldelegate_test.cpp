// The check-box cell: what ticks it, and where a tick goes.
#include <QStandardItemModel>
#include <QTableView>

#include "forms/framework/controls/checkcelldelegate.h"
#include "formstest.h"

namespace sp::forms::test {
namespace {

// Drives one check-box column of a QTableView with mouse and key events and collects in ticks what
// the delegate hands over. The first functor reads a cell's state from its text, the second stores
// the new one, so each tick starts from the value the last one wrote. Row 0 can be edited, row 1
// cannot.
TEST(CheckCell, LeftClickOrSpaceOnAnEditableCellHandsOverTheNewState) {
  QStandardItemModel model(2, 1);
  model.setData(model.index(0, 0), QStringLiteral("Y"));
  model.setData(model.index(1, 0), QStringLiteral("N"));
  model.item(1, 0)->setEditable(false);
  QTableView view;
  view.setModel(&model);
  QList<QPair<int, bool>> ticks;
  view.setItemDelegateForColumn(
      0, new CheckCellDelegate(
             &view, [](const QModelIndex& i) { return i.data().toString() == QLatin1String("Y"); },
             [&](const QModelIndex& i, bool on) {
               ticks << qMakePair(i.row(), on);
               model.setData(i, on ? QStringLiteral("Y") : QStringLiteral("N"));
             }));
  view.resize(300, 200);
  view.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
  auto click = [&](int row, Qt::MouseButton button) {
    QTest::mouseClick(view.viewport(), button, {}, view.visualRect(model.index(row, 0)).center());
  };

  click(0, Qt::LeftButton);
  EXPECT_EQ(view.currentIndex(), model.index(0, 0));  // the press still makes the cell current
  click(0, Qt::RightButton);
  QTest::keyClick(&view, Qt::Key_Space);
  click(1, Qt::LeftButton);  // not editable
  view.setCurrentIndex(model.index(1, 0));
  QTest::keyClick(&view, Qt::Key_Space);

  // Row 0 starts at Y, so the left click hands over false and stores N, and Space then hands over
  // true. The right click and both tries on row 1 add no entry.
  EXPECT_EQ(ticks, (QList<QPair<int, bool>>{{0, false}, {0, true}}));
  EXPECT_EQ(model.data(model.index(1, 0)).toString(), QStringLiteral("N"));
  EXPECT_EQ(view.indexWidget(model.index(0, 0)), nullptr);
  EXPECT_FALSE(view.findChild<QLineEdit*>());  // no editor was opened
}

}  // namespace
}  // namespace sp::forms::test
