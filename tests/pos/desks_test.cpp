// Desks of the ordering screen: hold, desk board and recall from two workstations, the board
// windows and the desk board settings.
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>

#include "forms/framework/search/seekwindow.h"
#include "platform/db/values.h"
#include "pos/rules/deskorders.h"
#include "pos/widgets/deskitemwindow.h"
#include "pos/widgets/deskstatuswindow.h"
#include "pos_fixture.h"
#include "schema/held_orders.h"
#include "support/fitcheck.h"

namespace sp::pos::test {
namespace {

namespace st = frame::setting;
using db::Decimal;

// Fixture for two workstations on one database: the screen from openScreen() is this one, and
// schema calls through other() act as the second. takeBack() builds a step for onModals(), which
// has to be registered before the press that opens the board.
class Desks : public PosFixture {
 protected:
  void SetUp() override {
    PosFixture::SetUp();
    // A fatal assertion inside the base SetUp only leaves that function, so without this check the
    // seeding would go on with a half-built fixture.
    if (HasFatalFailure()) return;
    // Stored out of code order: the board lists them by code.
    add("desk", {{"deskno", "D3"}, {"deskname", "包廂"}});
    add("desk", {{"deskno", "D1"}, {"deskname", "窗邊"}, {"desknote1", "一樓"}});
    // D2 carries clsmark 1, which keeps it off the board until the showclsdesk setting is '1'. The
    // board test relies on both states.
    add("desk", {{"deskno", "D2"}, {"clsmark", 1}});
    add("goods", {{"goodno", "G1"}, {"goodname", "紅茶"}});
  }

  // A line as the adding rules put it on the bill.
  static void addLine(OrderingScreen* s, const char* goodno, const char* qty, const char* price) {
    OrderBill& b = s->bill();
    const int row = b.appendLine();
    db::Cursor& l = b.lines();
    // Counted after appendLine(), so the first line gets number 1. The same number goes into
    // line_no and pkno.
    const int n = b.lineCount();
    l.setValue("goodno", goodno);
    l.setValue("tradeqty", Decimal::fromString(qty));
    l.setValue("saleprice", Decimal::fromString(price));
    l.setValue("line_no", n);
    l.setValue("pkno", n);
    l.setValue("rem", "少冰/");
    // The values went straight into the line cursor, so the bill is told which row changed before
    // its totals are worked out.
    b.lineEdited(row);
    b.billtotals();
  }

  // Another workstation parks an order on the desk.
  QString heldElsewhere(const char* desk, const char* time = "12:00") {
    // Writes through schema::holdOrder with no screen involved. The order has one line, 2 x 50,
    // and taxmark 2. The returned key is the tradeno that a recall later puts in pttemp.
    const schema::HoldResult r = schema::holdOrder(
        other(), QVariantMap{{"deskno", desk}, {"tradedate", QDate(2024, 5, 20)}, {"tradetime", time}, {"taxmark", 2}},
        {QVariantMap{{"goodno", "G1"},
                     {"line_no", 1},
                     {"pkno", 1},
                     {"tradeqty", QVariant::fromValue(Decimal(2))},
                     {"saleprice", QVariant::fromValue(Decimal(50))}}});
    // An ASSERT cannot be used in a function that returns a value, so a failed hold is recorded
    // here and the test carries on with whatever key came back.
    EXPECT_TRUE(r.ok) << r.error.toStdString();
    return r.key;
  }

