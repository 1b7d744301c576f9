// Stock posting of sales to goods, dgoods and bgoods, on every backend.
#include <gtest/gtest.h>

#include <QDate>
#include <atomic>
#include <thread>

#include "rules_fixture.h"
#include "schema/stock_posting.h"

using namespace sp;
using namespace sp::schema;
using sp::test::dec;

namespace {

// Posts stock documents with postStock and reads the balances back as strings from goods, dgoods
// and bgoods. The tests build documents, most of them with doc(), and hand post() a stored and a
// current version: null for stored means a new document, null for current a deleted one. What the
// stored version moved is given back, and what the current one moves is taken. Balances carry over
// from one post to the next within a test, so each expected number depends on the steps before it.
// The concurrency test goes round post() and opens one connection per thread.
class StockPosting : public test::RulesDb {
 protected:
  // G1 has matching totals in goods and W1 and a lastout to compare with. G2 has 5 in goods but no
  // dgoods row and no lastout, so a sale of it covers the missing row and the empty date.
  void SetUp() override {
    RulesDb::SetUp();
    add("goods", {{"goodno", "G1"}, {"quantity", dec("10")}, {"lastout", QDate(2024, 5, 10)}});
    add("goods", {{"goodno", "G2"}, {"quantity", dec("5")}});
    add("dgoods", {{"stno", "W1"}, {"goodno", "G1"}, {"quantity", dec("10")}});
  }
  QString goods(const char* g) { return value("goods", "goodno", g, "quantity"); }
  QString lastout(const char* g) { return value("goods", "goodno", g, "lastout"); }
  QString stock(const char* st, const char* g) {
    auto c = rows("dgoods", "\"stno\" = ? AND \"goodno\" = ?", {st, g});
    if (c->count() > 1) return "duplicate rows";
    return c->first() ? c->num("quantity").toString() : "<none>";
  }
  // The column's own type picks the format: a date field comes back in ISO form, anything else as
  // a number. Only the first matching row is read.
  QString batch(const char* lot, const char* g, const char* st, const char* field = "quantity") {
    auto c = rows("bgoods", "\"lotno\" = ? AND \"goodno\" = ? AND \"stno\" = ?", {lot, g, st});
    if (!c->first()) return "<none>";
    return c->column(c->columnIndex(field)).type.type == db::FieldType::Date ? c->date(field).toString(Qt::ISODate)
                                                                             : c->num(field).toString();
  }
  // The message goes through a local string, so callers may leave err out. When given, *err is
  // overwritten on every call, also on success, and holds nothing from an earlier post.
  bool post(const StockDocument* stored, const StockDocument* current, StockOptions o = {}, QString* err = nullptr) {
    QString e;
    const bool ok = inTransaction([&] { return postStock(*db_, stored, current, o, &e); });
    if (err) *err = e;
    return ok;
  }
};

// Components stay empty; a test that needs them sets them afterwards. With stmark 1 the document
// is expected to move no quantity.
StockDocument doc(const char* st, QDate date, QList<StockLine> lines, int stmark = 0) {
  StockDocument d;
  d.stno = st;
  d.tradedate = date;
  d.lines = std::move(lines);
  d.stmark = stmark;
  return d;
}

// Ten days after the lastout seeded for G1, so a sale on this day has to move the date.
const QDate kMay20(2024, 5, 20);

TEST_P(StockPosting, SaleLowersGoodsAndWarehouseAndMovesLastoutForward) {
  // G1 stands on two lines and both must count: 10 - 3 - 1 = 6. G2 goes from 5 to 3 in goods,
  // while its warehouse balance starts from nothing and ends at -2.
  const StockDocument bill = doc("W1", kMay20, {{"G1", dec("3"), {}}, {"G2", dec("2"), {}}, {"G1", dec("1"), {}}});
  ASSERT_TRUE(post(nullptr, &bill));
  EXPECT_EQ(goods("G1"), "6");
  EXPECT_EQ(goods("G2"), "3");
  EXPECT_EQ(stock("W1", "G1"), "6");
  EXPECT_EQ(stock("W1", "G2"), "-2");  // first sale in the warehouse appends the row
  EXPECT_EQ(lastout("G1"), "2024-05-20");
  EXPECT_EQ(lastout("G2"), "2024-05-20");

  // Dated before the lastout now stored: the quantity still falls from 6 to 5, only the date is
  // left alone.
  const StockDocument earlier = doc("W1", QDate(2024, 5, 1), {{"G1", dec("1"), {}}});
  ASSERT_TRUE(post(nullptr, &earlier));
  EXPECT_EQ(lastout("G1"), "2024-05-20");  // never back
  EXPECT_EQ(goods("G1"), "5");

  const StockDocument noStock = doc("W1", QDate(2024, 6, 1), {{"G1", dec("4"), {}}}, 1);
  ASSERT_TRUE(post(nullptr, &noStock));
  EXPECT_EQ(goods("G1"), "5");
  EXPECT_EQ(stock("W1", "G1"), "5");
  EXPECT_EQ(lastout("G1"), "2024-06-01");  // moves although no quantity does
}

TEST_P(StockPosting, EditTakesBackWhatTheStoredVersionPosted) {
  // The stored versions are not posted beforehand, so giving them back lifts G1 above its 10. In
  // the first case 10 + 3 - 4 = 9 in goods, W1 keeps the 13 and W2 falls to -4.
  struct Case {
    const char* name;
    StockDocument stored, current;
    const char *g1, *w1, *w2;
  } cases[] = {
      {"warehouse changed", doc("W1", kMay20, {{"G1", dec("3"), {}}}), doc("W2", kMay20, {{"G1", dec("4"), {}}}), "9",
       "13", "-4"},
      {"unchanged", doc("W1", kMay20, {{"G1", dec("3"), {}}}), doc("W1", kMay20, {{"G1", dec("3"), {}}}), "10", "10",
       "0"},
      {"stored moved no stock", doc("W1", kMay20, {{"G1", dec("3"), {}}}, 1), doc("W1", kMay20, {{"G1", dec("2"), {}}}),
       "8", "8", "0"},
      {"now moves no stock", doc("W1", kMay20, {{"G1", dec("3"), {}}}), doc("W2", kMay20, {{"G1", dec("2"), {}}}, 1),
       "13", "13", "0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(post(&c.stored, &c.current));
    EXPECT_EQ(goods("G1"), c.g1);
    EXPECT_EQ(stock("W1", "G1"), c.w1);
    EXPECT_EQ(stock("W2", "G1"), c.w2);
    ASSERT_TRUE(post(&c.current, &c.stored));  // back to the start (W2 keeps its row) for the next case
    EXPECT_EQ(goods("G1"), "10");
  }

  // Deleting gives back only.
  const StockDocument gone = doc("W1", kMay20, {{"G1", dec("3"), {}}});
  ASSERT_TRUE(post(&gone, nullptr));
  EXPECT_EQ(goods("G1"), "13");
  EXPECT_EQ(stock("W1", "G1"), "13");
}

TEST_P(StockPosting, StoredVersionReadFromTheTables) {
  add("outp", {{"tradeno", "S1"}, {"stno", "W1"}, {"tradedate", kMay20}});
  add("opitem", {{"tradeno", "S1"}, {"pkno", 1}, {"goodno", "G1"}, {"tradeqty", dec("3")}});
  // The component names W3 while the head names W1. It went out ("-"), so taking the document back
  // must add its 1 to W3 and to the total of G2.
  add("opitembl",
      {{"tradeno", "S1"}, {"pkno", 1}, {"goodno", "G2"}, {"ttype", "-"}, {"tradeqty", dec("1")}, {"stno", "W3"}});
  add("dgoods", {{"stno", "W3"}, {"goodno", "G2"}, {"quantity", dec("0")}});
  const auto stored = loadStockDocument(*db_, "S1");
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->stno, "W1");
  ASSERT_EQ(stored->lines.size(), 1);
  ASSERT_EQ(stored->components.size(), 1);
  EXPECT_EQ(stored->components[0].stno, "W3");
  // An unknown number gives an empty result, which callers have to test before they dereference
  // it.
  EXPECT_FALSE(loadStockDocument(*db_, "S2"));
  ASSERT_TRUE(post(&*stored, nullptr));
  EXPECT_EQ(goods("G1"), "13");
  EXPECT_EQ(goods("G2"), "6");
  EXPECT_EQ(stock("W3", "G2"), "1");
}

TEST_P(StockPosting, ComponentsAtTheirOwnWarehouseAndBatches) {
  add("bgoods", {{"lotno", "L1"}, {"goodno", "G1"}, {"stno", "W1"}, {"quantity", dec("10")}, {"inprice", dec("7")}});
  // L1 exists in bgoods and L9 does not. Both lines still lower goods and dgoods; only the batch
  // balance differs.
  StockDocument d = doc("W1", kMay20, {{"G1", dec("2"), "L1"}, {"G1", dec("1"), "L9"}});
  // The values are matched by position, and the two dates at the end have the same type: limitdate
  // first, then makedate. Swapped they would still compile, and only the checks on the new L2 row
  // would notice.
  StockComponent out{"G2", "-", dec("3"), "L2", "W3", dec("12.5"), QDate(2025, 1, 31), QDate(2024, 1, 2)};
  // Goes into the batch that the first line draws on: 10 - 2 + 4 = 12. Its price of 99 differs
  // from the stored 7, so an overwritten cost would show.
  StockComponent in{"G1", "+", dec("4"), "L1", "W1", dec("99"), {}, {}};
  d.components = {out, in};
  StockOptions batchOn;
  batchOn.batchStock = true;
  ASSERT_TRUE(post(nullptr, &d, batchOn));
  EXPECT_EQ(goods("G1"), "11");  // -2 -1 +4
  EXPECT_EQ(goods("G2"), "2");
  EXPECT_EQ(stock("W1", "G1"), "11");
  EXPECT_EQ(stock("W3", "G2"), "-3");
  EXPECT_EQ(batch("L1", "G1", "W1"), "12");
  EXPECT_EQ(batch("L1", "G1", "W1", "inprice"), "7");  // an existing batch keeps its cost
  EXPECT_EQ(batch("L9", "G1", "W1"), "<none>");        // a line creates no batch row
  EXPECT_EQ(batch("L2", "G2", "W3"), "-3");            // a component does, with its data
  EXPECT_EQ(batch("L2", "G2", "W3", "inprice"), "12.5");
  EXPECT_EQ(batch("L2", "G2", "W3", "limitdate"), "2025-01-31");
  EXPECT_EQ(batch("L2", "G2", "W3", "makedate"), "2024-01-02");

  // Reversal mirrors each sign: G1 gets 2 + 1 back and loses 4, so 11 returns to 10. The L2 row
  // created by the posting stays, at 0.
  ASSERT_TRUE(post(&d, nullptr, batchOn));
  EXPECT_EQ(goods("G1"), "10");
  EXPECT_EQ(goods("G2"), "5");
  EXPECT_EQ(batch("L1", "G1", "W1"), "10");
  EXPECT_EQ(batch("L2", "G2", "W3"), "0");

  // Without batch stock nothing touches bgoods.
  ASSERT_TRUE(post(nullptr, &d));
  // Posting d with batch stock on would have left 12 here.
  EXPECT_EQ(batch("L1", "G1", "W1"), "10");
}

TEST_P(StockPosting, MissingGoodsFailsTheWholeSave) {
  auto head = rows("outp");
  head->setBuffering(db::Buffering::Table);
  head->append();
  head->setValue("tradeno", "B1");
  // The valid G1 line comes with the missing one on purpose: goods and W1 must still read 10
  // afterwards, so no part of the bill may stick.
  const StockDocument bill = doc("W1", kMay20, {{"G1", dec("3"), {}}, {"NOPE", dec("1"), {}}});
  QString err;
  db::SaveTransaction tx(*db_);
  tx.addCursor(head.get(), false);
  // Runs in the same transaction as the pending outp row, so a failed posting also keeps the head
  // from being stored.
  tx.addWork([&] { return postStock(*db_, nullptr, &bill, {}, &err); });
  const auto r = tx.run();
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.code, "10");
  EXPECT_TRUE(err.contains("NOPE")) << err.toStdString();
  EXPECT_EQ(goods("G1"), "10");
  EXPECT_EQ(stock("W1", "G1"), "10");
  EXPECT_EQ(rows("outp")->count(), 0);

