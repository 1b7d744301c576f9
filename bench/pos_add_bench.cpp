// One add on the ordering screen over 100,000 goods (with barcodes, stop-sale rows and combo
// meals) on a bill of 50 lines: the tile touch or the keypad's entry through the add rule to
// the new grid row and the totals box. Plain goods, a combo of three, a barcode, a composite
// barcode. Windows run offscreen; the pole display is off this path. The shown cases add with the
// screen on view and take the repaint the add causes. Goods on file: --rows=N or
// STOREPOS_BENCH_ROWS (100,000; a multiple of 100 keeps one combo in a hundred).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTableView>
#include <QTemporaryDir>
#include <cstdio>

#include "bench/benchprogram.h"
#include "bench/benchsize.h"
#include "bench/bulkload.h"
#include "forms/framework/inputs/goodstile.h"
#include "frame/messages/msgbox.h"
#include "frame/settings/globals.h"
#include "frame/settings/settings.h"
#include "frame/settings/settingscatalog.h"
#include "platform/db/database.h"
#include "pos/orderingscreen.h"
#include "pos/widgets/orderlinesmodel.h"
#include "schema/ga_builder.h"
#include "schema/st_builder.h"
#include "schema/tax_tables.h"
#include "support/testdb.h"

using namespace sp;
namespace st = frame::setting;

namespace {

constexpr int kBillLines = 50;

int goodsRows() { return bench::rows(100000); }
QString code(int i) { return QStringLiteral("G%1").arg(i % goodsRows(), 6, 10, QLatin1Char('0')); }
QString barcode(int i) { return QStringLiteral("471%1").arg(i % bench::rows(100000), 10, 10, QLatin1Char('0')); }
bool isCombo(int i) { return i % 100 == 7; }

struct Fixture : bench::BenchProgram {
  pos::OrderingScreen* screen = nullptr;