  // Presses 取回 on the board row of the desk.
  Step takeBack(const QString& desk, std::function<void()> before = {}) {
    // Both arguments are captured by value because the step runs later, when the board opens, long
    // after this call has returned.
    return [desk, before](QWidget* m) {
      auto* w = qobject_cast<DeskStatusWindow*>(m);
      ASSERT_TRUE(w);
      db::Cursor* b = w->board();
      for (int r = 0; r < b->count(); ++r) {
        b->go(r);
        if (b->text("deskno").trimmed() != desk) continue;
        // Runs once the row has been found and before its button is pressed, so the database can
        // change behind a board that already lists the order.
        if (before) before();
        // Rows count from 0 but the button names from 1: the order on row 0 is taken back with
        // "takeback1".
        later(w->findChild<QAbstractButton*>(QStringLiteral("takeback%1").arg(r + 1)));
        return;
      }
      ADD_FAILURE() << "no board row " << desk.toStdString();
      // Quits the board even though the step has failed, so the press that opened it is not left
      // with an open window.
      later(w->pickGrid()->quitButton());
    };
  }
};

TEST_P(Desks, ADeskTakenOnAnotherWorkstationKeepsTheBill) {
  OrderingScreen* s = openScreen();
  ASSERT_TRUE(s);
  addLine(s, "G1", "2", "50");
  // The desk is put on the bill while it is still free, so the clash can only come up when the
  // order is held.
  s->bill().setField("deskno", QString("D1"));
  heldElsewhere("D1");  // the other workstation held onto D1 first

  press(s, "點餐完畢");
  // value() yields an empty string for an index out of range, so a missing message fails the
  // comparison instead of stopping the run.
  EXPECT_EQ(shown.value(shown.size() - 1), "此桌號使用中,請選擇其它桌號");
  EXPECT_EQ(s->bill().lineCount(), 1);  // the bill is still on the screen
  EXPECT_EQ(s->bill().text("deskno"), "D1");
  EXPECT_EQ(rows("toutp")->count(), 1);

  s->bill().setField("deskno", QString("D3"));
  press(s, "點餐完畢");
  EXPECT_EQ(shown.value(shown.size() - 1), "點餐完畢!");
  EXPECT_EQ(s->bill().lineCount(), 0);  // New
  EXPECT_EQ(rows("toutp", "\"deskno\" = 'D3'")->count(), 1);
  // One line from the other workstation's order on D1 and one from this bill on D3. The refused
  // attempt left none behind.
  EXPECT_EQ(rows("topitem")->count(), 2);

  // A write that fails keeps the bill and says so.
  s->bill().setField("deskno", QString("D9"));
  addLine(s, "G1", "1", "50");
  // Without the line table the order cannot be stored in full, which forces the failure path.
  ASSERT_TRUE(db().exec(QString("DROP TABLE %1").arg(db().qualified("ST", "topitem"))));
  press(s, "點餐完畢");
  EXPECT_EQ(shown.value(shown.size() - 1), "存檔不成功!請重存!");
  EXPECT_EQ(s->bill().lineCount(), 1);
  // The header must not survive without its lines, or D9 would look occupied by an order nobody
  // can recall.
  EXPECT_EQ(rows("toutp", "\"deskno\" = 'D9'")->count(), 0);
}

TEST_P(Desks, ATriplicateBillHeldAndRecalledKeepsItsKindAndTotal) {
  // Set before the screen opens so that new bills start as 二聯. The bill is then switched to 三聯, so
  // a recall that fell back to the default would be noticed.
  st::putStored(st::taxdefault.id, "1");  // 二聯
  OrderingScreen* s = openScreen();
  ASSERT_TRUE(s);
  EXPECT_EQ(s->bill().taxKind(), "二聯");
  s->setBoxText("Getkey11", "三聯");
  addLine(s, "G1", "2", "50");
  // 2 x 50 = 100, and this kind adds 5 of tax on top, which gives 105. After the recall the 5 is
  // expected in Getkey7.
  EXPECT_EQ(s->boxText("Stextbox3"), "105");
  s->bill().setField("deskno", QString("D1"));
  press(s, "點餐完畢");
  auto held = rows("toutp");
  ASSERT_TRUE(held->first());
  const QString key = held->text("tradeno");
  EXPECT_EQ(held->num("taxmark"), Decimal(1));
  EXPECT_EQ(held->num("tamount"), Decimal(105));
  EXPECT_EQ(s->bill().taxKind(), "二聯");  // New

  onModals({{"lookdeskstatus", takeBack("D1")}});
  press(s, "桌況");
  // Zero steps left proves that the board opened and its step ran. Otherwise the checks below
  // could be looking at a screen where nothing was recalled.
  EXPECT_EQ(stepsLeft(), 0u);
  EXPECT_EQ(s->bill().taxKind(), "三聯");
  EXPECT_EQ(s->boxText("Getkey11"), "三聯");
  EXPECT_EQ(s->boxText("Stextbox3"), "105");
  EXPECT_EQ(s->boxText("Getkey7"), "5");
  EXPECT_EQ(s->boxText("Stextbox8"), "1");
  EXPECT_EQ(s->boxText("Getkey3"), "D1");
  EXPECT_EQ(s->bill().lineCount(), 1);
  EXPECT_EQ(s->bill().num("imaxno"), Decimal(1));
  // pttemp remembers which held order the bill came from. The next hold depends on it to tell a
  // moved order from a new one.
  EXPECT_EQ(s->prop("pttemp").toString(), key);
  EXPECT_EQ(rows("toutp")->count(), 1);  // recalling leaves it on its desk
}

TEST_P(Desks, AnOrderSettledElsewhereRecallsNothing) {
  OrderingScreen* s = openScreen();
  ASSERT_TRUE(s);
  const QString key = heldElsewhere("D1");
  addLine(s, "G1", "1", "50");
  onModals({{"lookdeskstatus", takeBack("D1", [&] {
               // Settled on the other workstation while the board is open.
               ASSERT_TRUE(other().begin());
               // Committed on the other connection before the button is pressed, so the recall
               // looks for a key that no longer exists.
               ASSERT_TRUE(schema::deleteHeldOrder(other(), key));
               ASSERT_TRUE(other().commit());
             })}});
  press(s, "桌況");
  EXPECT_EQ(stepsLeft(), 0u);
  EXPECT_EQ(s->bill().lineCount(), 1);  // untouched
  // The held order and the typed bill have one line each, so the line count alone could not tell
  // them apart. The empty pttemp shows that nothing was recalled.
  EXPECT_EQ(s->prop("pttemp").toString(), "");

  // Recalled, then settled elsewhere: holding it again would park a paid bill.
  const QString again = heldElsewhere("D1");
  onModals({{"lookdeskstatus", takeBack("D1")}});
  press(s, "桌況");
  ASSERT_EQ(s->prop("pttemp").toString(), again);
  ASSERT_TRUE(other().begin());
  ASSERT_TRUE(schema::deleteHeldOrder(other(), again));
  ASSERT_TRUE(other().commit());
  // D3 is free, so the refusal below cannot be about an occupied desk. It comes from the recalled
  // order having disappeared.
  s->bill().setField("deskno", QString("D3"));
  press(s, "點餐完畢");
  EXPECT_EQ(shown.value(shown.size() - 1), "此桌單已由其他櫃台結帳,請重新取回桌況");
  EXPECT_EQ(s->bill().lineCount(), 1);
  // Neither the settled order nor a new copy on D3 may exist after the refusal.
  EXPECT_EQ(rows("toutp")->count(), 0);
}

TEST_P(Desks, AMovedBillLeavesOneHeldOrder) {
  OrderingScreen* s = openScreen();
  ASSERT_TRUE(s);
  const QString key = heldElsewhere("D1");
  addLine(s, "G1", "1", "50");
  s->setCondFlag(forms::EditState::Browse);  // a stored bill on the screen is not overwritten
  onModals({{"lookdeskstatus", takeBack("D1")}});
  press(s, "桌況");
  ASSERT_EQ(s->prop("pttemp").toString(), key);
  EXPECT_EQ(s->condFlag(), forms::EditState::Add);
  EXPECT_EQ(s->bill().lineCount(), 1);
  EXPECT_EQ(s->bill().lines().text("goodno"), "G1");
  // The typed line had quantity 1 and the held one has 2. With a line count of 1, this shows that
  // the recall replaced the lines and did not append to them.
  EXPECT_EQ(s->bill().lines().num("tradeqty"), Decimal(2));

  // The recalled order still sits on D1, so it blocks its own bill too. The refusal has to keep
  // pttemp, or the move that follows would leave the old order behind.
  press(s, "點餐完畢");  // on its own desk: refused
  EXPECT_EQ(shown.value(shown.size() - 1), "此桌號使用中,請選擇其它桌號");
  EXPECT_EQ(s->prop("pttemp").toString(), key);

  s->bill().setField("deskno", QString("D3"));
  press(s, "點餐完畢");
  EXPECT_EQ(shown.value(shown.size() - 1), "點餐完畢!");
  auto held = rows("toutp");
  ASSERT_EQ(held->count(), 1);
  held->first();
  EXPECT_EQ(held->text("deskno"), "D3");
  // A move stores the order under a new key and removes the old one, so the old key must not be
  // expected to stay valid.
  EXPECT_NE(held->text("tradeno"), key);
  EXPECT_EQ(held->num("taxmark"), Decimal(2));
  EXPECT_EQ(rows("topitem", QString("\"tradeno\" = '%1'").arg(held->text("tradeno")))->count(), 1);
  // The count above ties one line to the new key. This one, over the whole table, shows that the
  // old order's line went with it.
  EXPECT_EQ(rows("topitem")->count(), 1);
  // Cleared after the hold, so the next bill is not taken for a move of this order.
  EXPECT_EQ(s->prop("pttemp").toString(), "");
}

// Elapsed time in hours, to four decimals: 12:00 to 13:30 is 90 minutes, so 1.5, and 20 seconds is
// 20 / 3600 = 0.00556, so 0.0056. A missing date, a blank time or an impossible one such as 25:00
// gives 0.
TEST(DeskTime, HoursSinceTheOrder) {
  const QDate d(2024, 5, 20);
  struct {
    const char* time;
    QDate date;
    QDateTime now;
    const char* hours;
  } cases[] = {
      {"12:00", d, QDateTime(d, QTime(13, 30, 0)), "1.5"},
      {"23:30", d, QDateTime(d.addDays(1), QTime(0, 15, 0)), "0.75"},  // past midnight
      {"12:00", d, QDateTime(d, QTime(12, 0, 20)), "0.0056"},
      {"12:00", QDate(), QDateTime(d, QTime(13, 0)), "0"},
      {"     ", d, QDateTime(d, QTime(13, 0)), "0"},
      {"25:00", d, QDateTime(d, QTime(13, 0)), "0"},
      {"12:61", d, QDateTime(d, QTime(13, 0)), "0"},
  };
  for (const auto& c : cases) EXPECT_EQ(getusetime(c.time, c.date, c.now), Decimal::fromString(c.hours)) << c.time;
}

TEST_P(Desks, BoardWindowsAndSettings) {
  OrderingScreen* s = openScreen();
  ASSERT_TRUE(s);
  const QString key = heldElsewhere("D3", "11:45");
  press(s, "設定桌號");
  EXPECT_EQ(s->entryMode(), "設定桌號");

  QStringList board, items;
  // The steps are used in this order: read the board and open the details of its second row, read
  // the order lines and quit, then take the order back from the board.
  onModals({{"lookdeskstatus",
             [&](QWidget* m) {
               auto* w = static_cast<DeskStatusWindow*>(m);
               auto* model = w->pickGrid()->model();
               for (int r = 0; r < model->rowCount(); ++r)
                 board << QStringList{db::toText(model->value(r, 0)).trimmed(),
                                      db::toText(model->value(r, 2)).trimmed(),
                                      db::toText(model->value(r, 4)).trimmed()}
                              .join('/');
               // 桌號 takes no double-click, and Enter chooses nothing: 明細 and 取回 do.
               QTableView* v = w->pickGrid()->grid();
               // The window is activated and the grid focused first so that the Enter key below is
               // delivered to the grid.
               QApplication::setActiveWindow(w);
               v->setFocus();
               QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(model->index(0, 0)).center());
               QTest::keyClick(v, Qt::Key_Return);
               EXPECT_TRUE(w->isVisible());
               // The answer is still "NOSHOW" and the window still visible, so neither the
               // double-click nor Enter picked a desk.
               EXPECT_EQ(w->answer(), "NOSHOW");
               // Button numbers follow the visible rows: with D2 hidden, row 2 is D3, the only
               // desk with an order to show.
               later(w->findChild<QAbstractButton*>("detail2"));
             }},
            {"lookdeskitem",
             [&](QWidget* m) {
               auto* w = static_cast<DeskItemWindow*>(m);
               auto* model = w->pickGrid()->model();
               for (int r = 0; r < model->rowCount(); ++r)
                 for (int c = 0; c < model->columnCount(); ++c) items << db::toText(model->value(r, c)).trimmed();
               later(w->pickGrid()->quitButton());
             }},
            {"lookdeskstatus", takeBack("D3")}});
  press(s, "桌況");
  EXPECT_EQ(stepsLeft(), 0u);
  // Each entry is desk, order time and status. A free desk has no time, hence the two slashes in a
  // row for D1.
  EXPECT_EQ(board, (QStringList{"D1//空位", "D3/11:45/用餐中"}));  // D2 is suspended
  // All six cells of the single line, with the blank fourth one kept in place. The last is the
  // amount, 2 x 50 = 100.
  EXPECT_EQ(items, (QStringList{"1", "紅茶", "2", "", "50", "100"}));
  EXPECT_EQ(s->prop("pttemp").toString(), key);

