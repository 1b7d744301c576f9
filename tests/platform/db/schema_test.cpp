// Table definitions are shared by every connection, including those of worker threads.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/db/schema.h"

namespace sp::db::test {

// A definition's first name lookups can come from several threads at once (two workstations
// saving in one process): each must get the right position and none may spoil the lookup.
TEST(TableDefinition, FirstLookupsFromManyThreadsAtOnce) {
  constexpr int kFields = 300, kThreads = 8;
  for (int round = 0; round < 40; ++round) {
    TableDef t;
    t.name = QStringLiteral("t");
    for (int i = 0; i < kFields; ++i) t.add(C(QStringLiteral("f%1").arg(i), 10));
    std::atomic<bool> go{false};
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int n = 0; n < kThreads; ++n)
      threads.emplace_back([&, n] {
        while (!go.load()) std::this_thread::yield();
        for (int i = 0; i < kFields; ++i) {
          const int k = (i + n * 37) % kFields;
          if (t.fieldIndex(QStringLiteral("F%1").arg(k)) != k) ++wrong;
        }
      });
    go = true;
    for (auto& th : threads) th.join();
    ASSERT_EQ(wrong.load(), 0) << "round " << round;
  }
  // Copies look up on their own; a field added later is found.
  TableDef t;
  t.add(C(QStringLiteral("a"), 1));
  EXPECT_EQ(t.fieldIndex(QStringLiteral("A")), 0);
  TableDef copy = t;
  copy.add(C(QStringLiteral("b"), 1));
  EXPECT_EQ(copy.fieldIndex(QStringLiteral("b")), 1);
  EXPECT_EQ(t.fieldIndex(QStringLiteral("b")), -1);
  t = copy;
  EXPECT_EQ(t.fieldIndex(QStringLiteral("B")), 1);
}

}  // namespace sp::db::test