  Fixture()
      : BenchProgram([](db::Database& d, QString* err) {
          return schema::_indexst(d, {}, err) && schema::_indextax(d, {}, err) && schema::_indexga(d, {}, err);
        }) {
    frame::globals().xtoday = QDate(2024, 5, 20);
    const QString pool = QStringLiteral("紅綠奶茶咖啡檸檬蜂蜜珍珠冰熱大中小杯鮮果汁烏龍抹香草莓芒椰子巧克力焦糖");
    auto table = [&](const char* t) { return db->qualified(QStringLiteral("ST"), QLatin1String(t)); };
    const QString goods =
        QStringLiteral(
            "INSERT INTO %1 (\"goodno\", \"goodname\", \"listprice\", \"listprice1\", \"cost\", \"scost\", "
            "\"gbarcode\", \"kindno\", \"cobmk\", \"pgmark\") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
            .arg(table("goods"));
    const QString stop =
        QStringLiteral("INSERT INTO %1 (\"goodno\", \"gmark\", \"besdate\", \"eesdate\") VALUES (?, ?, ?, ?)")
            .arg(table("endsales"));
    const QString bom = QStringLiteral("INSERT INTO %1 (\"prodno\") VALUES (?)").arg(table("bom"));
    const QString bitem =
        QStringLiteral("INSERT INTO %1 (\"prodno\", \"goodno\", \"bomqty\", \"line_no\") VALUES (?, ?, ?, ?)")
            .arg(table("bitem"));
    const int rows = goodsRows();
    const bool loaded = bench::bulkLoad(*db, QStringLiteral("goods"), [&] {
      db->begin();
      for (int i = 0; i < rows; ++i) {
        QString name;
        for (int k = 0; k < 2 + i % 4; ++k) name += pool.at((i * 7 + k * 13) % pool.size());
        db->exec(goods, {code(i), name, 50 + i % 200, 45 + i % 200, 20, 18, barcode(i), QStringLiteral("飲料"),
                         isCombo(i) ? 1 : 0, 0});
        // Every tenth item has a stop-sale row; one in three of them stopped today.
        if (i % 10 == 3)
          db->exec(stop, {code(i), i % 30 == 3 ? 0 : 1, QDate(2024, 5, 1),
                          i % 30 == 3 ? QDate(2024, 5, 31) : QDate(2024, 5, 10)});
        if (isCombo(i)) {
          db->exec(bom, {code(i)});
          for (int k = 1; k <= 3; ++k) db->exec(bitem, {code(i), code(i + k * 11), 1, k});
        }
      }
      return db->commit();
    });
    if (!loaded) qFatal("cannot fill the goods");
    if (!db->isSqlite())
      for (const char* t : {"goods", "endsales", "bom", "bitem"}) db->exec(QStringLiteral("ANALYZE %1").arg(table(t)));

    st::put(st::comboauto, '1');
    st::put(st::cbgoodpos, 2);
    st::put(st::cbgoodlen, 7);
    st::put(st::cbpricepos, 9);
    st::put(st::cbpricelen, 5);
    screen = new pos::OrderingScreen;
    if (!screen->start()) qFatal("cannot open the ordering screen");
    for (int i = 0; i < kBillLines; ++i) screen->parts().adding->addGoods(code(1000 + i * 10), false);
    if (screen->bill().lineCount() != kBillLines) qFatal("the bill has %d lines", screen->bill().lineCount());
    QApplication::processEvents();
  }
};

Fixture& fixture() {
  static Fixture f;
  return f;
}

// Runs one add per iteration, reads the new grid row and the totals box as the screen shows
// them, and takes the lines off again (untimed) so that every add meets a 50-line bill.
// Shown: the screen is on view and each add takes the repaint it causes.
template <class Add>
void runAdds(benchmark::State& state, Add add, int linesPerAdd, bool shown = false) {
  Fixture& f = fixture();
  pos::OrderingScreen& s = *f.screen;
  QAbstractItemModel* model = s.grid()->model();
  if (shown) {
    s.show();
    QApplication::processEvents();
  }
  QString shownText;
  for (auto _ : state) {
    add(s);
    if (shown) QApplication::processEvents();
    const int row = model->rowCount() - linesPerAdd;
    shownText = model->index(row, 1).data().toString() + model->index(row, 5).data().toString() +
                s.boxText(QStringLiteral("Stextbox3"));
    benchmark::DoNotOptimize(shownText);
    state.PauseTiming();
    if (s.bill().lineCount() != kBillLines + linesPerAdd) state.SkipWithError("the add did not add its lines");
    while (s.bill().lineCount() > kBillLines) s.bill().removeLine(s.bill().lineCount() - 1);
    s.bill().billtotals();
    QApplication::processEvents();
    state.ResumeTiming();
  }
  if (shown) {
    s.hide();
    QApplication::processEvents();
  }
}

void TilePlain(benchmark::State& state) {
  st::put(st::combarcode, '0');
  pos::OrderingScreen& s = *fixture().screen;
  forms::GoodsTile* tile = s.tile(1);
  int i = 0;
  runAdds(
      state, [&](pos::OrderingScreen&) { emit tile->touched(code(20000 + (i++ % 5000) * 10)); }, 1);
}
BENCHMARK(TilePlain)->Unit(benchmark::kMillisecond);

void TileComboOfThree(benchmark::State& state) {
  st::put(st::combarcode, '0');
  pos::OrderingScreen& s = *fixture().screen;
  forms::GoodsTile* tile = s.tile(2);
  int i = 0;
  runAdds(
      state, [&](pos::OrderingScreen&) { emit tile->touched(code(30007 + (i++ % 500) * 100)); }, 4);
}
BENCHMARK(TileComboOfThree)->Unit(benchmark::kMillisecond);

void TilePlainShown(benchmark::State& state) {
  st::put(st::combarcode, '0');
  pos::OrderingScreen& s = *fixture().screen;
  forms::GoodsTile* tile = s.tile(1);
  int i = 0;
  runAdds(
      state, [&](pos::OrderingScreen&) { emit tile->touched(code(20000 + (i++ % 5000) * 10)); }, 1, true);
}
BENCHMARK(TilePlainShown)->Unit(benchmark::kMillisecond);

void TileComboOfThreeShown(benchmark::State& state) {
  st::put(st::combarcode, '0');
  pos::OrderingScreen& s = *fixture().screen;
  forms::GoodsTile* tile = s.tile(2);
  int i = 0;
  runAdds(
      state, [&](pos::OrderingScreen&) { emit tile->touched(code(30007 + (i++ % 500) * 100)); }, 4, true);
}
BENCHMARK(TileComboOfThreeShown)->Unit(benchmark::kMillisecond);

void KeypadBarcode(benchmark::State& state) {
  st::put(st::combarcode, '0');
  int i = 0;
  runAdds(
      state, [&](pos::OrderingScreen& s) { s.parts().adding->addGoods(barcode(40001 + (i++ % 5000) * 10), false); }, 1);
}
BENCHMARK(KeypadBarcode)->Unit(benchmark::kMillisecond);

void KeypadComposite(benchmark::State& state) {
  st::put(st::combarcode, '1');
  int i = 0;
  runAdds(
      state,
      [&](pos::OrderingScreen& s) {
        s.parts().adding->addGoods(QStringLiteral("2") + code(50002 + (i++ % 4000) * 10) + QStringLiteral("001505"),
                                   false);
      },
      1);
  st::put(st::combarcode, '0');
}
BENCHMARK(KeypadComposite)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  bench::takeRowsFlag(&argc, argv);
  schema::registerSt();
  std::printf("backend: %s\n", sp::test::backendName(bench::benchBackend()));
  return bench::runBenchmarks(&argc, argv);
}