  // The settings window lists suspended desks from now on.
  QWidget* w = frame::ScreenRegistry::instance().open("wzdeskmark", frame::MenuPair{6, 7});
  ASSERT_TRUE(w);
  EXPECT_EQ(w->windowTitle(), "桌況精靈參數設定處理");
  sp::test::expectFitsSmallScreen(w, QStringLiteral("wzdeskmark"));
  auto* yes = named<QRadioButton>(w, "是");
  ASSERT_TRUE(yes);
  yes->click();
  press(w, "確定");
  EXPECT_TRUE(st::is(st::showclsdesk, '1'));
  EXPECT_EQ(shown.value(shown.size() - 1), "系統參數更新完成");
  QStringList desks;
  // A fresh rules object reads the board without a window, after the setting has been saved.
  DeskOrders probe(s->bill(), {});
  for (const auto& d : probe.board().rows) desks << d.deskno + "/" + d.usestatus;
  // D2 now appears with its own status. D3 is still in use because recalling an order leaves it on
  // its desk.
  EXPECT_EQ(desks, (QStringList{"D1/空位", "D2/暫停中", "D3/用餐中"}));
}

// Runs each TEST_P of the fixture once per backend. The DeskTime test is a plain TEST and runs
// once, without a database.
INSTANTIATE_TEST_SUITE_P(Backends, Desks, ::testing::ValuesIn(sp::test::backends()), backendParamName);

}  // namespace
}  // namespace sp::pos::test
