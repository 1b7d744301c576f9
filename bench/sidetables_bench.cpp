// What the side tables cost a store's writes: the codes of no customer that the bills, receipts and
// advance receipts keep (and the goods names' pieces), against the same store without them. At
// --rows=N customers and N bills (100,000 unless told; a tenth as many receipts and advance
// receipts, one bill in fifty of a customer not on file):
// - customers added, bills added and customers removed, a batch of one statement a row in one
//   transaction (rolled back after, so every round starts from the same rows), the two sides in
//   turns (with, without, without, with ...), the medians compared;
// - the full re-index of 系統資料索引管理, both sides in turns;
// - the bulk fill of the rows (the side tables made after it), once.
// Each benchmark's counters: with_ms, without_ms (medians) and ratio (with / without; bound 1.3).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "admin/databaselists.h"
#include "admin/maintenance.h"
#include "bench/benchprogram.h"
#include "bench/benchsize.h"
#include "frame/globals.h"
#include "platform/db/database.h"
#include "schema/builder.h"

using namespace sp;

namespace {

int rowCount() { return bench::rows(100000); }
constexpr int kBatch = 1000;

using Clock = std::chrono::steady_clock;
double msSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

QString customerCode(qint64 i) { return QStringLiteral("C%1").arg(i, 7, 10, QLatin1Char('0')); }
// One bill in fifty names a customer not on file (codes X...).
QString billCustomer(qint64 i) {
  return i % 50 == 7 ? QStringLiteral("X%1").arg(i % 997, 7, 10, QLatin1Char('0'))
                     : customerCode(i * 7919 % rowCount());
}

// The rows, a number sequence turned into codes by SQL: a million in one statement a table.
QString numbers(const db::Database& db, const QString& count) {
  return db.isSqlite() ? QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < %1) ")
                             .arg(count)
                       : QString();
}
QString fromNumbers(const db::Database& db, const QString& count) {
  return db.isSqlite() ? QStringLiteral("FROM n") : QStringLiteral("FROM generate_series(0, %1 - 1) AS n(i)").arg(count);
}
QString code(const db::Database& db, const QString& head, const QString& number) {
  return db.isSqlite() ? QStringLiteral("'%1' || substr('0000000' || (%2), -7)").arg(head, number)
                       : QStringLiteral("'%1' || lpad(CAST(%2 AS TEXT), 7, '0')").arg(head, number);
}

struct Store : bench::BenchProgram {
  QList<const db::TableDef*> tables;  // every table of the databases, in the maintenance lists' order
  QList<db::TableDef> declared;       // their definitions as the program declares them
  bool sides = true;
  double fillSeconds = 0;

  Store()
      : BenchProgram([](db::Database& d, QString* err) {
          for (const schema::DatabaseBuild& b : schema::databaseBuilds())
            if (!b.build(d, {}, err)) return false;
          return true;
        }) {
    for (const admin::MaintainedDatabase& d : admin::maintenanceLists(*db))
      for (const QString& x : d.tables)
        if (const db::TableDef* t = db::Registry::instance().table(x.toLower(), d.name)) tables << t, declared << *t;
    const QString n = QString::number(rowCount()), tenth = QString::number(std::max(1, rowCount() / 10));
    auto q = [&](const char* t) { return db->qualified(QStringLiteral("ST"), QLatin1String(t)); };
    // The bills' customers: most on file, one in fifty not.
    const QString billCtm =
        db->isSqlite()
            ? QStringLiteral("CASE WHEN i % 50 = 7 THEN %1 ELSE %2 END")
                  .arg(code(*db, "X", "i % 997"), code(*db, "C", QStringLiteral("i * 7919 % %1").arg(n)))
            : QStringLiteral("CASE WHEN i % 50 = 7 THEN %1 ELSE %2 END")
                  .arg(code(*db, "X", "i % 997"), code(*db, "C", QStringLiteral("CAST(i AS BIGINT) * 7919 % %1").arg(n)));
    const QStringList fills = {
        numbers(*db, n) + QStringLiteral("INSERT INTO %1 (\"ctmno\", \"ctmname\", \"tel1\", \"addressc\") SELECT %2, "
                                         "'客戶' || i || '有限公司', '02-' || i, '台北市中正路' || i || '號' %3")
                              .arg(q("ctm"), code(*db, "C", "i"), fromNumbers(*db, n)),
        numbers(*db, n) + QStringLiteral("INSERT INTO %1 (\"tradeno\", \"tradedate\", \"ctmno\", \"tamount\") SELECT "
                                         "%2, '2024-05-20', %3, 100000 %4")
                              .arg(q("outp"), code(*db, "S", "i"), billCtm, fromNumbers(*db, n)),
        numbers(*db, tenth) + QStringLiteral("INSERT INTO %1 (\"cashino\", \"datadate\", \"ctmno\", \"totpay\") SELECT "
                                             "%2, '2024-05-20', %3, 10000 %4")
                                  .arg(q("cashin"), code(*db, "K", "i"), billCtm, fromNumbers(*db, tenth)),
        numbers(*db, tenth) + QStringLiteral("INSERT INTO %1 (\"cashino\", \"datadate\", \"ctmno\", \"cashpay\") SELECT "
                                             "%2, '2024-05-20', %3, 10000 %4")
                                  .arg(q("preout"), code(*db, "A", "i"), billCtm, fromNumbers(*db, tenth)),
    };
    // As a bulk path loads them: the indexes and side tables after the rows, each in one pass.
    const Clock::time_point t = Clock::now();
    bool ok = db->begin();
    for (const db::TableDef* def : tables) ok = ok && db->dropIndexes(*def);
    for (const QString& sql : fills) ok = ok && db->exec(sql);
    ok = ok && db->rebuildIndexes(tables) && db->commit();
    if (!ok) qFatal("cannot fill: %s", qPrintable(db->lastError()));
    fillSeconds = msSince(t) / 1000.0;
    if (!db->isSqlite()) db->exec(QStringLiteral("ANALYZE"));
    if (db->scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(q("outp__strays_ctmno"))).toInt() == 0)
      qFatal("no codes of no customer");
  }

  // The store without side tables is the same store whose tables declare none.
  void setSides(bool on) {
    if (on == sides) return;
    auto& registry = db::Registry::instance();
    if (!on) {
      db->dropSideTables(tables);
      for (const db::TableDef& d : declared) {
        db::TableDef bare = d;
        bare.strayCodes.clear();
        bare.indexes.removeIf([](const db::IndexDef& i) { return i.pieces; });
        registry.addTable(bare);
      }
      if (!db->isSqlite())  // the GIN index of the goods names, an index there
        db->exec(QStringLiteral("DROP INDEX IF EXISTS %1.\"goods_goodpcna\"").arg(db::Database::quote(db->schemaOf("ST"))));
    } else {
      for (const db::TableDef& d : declared) registry.addTable(d);
      if (!db->rebuildIndexes(*registry.table(QStringLiteral("goods"), QStringLiteral("ST"))))
        qFatal("%s", qPrintable(db->lastError()));
      db->createSideTables(tables);
    }
    sides = on;
  }
};

