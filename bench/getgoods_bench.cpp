// getgoods by name among many goods with Chinese names (--rows=N, 100,000 unless told): the query
// of the dialog's confirm ("contains" on goodname, bound) into its table of hits, and the same
// with a customer goods code among 20,000 customer lines, whatever the goods count.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>

#include "bench/benchprogram.h"
#include "bench/benchsize.h"
#include "bench/goodsfill.h"
#include "frame/data/workspace.h"
#include "frame/messages/msgbox.h"
#include "frame/settings/globals.h"
#include "frame/settings/settings.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "sales/dialogs/goods/getgoods.h"
#include "sales/dialogs/goods/goodshitpages.h"
#include "sales/dialogs/goods/goodsquery.h"
#include "schema/st_builder.h"
#include "support/testdb.h"

using namespace sp;

namespace {

int goodsCount() { return bench::rows(100000); }

struct Fixture : bench::BenchProgram {
  Fixture() : BenchProgram([](db::Database& d, QString* err) { return schema::_indexst(d, {}, err); }) {
    const int n = goodsCount();
    if (!bench::fillGoods(*db, n)) qFatal("no goods");
    // 20,000 customer lines, a thousand for each of 20 customers, whatever the goods count.
    if (!bench::fillRows(*db, QStringLiteral("cgitem"), {"ctmno", "goodno", "ctmgno"}, 20000, [n](int i) {
          return QVariantList{QStringLiteral("C%1").arg(i % 20, 3, 10, QLatin1Char('0')), bench::goodsCode((i * 5) % n),
                              QStringLiteral("CX-%1").arg(i)};
        }))
      qFatal("no customer lines");
    if (!db->isSqlite()) db->exec(QStringLiteral("VACUUM ANALYZE"));
  }
};

Fixture& fixture() {
  static Fixture f;
  return f;
}

// What the dialog's confirm reads for a name: the first page of hits, which its list shows.
void GetgoodsByName(benchmark::State& state, const char* name) {
  Fixture& f = fixture();
  sales::GoodsQueryCriteria c;
  c.name = QString::fromUtf8(name);
  int hits = 0;
  for (auto _ : state) {
    QString err;
    sales::GoodsHitPages pages(*f.db, c);
    auto r = db::Cursor::inMemory(sales::GoodsQuery::resultFields(*f.db));
    if (pages.fetch(*r, sales::GoodsHitPages::kPage, &err) < 0) state.SkipWithError(qPrintable(err));
    hits = r->count();
  }
  state.counters["hits"] = hits;
  state.SetLabel("goal < 50 ms");
}
BENCHMARK_CAPTURE(GetgoodsByName, two_characters, "珍珠")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(GetgoodsByName, one_character, "紅")->Unit(benchmark::kMillisecond);

// The baseline: every hit of one character read into one cursor, as the confirm used to.
void GetgoodsEveryHit(benchmark::State& state) {
  Fixture& f = fixture();
  sales::GoodsQueryCriteria c;
  c.name = QStringLiteral("紅");
  int hits = 0;
  for (auto _ : state) {
    QString err;
    auto r = sales::GoodsQuery(*f.db).find(c, &err);
    if (!r) state.SkipWithError(qPrintable(err));
    hits = r ? r->count() : 0;
  }
  state.counters["hits"] = hits;
  state.SetLabel("baseline");
}
BENCHMARK(GetgoodsEveryHit)->Unit(benchmark::kMillisecond)->Iterations(3);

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
