// What the side tables cost a store's writes: the codes of no customer that the bills, receipts and
// advance receipts keep (and the goods names' pieces), against the same store without them. At
// --rows=N customers and N bills (100,000 unless told; a tenth as many receipts and advance
// receipts, one bill in fifty of a customer not on file):
// - customers added, bills added and customers removed: rounds of a batch of one statement a row
//   in one transaction, rolled back after, each side in turn (the side tables dropped inside the
//   transaction for the side without them), so that both work on the very same rows a moment
//   apart;
// - the full re-index of 系統資料索引管理, the tables declaring their side tables or none, in turns;
// - the bulk fill of the rows (the side tables made after it), once.
// Each benchmark's counters: with_ms, without_ms (medians) and ratio (with / without, the median of
// the rounds' ratios for the writes; bound 1.3).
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
#include "bench/numberedrows.h"
#include "frame/settings/globals.h"
#include "platform/db/database.h"
#include "schema/builder.h"

using namespace sp;

namespace {

int rowCount() { return bench::rows(100000); }
constexpr int kBatch = 300;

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
    const qint64 n = rowCount(), tenth = std::max(1, rowCount() / 10);
    auto q = [&](const char* t) { return db->qualified(QStringLiteral("ST"), QLatin1String(t)); };
    using bench::numberedCode;
    // The bills' customers: most on file, one in fifty not.
    const QString billCtm =
        QStringLiteral("CASE WHEN i % 50 = 7 THEN %1 ELSE %2 END")
            .arg(numberedCode(*db, "X", "i % 997"), numberedCode(*db, "C", QStringLiteral("i * 7919 % %1").arg(n)));
    const QStringList fills = {
        bench::insertNumbered(
            *db, q("ctm"), QStringLiteral("\"ctmno\", \"ctmname\", \"tel1\", \"addressc\""),
            numberedCode(*db, "C", "i") +
                QStringLiteral(", '客戶' || i || '有限公司', '02-' || i, '台北市中正路' || i || '號'"),
            n),
        bench::insertNumbered(*db, q("outp"), QStringLiteral("\"tradeno\", \"tradedate\", \"ctmno\", \"tamount\""),
                              numberedCode(*db, "S", "i") + QStringLiteral(", '2024-05-20', %1, 100000").arg(billCtm),
                              n),
        bench::insertNumbered(*db, q("cashin"), QStringLiteral("\"cashino\", \"datadate\", \"ctmno\", \"totpay\""),
                              numberedCode(*db, "K", "i") + QStringLiteral(", '2024-05-20', %1, 10000").arg(billCtm),
                              tenth),
        bench::insertNumbered(*db, q("preout"), QStringLiteral("\"cashino\", \"datadate\", \"ctmno\", \"cashpay\""),
                              numberedCode(*db, "A", "i") + QStringLiteral(", '2024-05-20', %1, 10000").arg(billCtm),
                              tenth),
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
        db->exec(
            QStringLiteral("DROP INDEX IF EXISTS %1.\"goods_goodpcna\"").arg(db::Database::quote(db->schemaOf("ST"))));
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

// One batch of statements in a transaction, timed, then rolled back: without the side tables they
// are dropped inside the transaction (and come back with the rollback), so that both sides work on
// the very same rows, in turns a moment apart. The first statement of a batch is not timed: it
// prepares the statement anew after the change of structure.
double batch(bool sides, const QString& sql, const std::function<QVariantList(int)>& binds) {
  Store& s = store();
  db::Database& db = *s.db;
  if (!db.begin()) return -1;
  if (!sides) db.dropSideTables(s.tables);
  bool ok = db.exec(sql, binds(0));
  const Clock::time_point t = Clock::now();
  for (int k = 1; ok && k <= kBatch; ++k) ok = db.exec(sql, binds(k));
  const double ms = msSince(t);
  db.rollback();
  return ok ? ms : -1;
}

// Rounds of both sides in turns (with, without; then without, with ...): the ratio of each round,
// whose two sides ran a moment apart, and the medians over the rounds.
void alternate(benchmark::State& state, const QString& sql, const std::function<QVariantList(int, int)>& binds) {
  std::vector<double> with, without, ratios;
  int round = 0;
  for (auto _ : state) {
    ++round;
    double ms[2] = {0, 0};
    for (bool on : {round % 2 == 1, round % 2 == 0}) {
      ms[on] = batch(on, sql, [&](int k) { return binds(round, k); });
      if (ms[on] < 0) {
        state.SkipWithError(qPrintable(store().db->lastError()));
        return;
      }
    }
    with.push_back(ms[1]);
    without.push_back(ms[0]);
    ratios.push_back(ms[1] / ms[0]);
    state.SetIterationTime(ms[1] / 1000.0);
  }
  state.counters["with_ms"] = median(with);
  state.counters["without_ms"] = median(without);
  state.counters["ratio"] = median(ratios);
  state.counters["rows"] = rowCount();
}

void CustomerInsert(benchmark::State& state) {
  alternate(state,
            QStringLiteral("INSERT INTO %1 (\"ctmno\", \"ctmname\", \"tel1\") VALUES (?, ?, ?)")
                .arg(store().db->qualified(QStringLiteral("ST"), QStringLiteral("ctm"))),
            [](int round, int k) -> QVariantList {
              // New codes, one in ten a code bills already hold.
              const QString no = k % 10 == 3
                                     ? QStringLiteral("X%1").arg((round * 31 + k) % 997, 7, 10, QLatin1Char('0'))
                                     : QStringLiteral("N%1").arg(round * (kBatch + 1) + k, 7, 10, QLatin1Char('0'));
              return {no, QStringLiteral("新客戶%1").arg(k), QStringLiteral("03-%1").arg(k)};
            });
}

void BillInsert(benchmark::State& state) {
  alternate(state,
            QStringLiteral("INSERT INTO %1 (\"tradeno\", \"tradedate\", \"ctmno\", \"tamount\") VALUES (?, ?, ?, ?)")
                .arg(store().db->qualified(QStringLiteral("ST"), QStringLiteral("outp"))),
            [](int round, int k) -> QVariantList {
              const qint64 i = qint64(round) * (kBatch + 1) + k;
              return {QStringLiteral("T%1").arg(i, 9, 10, QLatin1Char('0')), QStringLiteral("2024-05-21"),
                      billCustomer(i), 100000};
            });
}

void CustomerDelete(benchmark::State& state) {
  alternate(state,
            QStringLiteral("DELETE FROM %1 WHERE \"ctmno\" = ?")
                .arg(store().db->qualified(QStringLiteral("ST"), QStringLiteral("ctm"))),
            [](int round, int k) -> QVariantList {
              // Customers spread over the file, most of them holding a bill or two.
              return {customerCode((qint64(round) * (kBatch + 1) + k) * 104729 % rowCount())};
            });
}

// The whole run of 系統資料索引管理 over every table, the store's tables declaring their side tables
// or none, in turns.
void FullReindex(benchmark::State& state) {
  Store& s = store();
  std::vector<double> with, without;
  int round = 0;
  for (auto _ : state) {
    ++round;
    for (bool on : {round % 2 == 1, round % 2 == 0}) {
      s.setSides(on);
      admin::Maintenance m(*s.db, s.dir.path());
      QString message;
      const Clock::time_point t = Clock::now();
      const bool ok = m.claimOffline(&message) && m.reindex(false, &message);
      (on ? with : without).push_back(msSince(t));
      m.releaseOffline();
      if (!ok) {
        state.SkipWithError(qPrintable(message));
        return;
      }
    }
    state.SetIterationTime(with.back() / 1000.0);
  }
  s.setSides(true);
  state.counters["with_ms"] = median(with);
  state.counters["without_ms"] = median(without);
  state.counters["ratio"] = median(without) > 0 ? median(with) / median(without) : 0;
  state.counters["rows"] = rowCount();
  state.counters["fill_s"] = s.fillSeconds;
}

}  // namespace

BENCHMARK(CustomerInsert)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(BillInsert)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(CustomerDelete)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(FullReindex)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  bench::takeRowsFlag(&argc, argv);
  schema::registerAll();
  return bench::runBenchmarks(&argc, argv);
}
