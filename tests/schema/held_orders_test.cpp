// Held orders: hold, desk board, recall and pay, on every backend and from two workstations.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSet>
#include <thread>

#include "platform/db/values.h"
#include "rules_fixture.h"
#include "schema/held_orders.h"
#include "schema/line_keys.h"

using namespace sp;
using namespace sp::schema;
using sp::test::dec;

namespace {

// Follows an order that waits on a desk until it is paid. holdOrder writes it to toutp and topitem
// under a key of its own, deskBoard lists the desks with their orders, and HeldOrderLink recalls
// an order into a bill in memory and removes it in the transaction that saves the bill. The tests
// share four desks and one sample bill, set up anew for each test. Two rules run through them:
// holdOrder refuses a desk in use, and an order can be paid once, even when two connections
// compete.
const QDate kJun1(2024, 6, 1);

class HeldOrders : public test::RulesDb {
 protected:
  // The base SetUp has to come first, because it creates the desk table these rows go into. D2 and
  // D4 carry clsmark 1, which makes holdOrder refuse the desk and the board show it as suspended
  // when it has no order.
  void SetUp() override {
    RulesDb::SetUp();
    add("desk", {{"deskno", "D1"}, {"deskname", "窗邊"}});
    add("desk", {{"deskno", "D2"}, {"clsmark", 1}});
    add("desk", {{"deskno", "D3"}});
    add("desk", {{"deskno", "D4"}, {"clsmark", 1}});
  }
  // Holds more than a held order keeps: machno, remark and cashpay are filled here so that the
  // hold test can see them left behind.
  static QVariantMap bill(const QString& desk) {
    return {{"tradeno", "B000000001"},
            {"deskno", desk},
            {"tradedate", kJun1},
            {"tradetime", "12:05"},
            {"stno", "W1"},
            {"machno", "W1"},
            {"ctmno", "C1"},
            {"idno", "12345675"},
            {"salesno", "S1"},
            {"taxmark", 1},
            {"amount", QVariant::fromValue(dec("100"))},
            {"tax", QVariant::fromValue(dec("5"))},
            {"tamount", QVariant::fromValue(dec("105"))},
            {"sendtype", "內用"},
            {"monthsec", "1306"},
            {"remark", "not held"},
            {"cashpay", QVariant::fromValue(dec("500"))}};
  }
  static QList<QVariantMap> lines(int n) {
    QList<QVariantMap> out;
    for (int i = 1; i <= n; ++i)
      out << QVariantMap{{"tradeno", "B000000001"},
                         {"pkno", i},
                         {"line_no", i},
                         {"goodno", QString("G%1").arg(i)},
                         {"tradeqty", QVariant::fromValue(dec("2"))},
                         {"okind", i == 2 ? "附" : ""},
                         {"rem", "少冰/"},
                         {"rem2", "加大/"}};
    return out;
  }
  // An empty cursor with the fields of a registered table. It stands for the bill on screen, whose
  // rows are not in the database.
  std::unique_ptr<db::Cursor> memory(const char* table) {
    auto c = db::Cursor::inMemory(db_->tableDef(table)->fields);
    return c;
  }
};

TEST_P(HeldOrders, HoldRefusesOrWritesTheOrder) {
  // The cases share one database and run in this order: the second D1 is refused because the first
  // one already holds the desk.
  struct {
    const char* desk;
    int lines;
    bool ok;
    const char* message;
  } cases[] = {
      {"", 1, false, "S 桌號未輸入,故不能點餐"},
      {"D2", 1, false, "S 此桌號暫停使用,需換桌號才行,請檢查"},
      {"D1", 3, true, "S點餐完畢!"},
      {"D1", 1, false, "S 此桌號使用中,請選擇其它桌號"},
      {"ZZ", 1, true, "S點餐完畢!"},  // a desk code not in the desk list passes
      {"D3", 0, true, "S點餐完畢!"},  // a bill without lines can be held
  };
  QString d1;
  for (const auto& c : cases) {
    const HoldResult r = holdOrder(*db_, bill(c.desk), lines(c.lines));
    EXPECT_EQ(r.ok, c.ok) << c.desk << r.error.toStdString();
    EXPECT_EQ(r.message, c.message) << c.desk;
    if (r.ok) {
      // A held key is an underscore and nine digits or capitals. That makes ten characters, the
      // length of a bill number such as B000000001, but the underscore keeps the two kinds apart.
      EXPECT_TRUE(QRegularExpression("^_[0-9A-Z]{9}$").match(r.key).hasMatch()) << r.key.toStdString();
    }
    if (r.ok && QString(c.desk) == "D1") d1 = r.key;
  }
  // Three of the six cases succeed, D1, ZZ and D3, and the refused ones must leave no header
  // behind.
  EXPECT_EQ(rows("toutp")->count(), 3);
  auto head = rows("toutp", "\"tradeno\" = ?", {d1});
  ASSERT_TRUE(head->first());
  for (const char* f : {"deskno", "tradetime", "stno", "ctmno", "idno", "salesno", "sendtype", "monthsec"})
    EXPECT_EQ(head->text(f), bill("D1").value(f).toString()) << f;
  EXPECT_EQ(head->date("tradedate"), kJun1);
  EXPECT_EQ(head->num("tamount"), dec("105"));
  EXPECT_EQ(head->text("remark"), "");  // only the held fields
  EXPECT_EQ(head->text("machno"), "");
  EXPECT_TRUE(head->num("cashpay").isZero());
  auto items = rows("topitem", "\"tradeno\" = ?", {d1});
  ASSERT_EQ(items->count(), 3);
  // Rows count from 0 here, so this is the second line, the one with pkno 2 and the okind.
  items->go(1);
  EXPECT_EQ(items->text("okind"), "附");
  EXPECT_EQ(items->text("rem"), "少冰/");
  EXPECT_EQ(items->integer("pkno"), 2);
}

// Both threads go through the twelve desks in the same order, so that they compete for each one.
// For every desk one hold must succeed and the other must get the ordinary desk-in-use refusal,
// not a database error.
TEST_P(HeldOrders, TwoWorkstationsHoldingTheSameDeskCannotBothSucceed) {
  constexpr int kDesks = 12;
  for (int i = 0; i < kDesks; ++i) add("desk", {{"deskno", QString("T%1").arg(i, 2, 10, QLatin1Char('0'))}});
  QStringList results[2];
  // The two tills wait for each other as long as a store's do: a loaded test machine can hold a
  // save longer than the fixtures' short wait.
  tdb_->setBusyTimeout(db::ConnectionSettings{}.busyTimeoutMs);
  // Each thread opens its own connection and writes to its own result list, which is read after
  // both joins, so the lists need no lock. A failed connection leaves the list empty and is caught
  // by the size checks.
  auto workstation = [&](int who) {
    QString err;
    auto d = tdb_->connect(&err);
    if (!d) return;
    d->setLockWaitHandler([](db::LockKind) { return true; });
    for (int i = 0; i < kDesks; ++i) {
      const HoldResult r = holdOrder(*d, bill(QString("T%1").arg(i, 2, 10, QLatin1Char('0'))), lines(2));
      // Keeps the key of a successful hold, or else the refusal with any error text appended. A
      // lock or database error therefore fails the exact comparison with the refusal below.
      results[who] << (r.ok ? r.key : r.message + r.error);
    }
  };
  std::thread a(workstation, 0), b(workstation, 1);
  a.join();
  b.join();
  ASSERT_EQ(results[0].size(), kDesks);
  ASSERT_EQ(results[1].size(), kDesks);
  QSet<QString> keys;
  for (int i = 0; i < kDesks; ++i) {
    const QString desk = QString("T%1").arg(i, 2, 10, QLatin1Char('0'));
    EXPECT_EQ(rows("toutp", "\"deskno\" = ?", {desk})->count(), 1) << desk.toStdString();
    // A key starts with an underscore and a refusal with S, so the first character tells who got
    // the desk. The two values must differ: both true would be a double hold, both false a desk
    // nobody got.
    const bool first = results[0][i].startsWith('_');
    EXPECT_NE(first, results[1][i].startsWith('_')) << desk.toStdString();
    EXPECT_EQ(results[first ? 1 : 0][i], "S 此桌號使用中,請選擇其它桌號");
    keys.insert(results[first ? 0 : 1][i]);
  }
  // Twelve different keys for twelve desks show that the two connections did not hand out the same
  // key twice.
  EXPECT_EQ(keys.size(), kDesks);
  // Two lines for each successful hold, 24 in all; a refused hold must not leave lines behind.
  EXPECT_EQ(rows("topitem")->count(), 2 * kDesks);
}

TEST_P(HeldOrders, DeskBoardStates) {
  // Rows go straight into toutp, as holdOrder would refuse a second order on D3. The later order
  // is added first, so that showing 12:00 cannot come from insertion order.
  add("toutp", {{"tradeno", "_LATER0001"}, {"deskno", "D3"}, {"tradedate", kJun1}, {"tradetime", "12:30"}});
  add("toutp", {{"tradeno", "_EARLY0001"}, {"deskno", "D3"}, {"tradedate", kJun1}, {"tradetime", "12:00"}});
  add("toutp", {{"tradeno", "_PAUSED001"}, {"deskno", "D4"}, {"tradedate", kJun1}, {"tradetime", "11:00"}});
  // The flag adds the suspended desks D2 and D4 to the list. D4 has an order as well, and then the
  // order decides its status, though the desk stays hidden without the flag.
  auto board = [&](bool show) {
    QStringList out;
    for (const DeskState& s : deskBoard(*db_, show).rows)
      out << QStringList{s.deskno, s.usestatus, s.tradetime, s.tradeno}.join('/');
    return out;
  };
  EXPECT_EQ(board(false), (QStringList{"D1/空位//", "D3/用餐中/12:00/_EARLY0001"}));
  EXPECT_EQ(board(true),
            (QStringList{"D1/空位//", "D2/暫停中//", "D3/用餐中/12:00/_EARLY0001", "D4/用餐中/11:00/_PAUSED001"}));
  EXPECT_EQ(deskBoard(*db_, false).rows.first().deskname, "窗邊");

  // The board is built from the desk list: the three orders still in toutp give no rows once the
  // desks are gone, and the message reports that nothing was found.
  db_->exec(QString("DELETE FROM %1").arg(db_->qualified("ST", "desk")));
  const DeskBoard empty = deskBoard(*db_, true);
  EXPECT_TRUE(empty.rows.isEmpty());
  EXPECT_EQ(empty.message, "S 查無桌況資料");
}

TEST_P(HeldOrders, RecallBringsTheOrderBackAndLinesContinueAfterItsKeys) {
  const HoldResult held = holdOrder(*db_, bill("D1"), lines(4));
  ASSERT_TRUE(held.ok);

  auto header = memory("outp");
  auto items = memory("opitem");
  header->append();
  // These values are set beforehand to show what a recall keeps, tradeno and machno, and what it
  // replaces, imaxno and the old line.
  header->setValue("tradeno", "B000000002");
  header->setValue("machno", "W7");
  header->setValue("imaxno", 1);
  items->append();
  items->setValue("goodno", "OLD");
  HeldOrderLink link;
  QString err;
  // An unknown key has to fail before the bill is changed, or the lines already entered would be
  // lost.
  EXPECT_FALSE(link.recall(*db_, "_NOTHELD01", *header, *items, &err));
  EXPECT_EQ(items->text("goodno"), "OLD");  // untouched
  EXPECT_FALSE(link.linked());

  ASSERT_TRUE(link.recall(*db_, held.key, *header, *items, &err)) << err.toStdString();
  EXPECT_EQ(link.key(), held.key);
  EXPECT_EQ(header->text("tradeno"), "B000000002");  // the bill keeps its own number
  EXPECT_EQ(header->text("machno"), "W7");
  for (const QString& f : heldHeaderFields())
    EXPECT_EQ(db::toText(header->value(f)), db::toText(bill("D1").value(f))) << f.toStdString();
  ASSERT_EQ(items->count(), 4);
  // Raised from 1 to 4, the highest key among the recalled lines. Left at 1, the next new line
  // would get key 2 and clash with a recalled one; with 4 it gets 5.
  EXPECT_EQ(header->integer("imaxno"), 4);
  for (bool more = items->first(); more; more = items->next())
    EXPECT_EQ(items->text("rem2"), "");  // the price note is lost

  items->append();
  items->setValue("goodno", "G5");
  ASSERT_TRUE(assignLineKeys(*header, *items));
  EXPECT_EQ(items->integer("pkno"), 5);
  EXPECT_EQ(rows("toutp")->count(), 1);  // recalling leaves the held order in place

  // Still on its desk, so it cannot be held there again.
  QVariantMap again = bill("D1");
  EXPECT_EQ(holdOrder(*db_, again, {}).message, "S 此桌號使用中,請選擇其它桌號");
}

// Both counters recall the order while it still exists, so each holds a full copy of it in memory.
// The clash shows when the second one pays, not when it recalls.
TEST_P(HeldOrders, PayingAnOrderAlreadyPaidElsewhereFails) {
  const HoldResult held = holdOrder(*db_, bill("D1"), lines(2));
  const HoldResult other = holdOrder(*db_, bill("D3"), lines(1));
  ASSERT_TRUE(held.ok && other.ok);
  auto counterB = second();

  // Both counters recall the order of D1.
  HeldOrderLink linkA, linkB;
  auto hA = memory("outp"), lA = memory("opitem"), hB = memory("outp"), lB = memory("opitem");
  hA->append();
  hB->append();
  ASSERT_TRUE(linkA.recall(*db_, held.key, *hA, *lA));
  ASSERT_TRUE(linkB.recall(*counterB, held.key, *hB, *lB));

  // Saves a one-row bill and pays the linked order in the same transaction, so that a failing pay
  // also takes back the bill. The filter 1 = 0 opens outp without loading rows, since one is only
  // appended.
  auto save = [&](db::Database& d, const HeldOrderLink& link, const char* billno, QString* err) {
    QString e;
    auto head = db::Cursor::openTable(d, "outp", db::Buffering::Table, &e, "1 = 0");
    head->append();
    head->setValue("tradeno", billno);
    db::SaveTransaction tx(d);
    tx.addCursor(head.get(), false);
    tx.addWork([&] { return link.pay(d, err); });
    return tx.run();
  };
  QString err;
  const auto a = save(*db_, linkA, "B000000001", &err);
  ASSERT_TRUE(a.ok) << a.error.toStdString();
  // pay works on a const link and cannot forget the order itself. The link is dropped here, after
  // the save has succeeded.
  linkA.paid();
  EXPECT_FALSE(linkA.linked());
  EXPECT_EQ(rows("toutp", "\"tradeno\" = ?", {held.key})->count(), 0);
  EXPECT_EQ(rows("topitem", "\"tradeno\" = ?", {held.key})->count(), 0);

  const auto b = save(*counterB, linkB, "B000000002", &err);
  EXPECT_FALSE(b.ok);
  EXPECT_EQ(b.code, "10");
  EXPECT_EQ(err, "S 此桌單已由其他櫃台結帳,請重新取回桌況");
  EXPECT_TRUE(linkB.linked());  // the failed save still knows its order
  // The one bill on file is that of the first counter; the second was rolled back with its failed
  // pay.
  EXPECT_EQ(rows("outp")->count(), 1);
  EXPECT_EQ(rows("toutp")->count(), 1);  // the other desk's order is untouched
  EXPECT_EQ(rows("topitem", "\"tradeno\" = ?", {other.key})->count(), 1);

  // Clearing the bill forgets the order and leaves it on its desk.
  HeldOrderLink linkC;
  auto hC = memory("outp"), lC = memory("opitem");
  hC->append();
  ASSERT_TRUE(linkC.recall(*db_, other.key, *hC, *lC));
  linkC.clear();
  // With the link cleared, pay has no order to remove and still reports success, so an ordinary
  // bill can go through the same save.
  EXPECT_TRUE(save(*db_, linkC, "B000000003", &err).ok);
  EXPECT_EQ(rows("toutp", "\"tradeno\" = ?", {other.key})->count(), 1);
}

INSTANTIATE_TEST_SUITE_P(Backends, HeldOrders, ::testing::ValuesIn(test::backends()),
                         [](const auto& info) { return std::string(test::backendName(info.param)); });

}  // namespace
