// The goods pickers over many goods with Chinese names (--rows=N, 100,000 unless told): a code
// box's lookup, seekgood's first rows from a blank and from a middle start, a name-prefix quick
// find in the browse, goodsfmt's name search, and, for the record, the browse's opening (timed
// on its own by goodsbrowse_bench). Windows run offscreen.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>

#include "bench/benchprogram.h"
#include "bench/benchsize.h"
#include "bench/goodsfill.h"
#include "forms/framework/controls/keyfield.h"
#include "forms/framework/screens/formset.h"
#include "frame/data/workspace.h"
#include "frame/messages/msgbox.h"
#include "frame/settings/globals.h"
#include "frame/settings/settings.h"
#include "masters/goods/goodsbrowse.h"
#include "masters/goods/goodsfmtdialog.h"
#include "masters/goods/goodsseekwindow.h"
#include "masters/goods/seekgood.h"
#include "platform/db/database.h"
#include "schema/st_builder.h"
#include "support/testdb.h"

using namespace sp;

namespace {

int goodsCount() { return bench::rows(100000); }
QString code(int i) { return bench::goodsCode(i); }

struct Fixture : bench::BenchProgram {
  std::unique_ptr<forms::FormSet> caller;
  Fixture() : BenchProgram([](db::Database& d, QString* err) { return schema::_indexst(d, {}, err); }) {
    if (!bench::fillGoods(*db, goodsCount())) qFatal("no goods");
    caller = std::make_unique<forms::FormSet>(QStringLiteral("caller"), QStringLiteral("呼叫畫面"));
    caller->start();
  }
};

Fixture& fixture() {
  static Fixture f;
  return f;
}

void GoodsCodeLookup(benchmark::State& state) {
  Fixture& f = fixture();
  forms::KeyLookup lk;
  lk.showForm = QStringLiteral("seekgood");
  lk.showSelect = QStringLiteral("goods");
  lk.showOrder = QStringLiteral("goodn");
  lk.showKey = QStringLiteral("goodno");
  int i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        forms::lookupKey(f.caller->ws(), lk, code((i++ * 7919) % goodsCount()), forms::KeyMatch::Exact, true));
  }
}
BENCHMARK(GoodsCodeLookup)->Unit(benchmark::kMillisecond);

// Opening seekgood up to its first rows on screen (window built, first page read, shown).
void SeekgoodFirstRows(benchmark::State& state, bool middle) {
  Fixture& f = fixture();
  const QString start = middle ? code(goodsCount() / 2) : QString();
  for (auto _ : state) {
    masters::GoodsSeekWindow w(f.caller.get());
    if (!w.begin(start, 5, 20)) state.SkipWithError("seekgood did not open");
    w.show();
    QCoreApplication::processEvents();
    benchmark::DoNotOptimize(w.showGrid()->model()->rowCount());
    w.hide();
  }
  state.SetLabel("goal < 50 ms");
}
BENCHMARK_CAPTURE(SeekgoodFirstRows, blank, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SeekgoodFirstRows, middle, true)->Unit(benchmark::kMillisecond);

// Scrolling on through seekgood: the next page of 200 rows (from the start again at the end).
void SeekgoodNextPage(benchmark::State& state) {
  Fixture& f = fixture();
  std::unique_ptr<masters::GoodsSeekWindow> w;
  auto open = [&] {
    w = std::make_unique<masters::GoodsSeekWindow>(f.caller.get());
    w->begin(code(goodsCount() * 3 / 10), 5, 20);
  };
  open();
  for (auto _ : state) {
    if (!w->showGrid()->model()->canFetchMore({})) {
      state.PauseTiming();
      open();
      state.ResumeTiming();
    }
    w->showGrid()->model()->fetchMore({});
  }
  state.SetLabel("goal < 50 ms");
}
BENCHMARK(SeekgoodNextPage)->Unit(benchmark::kMillisecond)->Iterations(100);

