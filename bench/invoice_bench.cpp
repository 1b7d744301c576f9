// A checkout-sized save (one bill number, one header, eight lines, eight stock postings, one
// customer balance, one receipt with one line) with and without one invoice number taken inside
// it; prints both medians and their ratio.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <vector>

#include "checkout_save.h"
#include "invoice/invoicenumbers.h"
#include "invoice/precplist.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/db/savetransaction.h"
#include "platform/db/values.h"
#include "schema/st_builder.h"
#include "schema/tax_tables.h"

using namespace sp;

namespace {

// Times two database jobs, saving a checkout and building a month's invoice status list, each
// against a temporary database that the fixture creates and seeds before the timed loop. The
// checkout benchmark takes an argument of 0 or 1, which decides whether the save gets a callback
// that draws an invoice number. Results leave the benchmarks through file-level variables that
// main reads after the run, so a variable still at zero means its benchmark gave no figure.
struct Fixture {
  QTemporaryDir dir;
  // Declared after dir, so it is destroyed first and the database closes before its folder is
  // removed.
  std::unique_ptr<db::Database> db;
  Fixture() {
    db::ConnectionSettings s;
    s.dataDir = dir.path();
    QString err;
    db = db::Database::open(s, &err);
    if (!db || !schema::_indextax(*db, {}, &err) || !schema::_indexst(*db, {}, &err))
      qFatal("cannot build: %s", qPrintable(err));
    db->begin();
    for (int i = 0; i < 100; ++i)
      db->exec(QStringLiteral("INSERT INTO %1 (\"goodno\", \"goodname\", \"quantity\") VALUES (?, ?, 0)")
                   .arg(db->qualified("ST", "goods")),
               {QStringLiteral("G%1").arg(i, 6, 10, QLatin1Char('0')), QStringLiteral("貨品%1").arg(i)});
    db->exec(QStringLiteral("INSERT INTO %1 (\"ctmno\") VALUES ('C1')").arg(db->qualified("ST", "ctm")));
    db->exec(QStringLiteral("INSERT INTO %1 (\"outseqno\") VALUES ('A00000')").arg(db->qualified("ST", "seqno")));
    db->exec(QStringLiteral(
                 "INSERT INTO %1 (\"tradeno\", \"rphead3\", \"init3\", \"final3\", \"rphead2\", \"init2\", \"final2\", "
                 "\"rfixmark\", \"clsmark\") VALUES ('0001', 'KM', '00000001', '99999999', 'AB', '00000001', "
                 "'99999999', 1, 0)")
                 .arg(db->qualified("TAX", "recpseq")));
    db->commit();
  }
};

// Counts on across runs, because the library may call the benchmark several times to reach its
// minimum time. The first save gets bill number B000000001.
int g_bill = 0;
double g_median[2] = {0, 0};  // without, with

void CheckoutSave(benchmark::State& state) {
  const bool withInvoice = state.range(0) != 0;
  Fixture f;
  invoice::InvoiceNumbers numbers(f.db.get());
  bench::CheckoutSave save(*f.db);
  std::vector<double> ms;
  for (auto _ : state) {
    QElapsedTimer t;
    t.start();
    const QString no = QStringLiteral("B%1").arg(++g_bill, 9, 10, QLatin1Char('0'));
    // Stays empty for argument 0. For argument 1 it returns false when no number could be taken or
    // the header refuses it.
    std::function<bool()> take;
    if (withInvoice)
      take = [&] {
        const invoice::TakeResult r = numbers.take(QStringLiteral("0001"), invoice::RangeKind::Triplicate, no);
        return r.ok() && save.header().setValue("recpno", r.number);
      };
    const auto r = save.run(no, take);
    if (!r.ok) state.SkipWithError(qPrintable(r.error));
    ms.push_back(t.nsecsElapsed() / 1e6);
  }
  std::sort(ms.begin(), ms.end());
  // For an even count this is the upper of the two middle samples: eight samples give index 4, the
  // fifth smallest. No samples give 0, which main treats as no result.
  const double median = ms.empty() ? 0 : ms[ms.size() / 2];
  g_median[withInvoice ? 1 : 0] = median;
  state.counters["median_ms"] = median;
}

double g_statusSeconds = 0;

// The status list over a month of 30,000 bills on two tracks and four purchase records.
void StatusListMonth(benchmark::State& state) {
  Fixture f;
  f.db->begin();
  // Range r runs from r * 10000 + 1 to (r + 1) * 10000, so r = 1 gives 00010001 to 00020000 on
  // both KM and AB. Neighbouring ranges touch without overlapping.
  for (int r = 0; r < 4; ++r)
    f.db->exec(QStringLiteral(
                   "INSERT INTO %1 (\"tradeno\", \"titleno\", \"brecpmoth\", \"erecpmoth\", \"rphead3\", \"init3\", "
                   "\"final3\", \"rphead2\", \"init2\", \"final2\") VALUES (?, 'C1', '11305', '11306', 'KM', ?, ?, "
                   "'AB', ?, ?)")
                   .arg(f.db->qualified("TAX", "recpseq")),
               {QStringLiteral("S%1").arg(r), QStringLiteral("%1").arg(r * 10000 + 1, 8, 10, QLatin1Char('0')),
                QStringLiteral("%1").arg((r + 1) * 10000, 8, 10, QLatin1Char('0')),
                QStringLiteral("%1").arg(r * 10000 + 1, 8, 10, QLatin1Char('0')),
                QStringLiteral("%1").arg((r + 1) * 10000, 8, 10, QLatin1Char('0'))});
  const QString outp = f.db->qualified("ST", "outp");
  const db::FieldDef& dateField = *f.db->tableDef(QStringLiteral("outp"))->field(QStringLiteral("tradedate"));
  for (int i = 0; i < 30000; ++i) {
    // Every third bill is on AB with taxmark 2, the rest on KM with taxmark 1. The digits come
    // from i + 1 on both, so bill 0 takes AB00000001 and bill 1 takes KM00000002, and each prefix
    // has gaps where the other was used.
    const bool dup = i % 3 == 0;
    f.db->exec(
        QStringLiteral("INSERT INTO %1 (\"tradeno\", \"tradedate\", \"taxmark\", \"recpno\", \"moneypay\", \"crdpay\") "
                       "VALUES (?, ?, ?, ?, ?, ?)")
            .arg(outp),
        {QStringLiteral("B%1").arg(i, 9, 10, QLatin1Char('0')), db::toStorage(dateField, QDate(2024, 5, 1 + i % 31)),
         dup ? 2 : 1,
         (dup ? QStringLiteral("AB") : QStringLiteral("KM")) + QStringLiteral("%1").arg(i + 1, 8, 10, QLatin1Char('0')),
         db::toStorage(*f.db->tableDef(QStringLiteral("outp"))->field(QStringLiteral("moneypay")),
                       QVariant::fromValue(db::Decimal(100 + i % 50))),
         db::toStorage(*f.db->tableDef(QStringLiteral("outp"))->field(QStringLiteral("crdpay")),
                       QVariant::fromValue(db::Decimal(i % 7 == 0 ? 30 : 0)))});
  }
  f.db->commit();
  const invoice::StatusListCriteria c{113, 5, {}, QDate(2024, 5, 1), QDate(2024, 5, 31)};
  for (auto _ : state) {
    QElapsedTimer t;
    t.start();
    auto r = invoice::buildStatusList(*f.db, c);
    if (!r.ok()) state.SkipWithError(qPrintable(r.message + r.error));
    // Each iteration overwrites the one before, so the printed time is that of the last, not a
    // median.
    g_statusSeconds = t.nsecsElapsed() / 1e9;
    benchmark::DoNotOptimize(r.rows.get());
  }
  state.counters["seconds"] = g_statusSeconds;
}

}  // namespace

// The fixed count spares trial runs, each of which would insert the 30,000 bills again.
BENCHMARK(StatusListMonth)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(CheckoutSave)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  schema::registerTax();
  schema::registerSt();
  ::benchmark::Initialize(&argc, argv);
  ::benchmark::RunSpecifiedBenchmarks();
  ::benchmark::Shutdown();
  // Both slots must be filled, or the ratio could divide by zero, for example when a filter runs
  // one argument only. Medians of 4 and 5 ms print as 1.25x.
  if (g_median[0] > 0 && g_median[1] > 0)
    std::printf("checkout save: %.2f ms median without an invoice number, %.2f ms with one taken inside (%.2fx)%s\n",
                g_median[0], g_median[1], g_median[1] / g_median[0], g_median[1] < 10.0 ? "" : "  -- over 10 ms");
  if (g_statusSeconds > 0)
    std::printf("status list over a month of 30,000 bills: %.3f s to build its table%s\n", g_statusSeconds,
                g_statusSeconds < 2.0 ? "" : "  -- over 2 s");
  return 0;
}
