// The table engine's lookups among the goods: a cursor on one code, and a name prefix through the
// name's tag. Goods on file: --rows=N or STOREPOS_BENCH_ROWS (100,000 unless told). The checkout
// save against the raw SQLite C API is checkout_bench's.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include "bench/benchsize.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "schema/st_builder.h"

using namespace sp;

namespace {

struct Fixture {
  QTemporaryDir dir;
  std::unique_ptr<db::Database> db;
  Fixture(int goods) {
    db::ConnectionSettings s;
    s.dataDir = dir.path();
    QString err;
    db = db::Database::open(s, &err);
    if (!db || !schema::_indexst(*db)) qFatal("cannot build ST: %s", qPrintable(err));
    db->begin();
    for (int i = 0; i < goods; ++i)
      db->exec(
          QStringLiteral("INSERT INTO \"main\".\"goods\" (\"goodno\", \"goodname\", \"quantity\") VALUES (?, ?, 0)"),
          {QStringLiteral("G%1").arg(i, 6, 10, QLatin1Char('0')), QStringLiteral("貨品%1").arg(i)});
    db->commit();
  }
};

Fixture& bigGoods() {
  static Fixture f(bench::rows(100000));
  return f;
}

void GoodsCodeLookup(benchmark::State& state) {
  Fixture& f = bigGoods();
  int i = 0;
  for (auto _ : state) {
    QString err;
    auto c =
        db::Cursor::openTable(*f.db, "goods", db::Buffering::Row, &err, QStringLiteral("\"goodno\" = ?"),
                              {QStringLiteral("G%1").arg((i++ * 7919) % bench::rows(100000), 6, 10, QLatin1Char('0'))});
    if (!c || c->count() != 1) state.SkipWithError("lookup failed");
  }
}

void GoodsNamePrefixSearch(benchmark::State& state) {
  Fixture& f = bigGoods();
  const db::TableDef* goods = db::Registry::instance().table(QStringLiteral("goods"));
  QList<db::FieldDef> cols{*goods->field(QStringLiteral("goodno")), *goods->field(QStringLiteral("goodname"))};
  int i = 0;
  for (auto _ : state) {
    const QString prefix = QStringLiteral("貨品%1").arg((i++ * 31) % 1000);
    QString err;
    // A range on the name tag finds the prefix through the index; the prefix test keeps exactly the matches.
    auto c = db::Cursor::fromQuery(*f.db,
                                   QStringLiteral("SELECT \"goodno\", \"goodname\" FROM \"main\".\"goods\" WHERE "
                                                  "\"goodname\" >= ? AND %1 ORDER BY \"goodname\" LIMIT 50")
                                       .arg(f.db->startsWith(QStringLiteral("\"goodname\""), QStringLiteral("?"))),
                                   {prefix, prefix, prefix}, cols, &err);
    if (!c || c->isEmpty()) state.SkipWithError(qPrintable(err.isEmpty() ? QStringLiteral("no rows") : err));
  }
}

}  // namespace

BENCHMARK(GoodsCodeLookup)->Unit(benchmark::kMicrosecond);
BENCHMARK(GoodsNamePrefixSearch)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  bench::takeRowsFlag(&argc, argv);
  schema::registerSt();
  ::benchmark::Initialize(&argc, argv);
  ::benchmark::RunSpecifiedBenchmarks();
  ::benchmark::Shutdown();
  return 0;
}
