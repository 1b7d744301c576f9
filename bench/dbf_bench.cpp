// Table files: writing and reading a 100,000-row table with Big5 text, numbers, dates and a memo
// field, as an exchange file of a whole goods list would be. Reports rows per second.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "platform/db/decimal.h"
#include "platform/dbf/dbf.h"

using namespace sp;

namespace {

// Times the DBF writer and reader on one made-up table that goes through a temporary directory.
// makeTable builds the rows outside the timed loops; the write benchmark saves them over and over
// to one path, while the read benchmark saves them once and then loads that file again and again.
constexpr int kRows = 100000;

dbf::Table makeTable() {
  dbf::Table t;
  t.fields = {dbf::Field::text("GOODNO", 20),     dbf::Field::text("GOODNAME", 40),    dbf::Field::number("QTY", 13, 3),
              dbf::Field::number("PRICE", 14, 4), dbf::Field::ofType("DATADATE", 'D'), dbf::Field::ofType("GMARK", 'I'),
              dbf::Field::ofType("OK", 'L'),      dbf::Field::ofType("REM", 'M')};
  t.rows.reserve(kRows);
  for (int i = 0; i < kRows; ++i) {
    dbf::Row r;
    // Values stand in the order of t.fields, and the two decimals have as many places as their
    // fields: row 5 has QTY 35 scaled by 3, or 0.035, and PRICE 1234572 scaled by 4, or 123.4572.
    r.values = {QStringLiteral("G%1").arg(i, 8, 10, QLatin1Char('0')),
                QStringLiteral("測試貨品名稱%1號").arg(i),
                QVariant::fromValue(db::Decimal::fromScaled(i * 7 % 100000, 3)),
                QVariant::fromValue(db::Decimal::fromScaled(1234567 + i, 4)),
                QDate(2024, 1, 1).addDays(i % 365),
                i % 2,
                i % 3 == 0,
                QStringLiteral("備註第%1列,內容稍長一些以佔用一個以上的區塊。").arg(i)};
    t.rows.append(std::move(r));
  }
  return t;
}

void BM_DbfWrite(benchmark::State& state) {
  QTemporaryDir dir;
  const dbf::Table t = makeTable();
  const QString path = dir.filePath("goods.dbf");
  for (auto _ : state) {
    QString err;
    if (!dbf::write(path, t, &err)) state.SkipWithError(qPrintable(err));
  }
  // kIsRate divides by the elapsed time, wall time here through UseRealTime, so waiting for the
  // disk counts: 10 passes in 2 seconds give 500,000 rows/s.
  state.counters["rows/s"] =
      benchmark::Counter(double(kRows) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DbfWrite)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();

void BM_DbfRead(benchmark::State& state) {
  QTemporaryDir dir;
  const QString path = dir.filePath("goods.dbf");
  QString err;
  if (!dbf::write(path, makeTable(), &err)) {
    state.SkipWithError(qPrintable(err));
    return;
  }
  for (auto _ : state) {
    // A fresh table per pass keeps rows of the last one out; freeing it is timed too.
    dbf::Table t;
    if (!dbf::read(path, &t, &err)) state.SkipWithError(qPrintable(err));
    benchmark::DoNotOptimize(t.rows.size());
  }
  state.counters["rows/s"] =
      benchmark::Counter(double(kRows) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DbfRead)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
