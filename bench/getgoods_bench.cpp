// getgoods by name among many goods with Chinese names (--rows=N, 100,000 unless told): the query
// of the dialog's confirm ("contains" on goodname, bound) into its table of hits, and the same
// with a customer goods code among 20,000 customer lines, whatever the goods count.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>

#include "frame/globals.h"
#include "frame/msgbox.h"
#include "frame/settings.h"
#include "frame/workspace.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "sales/getgoods.h"
#include "schema/st_builder.h"
#include "bench/benchprogram.h"
#include "bench/benchsize.h"
#include "support/testdb.h"

using namespace sp;

namespace {

int goodsCount() { return bench::rows(100000); }
QString code(int i) { return QStringLiteral("G%1").arg(i, 7, 10, QLatin1Char('0')); }

struct Fixture : bench::BenchProgram {
  Fixture() : BenchProgram([](db::Database& d, QString* err) { return schema::_indexst(d, {}, err); }) {
    QRandomGenerator rng(7);
    db->begin();
    const QString sql = QStringLiteral("INSERT INTO %1 (\"goodno\", \"goodname\", \"spec\", \"unit\", \"supno\") "
                                       "VALUES (?, ?, ?, ?, ?)")
                            .arg(db->qualified(QStringLiteral("ST"), QStringLiteral("goods")));
    for (int i = 0; i < goodsCount(); ++i) {
      const QString name = bench::benchGoodsName(rng, i);
      db->exec(sql, {code(i), name, QStringLiteral("規格%1").arg(i % 50),
                     QStringLiteral("個"), QStringLiteral("S%1").arg(i % 300, 3, 10, QLatin1Char('0'))});
    }
    const QString cg = QStringLiteral("INSERT INTO %1 (\"ctmno\", \"goodno\", \"ctmgno\") VALUES (?, ?, ?)")
                           .arg(db->qualified(QStringLiteral("ST"), QStringLiteral("cgitem")));
    for (int i = 0; i < 20000; ++i)
      db->exec(cg, {QStringLiteral("C%1").arg(i % 20, 3, 10, QLatin1Char('0')),
                    code((i * 5) % goodsCount()), QStringLiteral("CX-%1").arg(i)});
    db->commit();
    if (!db->isSqlite()) db->exec(QStringLiteral("ANALYZE"));
  }
};

Fixture& fixture() {
  static Fixture f;
  return f;
}

void GetgoodsByName(benchmark::State& state, const char* name) {
  Fixture& f = fixture();
  sales::GoodsQueryCriteria c;
  c.name = QString::fromUtf8(name);
  int hits = 0;
  for (auto _ : state) {
    QString err;
    auto r = sales::GoodsQuery(*f.db).find(c, &err);
    if (!r) state.SkipWithError(qPrintable(err));
    hits = r ? r->count() : 0;
  }
  state.counters["hits"] = hits;
  state.SetLabel("goal < 50 ms");
}
BENCHMARK_CAPTURE(GetgoodsByName, two_characters, "珍珠")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(GetgoodsByName, one_character, "紅")->Unit(benchmark::kMillisecond);

void GetgoodsByCustomerCode(benchmark::State& state) {
  Fixture& f = fixture();
  sales::GoodsQueryCriteria c;
  c.ctmno = QStringLiteral("C007");
  c.ctmgno = QStringLiteral("CX-1");
  int hits = 0;
  for (auto _ : state) {
    QString err;
    auto r = sales::GoodsQuery(*f.db).find(c, &err);
    if (!r) state.SkipWithError(qPrintable(err));
    hits = r ? r->count() : 0;
  }
  state.counters["hits"] = hits;
  state.SetLabel("goal < 50 ms");
}
BENCHMARK(GetgoodsByCustomerCode)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  bench::takeRowsFlag(&argc, argv);
  QCoreApplication app(argc, argv);
  schema::registerSt();
  std::printf("backend: %s, goods: %d\n", sp::test::backendName(bench::benchBackend()), goodsCount());
  return bench::runBenchmarks(&argc, argv);
}