// The browse sorted by name: a quick find on the first two characters of a name.
void BrowseNamePrefixFind(benchmark::State& state) {
  Fixture& f = fixture();
  masters::GoodsBrowse w(f.caller.get(), QString(20, QLatin1Char(' ')));
  if (!w.start()) state.SkipWithError("browse did not open");
  w.show();
  w.sortBox()->setEditText(QStringLiteral("貨品名稱"));
  const QStringList prefixes{QStringLiteral("珍珠"), QStringLiteral("紅茶"), QStringLiteral("抹香"),
                             QStringLiteral("焦糖")};
  int i = 0;
  for (auto _ : state) {
    w.findBox()->box()->setText(prefixes[i++ % prefixes.size()]);
    w.quickFind();
    QCoreApplication::processEvents();
    benchmark::DoNotOptimize(w.currentRow());
  }
}
BENCHMARK(BrowseNamePrefixFind)->Unit(benchmark::kMillisecond);

// For the record: the browse's opening (every goods, 19 columns) and its sort by name.
void BrowseOpen(benchmark::State& state) {
  Fixture& f = fixture();
  for (auto _ : state) {
    masters::GoodsBrowse w(f.caller.get(), QString(20, QLatin1Char(' ')));
    if (!w.start()) state.SkipWithError("browse did not open");
    w.show();
    QCoreApplication::processEvents();
    benchmark::DoNotOptimize(w.rows().count());
  }
}
BENCHMARK(BrowseOpen)->Unit(benchmark::kMillisecond)->Iterations(3);

void BrowseSortByName(benchmark::State& state) {
  Fixture& f = fixture();
  masters::GoodsBrowse w(f.caller.get(), QString(20, QLatin1Char(' ')));
  w.start();
  int i = 0;
  for (auto _ : state) w.sortBox()->setEditText(i++ % 2 ? QStringLiteral("貨品代號") : QStringLiteral("貨品名稱"));
}
BENCHMARK(BrowseSortByName)->Unit(benchmark::kMillisecond)->Iterations(4);

// goodsfmt's name search ("contains", into its table of whole goods rows): two common characters,
// a rare run of three, two characters no name holds, and one common character (every tenth name).
void GoodsfmtNameSearch(benchmark::State& state, const char* text) {
  Fixture& f = fixture();
  masters::GoodsSearchCriteria c;
  c.name = QString::fromUtf8(text);
  const masters::GoodsSearchOk ok = masters::goodsSearchOk(c);
  int hits = 0;
  for (auto _ : state) {
    const masters::GoodsSearchResult r =
        masters::searchGoods(f.caller->ws(), ok.conditions, [] { return QString(20, QLatin1Char(' ')); });
    hits = r.hits;
  }
  state.counters["hits"] = hits;
  state.SetLabel("goal < 50 ms");
}
BENCHMARK_CAPTURE(GoodsfmtNameSearch, common, "珍珠")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(GoodsfmtNameSearch, rare, "奶茶焦")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(GoodsfmtNameSearch, none, "沒有")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(GoodsfmtNameSearch, one_character, "焦")->Unit(benchmark::kMillisecond);

// The baseline of the same run: the same searches on a database without the name's piece index
// (built before it, or by an owner without the rights), which test every goods row. Last, as
// they drop the index.
void GoodsfmtWithoutPieceIndex(benchmark::State& state, const char* text) {
  Fixture& f = fixture();
  f.db->exec(f.db->isSqlite() ? QStringLiteral("DROP TRIGGER IF EXISTS \"goods_goodpcna_ins\"")
                              : QStringLiteral("DROP INDEX IF EXISTS %1.\"goods_goodpcna\"").arg(f.db->schemaOf("ST")));
  GoodsfmtNameSearch(state, text);
  state.SetLabel("baseline");
}
BENCHMARK_CAPTURE(GoodsfmtWithoutPieceIndex, common, "珍珠")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(GoodsfmtWithoutPieceIndex, rare, "奶茶焦")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(GoodsfmtWithoutPieceIndex, one_character, "焦")->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  bench::takeRowsFlag(&argc, argv);
  QApplication app(argc, argv);
  schema::registerSt();
  std::printf("backend: %s, goods: %d\n", sp::test::backendName(bench::benchBackend()), goodsCount());
  return bench::runBenchmarks(&argc, argv);
}