  // A stored line whose goods are gone has nothing to be given back to.
  const StockDocument old = doc("W1", kMay20, {{"GONE", dec("1"), {}}});
  const StockDocument now = doc("W1", kMay20, {{"G1", dec("1"), {}}});
  ASSERT_TRUE(post(&old, &now, {}, &err)) << err.toStdString();
  EXPECT_EQ(goods("G1"), "9");
  // Giving back to missing goods is skipped without leaving a dgoods row behind. The same gap in
  // the current version fails the save, as NOPE did above.
  EXPECT_EQ(stock("W1", "GONE"), "<none>");
}

TEST_P(StockPosting, TwoCountersPostingTheSameGoodsBothLand) {
  constexpr int kBills = 15;
  // Atomic because both threads count into it.
  std::atomic<int> failures{0};
  // Each thread works on a connection of its own and counts failures; the main thread checks the
  // sum after both joins. The till name doubles as the warehouse number.
  auto counter = [&](const char* till) {
    QString err;
    auto d = tdb_->connect(&err);
    if (!d) {
      ++failures;
      return;
    }
    d->setLockWaitHandler([](db::LockKind) { return true; });
    for (int i = 0; i < kBills; ++i) {
      // G2 has no row in either warehouse yet: both counters append theirs on the first bill.
      const StockDocument bill = doc(till, kMay20.addDays(i), {{"G2", dec("1"), {}}, {"G1", dec("1"), {}}});
      db::SaveTransaction tx(*d);
      tx.addWork([&] { return postStock(*d, nullptr, &bill, {}, &err); });
      if (!tx.run().ok) ++failures;
    }
  };
  std::thread a(counter, "W1"), b(counter, "W2");
  a.join();
  b.join();
  EXPECT_EQ(failures.load(), 0);
  // Each thread sells 15, so both together take 30: G1 ends at -20 and G2 at -25. A lost update
  // would leave a higher number.
  EXPECT_EQ(goods("G1"), QString::number(10 - 2 * kBills));
  EXPECT_EQ(goods("G2"), QString::number(5 - 2 * kBills));
  EXPECT_EQ(stock("W1", "G1"), QString::number(10 - kBills));
  EXPECT_EQ(stock("W2", "G1"), QString::number(-kBills));
  EXPECT_EQ(stock("W1", "G2"), QString::number(-kBills));
  EXPECT_EQ(stock("W2", "G2"), QString::number(-kBills));
  // The last bill of each thread is dated 14 days after the first, 3 June. However the threads
  // interleave, lastout must end there, since it does not move back.
  EXPECT_EQ(lastout("G1"), kMay20.addDays(kBills - 1).toString(Qt::ISODate));
}

// The generator names each instance after its backend; gtest needs these names to be unique and
// valid as part of a test name.
INSTANTIATE_TEST_SUITE_P(Backends, StockPosting, ::testing::ValuesIn(test::backends()),
                         [](const auto& info) { return std::string(test::backendName(info.param)); });

}  // namespace
