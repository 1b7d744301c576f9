// lookgoodbrs over many goods with Chinese names (--rows=N, 100,000 unless told): the opening up
// to its first page on screen, a sort, a quick find far down the list and scrolling on, each
// beside its goal, and, as the baseline of the same run, one read of every goods row's browse
// columns, which is what the opening used to cost.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QRandomGenerator>
#include <cstdio>

#include "bench/benchprogram.h"
#include "bench/benchsize.h"
#include "bench/goodsfill.h"
#include "forms/framework/screens/formset.h"
#include "frame/messages/msgbox.h"
#include "masters/goods/browserows.h"
#include "masters/goods/goodsbrowse.h"
#include "platform/db/database.h"
#include "schema/st_builder.h"
#include "support/testdb.h"

using namespace sp;

namespace {

int goodsCount() { return bench::rows(100000); }

struct Fixture : bench::BenchProgram {
  std::unique_ptr<forms::FormSet> caller;
  Fixture() : BenchProgram([](db::Database& d, QString* err) { return schema::_indexst(d, {}, err); }) {
    const bool ok = bench::fillRows(*db, QStringLiteral("sup"), {"supno", "supname"}, 300, [](int i) {
      return QVariantList{QStringLiteral("S%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("供應商%1").arg(i)};
    });
    if (!ok || !bench::fillGoods(*db, goodsCount())) qFatal("no goods");
    caller = std::make_unique<forms::FormSet>(QStringLiteral("caller"), QStringLiteral("呼叫畫面"));
    caller->start();
  }
};

Fixture& fixture() {
  static Fixture f;
  return f;
}

const QString kBlank(20, QLatin1Char(' '));

// Opening up to the first page on screen.
void BrowseOpen(benchmark::State& state) {
  Fixture& f = fixture();
  int rows = 0;
  for (auto _ : state) {
    masters::GoodsBrowse w(f.caller.get(), kBlank);
    if (!w.start()) state.SkipWithError("browse did not open");
    w.show();
    QCoreApplication::processEvents();
    rows = w.rows().count();
    w.hide();
  }
  state.counters["rows"] = rows;
  state.SetLabel("goal < 50 ms");
}
BENCHMARK(BrowseOpen)->Unit(benchmark::kMillisecond)->Iterations(10);

// A sort chosen, up to its first page on screen.
void BrowseSort(benchmark::State& state) {
  Fixture& f = fixture();
  masters::GoodsBrowse w(f.caller.get(), kBlank);
  w.start();
  w.show();
  const QStringList sorts{QStringLiteral("貨品名稱"), QStringLiteral("規格"), QStringLiteral("主供應商"),
                          QStringLiteral("貨品代號")};
  int i = 0;
  for (auto _ : state) {
    w.sortBox()->setEditText(sorts[i++ % sorts.size()]);
    QCoreApplication::processEvents();
  }
  state.SetLabel("goal < 50 ms");
}
BENCHMARK(BrowseSort)->Unit(benchmark::kMillisecond)->Iterations(8);

// A quick find by name, landing anywhere in the list, shown.
void BrowseQuickFind(benchmark::State& state) {
  Fixture& f = fixture();
  masters::GoodsBrowse w(f.caller.get(), kBlank);
  w.start();
  w.show();
  w.sortBox()->setEditText(QStringLiteral("貨品名稱"));
  const QStringList prefixes{QStringLiteral("珍珠"), QStringLiteral("焦糖"), QStringLiteral("紅茶"),
                             QStringLiteral("椰子")};
  int i = 0;
  for (auto _ : state) {
    w.findBox()->box()->setText(prefixes[i++ % prefixes.size()]);
    w.quickFind();
    QCoreApplication::processEvents();
    benchmark::DoNotOptimize(w.currentRow());
  }
  state.SetLabel("goal < 50 ms");
}
BENCHMARK(BrowseQuickFind)->Unit(benchmark::kMillisecond)->Iterations(8);

// A quick find by code far down the list (nine tenths of the way), shown, and the page above
// it read when the grid scrolls up to its top.
void BrowseQuickFindFarDown(benchmark::State& state) {
  Fixture& f = fixture();
  masters::GoodsBrowse w(f.caller.get(), kBlank);
  w.start();
  w.show();
  int i = 0;
  for (auto _ : state) {
    w.findBox()->box()->setText(bench::goodsCode(goodsCount() * 9 / 10 + i++ % 100));
    w.quickFind();
    QCoreApplication::processEvents();
    benchmark::DoNotOptimize(w.currentRow());
  }
  state.SetLabel("goal < 50 ms");
}
BENCHMARK(BrowseQuickFindFarDown)->Unit(benchmark::kMillisecond)->Iterations(8);

void BrowseScrollUpFromFarDown(benchmark::State& state) {
  Fixture& f = fixture();
  masters::GoodsBrowse w(f.caller.get(), kBlank);
  w.start();
  w.show();
  w.findBox()->box()->setText(bench::goodsCode(goodsCount() * 9 / 10));
  w.quickFind();
  for (auto _ : state) {
    w.grid()->scrollToTop();
    QCoreApplication::processEvents();
  }
  state.counters["rows"] = w.rows().count();
  state.SetLabel("goal < 50 ms");
}
BENCHMARK(BrowseScrollUpFromFarDown)->Unit(benchmark::kMillisecond)->Iterations(8);

// The baseline of the same run: counting the rows before a code far down on the index, which
// is what the quick find cost when it placed the found row by its count.
void CountBeforeFarDown(benchmark::State& state) {
  Fixture& f = fixture();
  const QString sql = QStringLiteral("SELECT COUNT(*) FROM %1 AS g WHERE %2 < %3")
                          .arg(f.db->qualified(QStringLiteral("ST"), QStringLiteral("goods")),
                               f.db->isSqlite() ? QStringLiteral("g.\"goodno\"") : f.db->big5Order("g.\"goodno\""),
                               f.db->isSqlite() ? QStringLiteral("?") : f.db->big5Order("CAST(? AS TEXT)"));
  int i = 0;
  for (auto _ : state)
    benchmark::DoNotOptimize(f.db->scalar(sql, {bench::goodsCode(goodsCount() * 9 / 10 + i++ % 100)}));
  state.SetLabel("baseline");
}
BENCHMARK(CountBeforeFarDown)->Unit(benchmark::kMillisecond)->Iterations(8);

// Scrolling on from a quick find in the middle: the next page of rows.
void BrowseNextPage(benchmark::State& state) {
  Fixture& f = fixture();
  masters::GoodsBrowse w(f.caller.get(), kBlank);
  w.start();
  w.sortBox()->setEditText(QStringLiteral("規格"));
  auto find = [&] {
    w.findBox()->box()->setText(QStringLiteral("規格3"));
    w.quickFind();
  };
  find();
  for (auto _ : state) {
    if (!w.model()->canFetchMore({})) {
      state.PauseTiming();
      w.sortBox()->setEditText(QStringLiteral("貨品代號"));
      w.sortBox()->setEditText(QStringLiteral("規格"));
      find();
      state.ResumeTiming();
    }
    w.model()->fetchMore({});
  }
  state.SetLabel("goal < 50 ms");
}
BENCHMARK(BrowseNextPage)->Unit(benchmark::kMillisecond)->Iterations(20);

// The baseline: every goods row's 19 browse columns in one read, sorted by code. Last, so that
// the memory it takes and gives back weighs on no other figure.
void WholeTableRead(benchmark::State& state) {
  Fixture& f = fixture();
  QStringList cols;
  for (const masters::BrowseRows::Column& c : masters::BrowseRows::columns())
    cols << (c.field == QLatin1String("supname") ? QStringLiteral("s.\"supname\"")
                                                 : QStringLiteral("g.") + db::Database::quote(c.field));
  const QString sql =
      QStringLiteral(
          "SELECT %1 FROM %2 AS g LEFT JOIN (SELECT \"supno\", MIN(\"supname\") AS \"supname\" FROM %3 "
          "GROUP BY \"supno\") AS s ON s.\"supno\" = g.\"supno\" ORDER BY %4, g.\"_rowid\"")
          .arg(cols.join(QStringLiteral(", ")), f.db->qualified(QStringLiteral("ST"), QStringLiteral("goods")),
               f.db->qualified(QStringLiteral("ST"), QStringLiteral("sup")),
               f.db->big5Order(QStringLiteral("g.\"goodno\"")));
  for (auto _ : state) {
    QList<QVariantList> rows;
    f.db->select(sql, {}, &rows);
    benchmark::DoNotOptimize(rows.size());
  }
  state.SetLabel("baseline");
}
BENCHMARK(WholeTableRead)->Unit(benchmark::kMillisecond)->Iterations(3);

// With STOREPOS_BENCH_PLANS=1: the plan of every page read of every sort, run (EXPLAIN ANALYZE
// on PostgreSQL), to see that each is a range of an index and no sort of the goods.
void printPlans() {
  Fixture& f = fixture();
  masters::BrowseRows rows;
  if (!rows.load(*f.db)) return;
  const bool pg = !f.db->isSqlite();
  const QString middle = bench::goodsCode(goodsCount() / 2);
  for (const QString& item : masters::BrowseRows::sortItems()) {
    rows.sortBy(masters::BrowseRows::sortColumn(item));
    const QStringList statements = rows.pageStatements();
    for (int k = 0; k < statements.size(); ++k) {
      QString sql = statements[k];
      const qsizetype marks = sql.count(QLatin1Char('?'));
      for (qsizetype m = 0; m < marks; ++m)
        sql.replace(sql.indexOf(QLatin1Char('?')), 1,
                    (k == 1 || k == 2) && m + 1 == marks ? QString::number(goodsCount() / 2)
                                                         : QLatin1Char('\'') + middle + QLatin1Char('\''));
      QList<QVariantList> plan;
      f.db->select((pg ? QStringLiteral("EXPLAIN (ANALYZE, COSTS OFF) ") : QStringLiteral("EXPLAIN QUERY PLAN ")) + sql,
                   {}, &plan);
      std::printf("-- %s, %s\n", qPrintable(item),
                  k == 0   ? "first page"
                  : k == 1 ? "page after a row"
                  : k == 2 ? "page before a row"
                           : "quick find");
      for (const QVariantList& r : plan) std::printf("   %s\n", qPrintable((pg ? r.value(0) : r.value(3)).toString()));
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  bench::takeRowsFlag(&argc, argv);
  QApplication app(argc, argv);
  schema::registerSt();
  std::printf("backend: %s, goods: %d\n", sp::test::backendName(bench::benchBackend()), goodsCount());
  if (qEnvironmentVariableIntValue("STOREPOS_BENCH_PLANS") == 1) printPlans();
  return bench::runBenchmarks(&argc, argv);
}