Store& store() {
  static Store s;
  return s;
}

// Rounds in turns, the side tables on and off between them: each round both sides, the first of a
// round the second of the next, so that a change of the machine's load falls on both.
void alternate(benchmark::State& state, const std::function<double()>& once) {
  Store& s = store();
  std::vector<double> with, without;
  bool first = true;  // with
  for (auto _ : state) {
    for (bool on : {first, !first}) {
      s.setSides(on);
      const double ms = once();
      if (ms < 0) {
        state.SkipWithError(qPrintable(s.db->lastError()));
        return;
      }
      (on ? with : without).push_back(ms);
    }
    first = !first;
    state.SetIterationTime((with.back() + without.back()) / 2000.0);
  }
  s.setSides(true);
  state.counters["with_ms"] = median(with);
  state.counters["without_ms"] = median(without);
  state.counters["ratio"] = median(without) > 0 ? median(with) / median(without) : 0;
  state.counters["rows"] = rowCount();
}

// One batch of statements in a transaction, timed, then rolled back.
double batch(const QString& sql, const std::function<QVariantList(int)>& binds) {
  db::Database& db = *store().db;
  if (!db.begin()) return -1;
  const Clock::time_point t = Clock::now();
  for (int k = 0; k < kBatch; ++k)
    if (!db.exec(sql, binds(k))) {
      db.rollback();
      return -1;
    }
  const double ms = msSince(t);
  db.rollback();
  return ms;
}

int g_round = 0;

void CustomerInsert(benchmark::State& state) {
  const QString sql = QStringLiteral("INSERT INTO %1 (\"ctmno\", \"ctmname\", \"tel1\") VALUES (?, ?, ?)")
                          .arg(store().db->qualified(QStringLiteral("ST"), QStringLiteral("ctm")));
  alternate(state, [&] {
    ++g_round;
    // New codes, one in ten a code bills already hold.
    return batch(sql, [](int k) -> QVariantList {
      const QString no = k % 10 == 3 ? QStringLiteral("X%1").arg(k % 997, 7, 10, QLatin1Char('0'))
                                     : QStringLiteral("N%1").arg(g_round * kBatch + k, 7, 10, QLatin1Char('0'));
      return {no, QStringLiteral("新客戶%1").arg(k), QStringLiteral("03-%1").arg(k)};
    });
  });
}

void BillInsert(benchmark::State& state) {
  const QString sql =
      QStringLiteral("INSERT INTO %1 (\"tradeno\", \"tradedate\", \"ctmno\", \"tamount\") VALUES (?, ?, ?, ?)")
          .arg(store().db->qualified(QStringLiteral("ST"), QStringLiteral("outp")));
  alternate(state, [&] {
    ++g_round;
    return batch(sql, [](int k) -> QVariantList {
      const qint64 i = qint64(g_round) * kBatch + k;
      return {QStringLiteral("T%1").arg(i, 9, 10, QLatin1Char('0')), QStringLiteral("2024-05-21"), billCustomer(i),
              100000};
    });
  });
}

void CustomerDelete(benchmark::State& state) {
  const QString sql = QStringLiteral("DELETE FROM %1 WHERE \"ctmno\" = ?")
                          .arg(store().db->qualified(QStringLiteral("ST"), QStringLiteral("ctm")));
  alternate(state, [&] {
    ++g_round;
    // Customers spread over the file, most of them holding a bill or two.
    return batch(sql, [](int k) -> QVariantList {
      return {customerCode((qint64(g_round) * kBatch + k) * 104729 % rowCount())};
    });
  });
}

void FullReindex(benchmark::State& state) {
  alternate(state, [] {
    admin::Maintenance m(*store().db, store().dir.path());
    QString message;
    const Clock::time_point t = Clock::now();
    if (!m.claimOffline(&message) || !m.reindex(false, &message)) return -1.0;
    const double ms = msSince(t);
    m.releaseOffline();
    return ms;
  });
  state.counters["fill_s"] = store().fillSeconds;
}

}  // namespace

BENCHMARK(CustomerInsert)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK(BillInsert)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK(CustomerDelete)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK(FullReindex)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  bench::takeRowsFlag(&argc, argv);
  schema::registerAll();
  return bench::runBenchmarks(&argc, argv);
}
