// The save of a new 30-line sales document among 100,000 goods (number, header, lines, stock,
// shipped quantities, used credit) through sales::SalesDocumentSave, with the stock check on
// ("1") and off ("0"); prints how much longer the checked save takes.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

#include "frame/data/workspace.h"
#include "frame/settings/globals.h"
#include "frame/settings/settings.h"
#include "frame/settings/settingscatalog.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "sales/documents/salesdocumentsave.h"
#include "schema/ga_builder.h"
#include "schema/st_builder.h"

using namespace sp;

namespace {

constexpr int kGoods = 100000;
constexpr int kLines = 30;
const QDate kDay(2024, 5, 20);

// Codes run from G000000 to G099999. The fixture and the document lines share this function, so a
// line always names a good on file.
QString goodsCode(int i) { return QStringLiteral("G%1").arg(i, 6, 10, QLatin1Char('0')); }

// A store on disk in a temporary folder. The folder is declared before the database, so the
// database closes before its files are removed.
struct Fixture {
  QTemporaryDir dir;
  std::unique_ptr<db::Database> db;
  Fixture() {
    db::ConnectionSettings s;
    s.dataDir = dir.path();
    s.databases = {QStringLiteral("ST"), QStringLiteral("GA")};
    QString err;
    db = db::Database::open(s, &err);
    // The steps run in order and stop at the first failure, which leaves its text in err: open,
    // then build ST, then build GA.
    if (!db || !schema::_indexst(*db, {}, &err) || !schema::_indexga(*db, {}, &err))
      qFatal("cannot build: %s", qPrintable(err));
    // A single transaction for the 200,000 goods and stock rows and the two rows after them;
    // committing row by row would make the set-up far slower.
    db->begin();
    const QString goods =
        QStringLiteral("INSERT INTO %1 (\"goodno\", \"goodname\", \"quantity\") VALUES (?, ?, 1000000)")
            .arg(db->qualified("ST", "goods"));
    // Store S1 gets the same quantity as the good's own row, so the total and the stock of the
    // only store agree.
    const QString dgoods =
        QStringLiteral("INSERT INTO %1 (\"stno\", \"goodno\", \"quantity\") VALUES ('S1', ?, 1000000)")
            .arg(db->qualified("ST", "dgoods"));
    for (int i = 0; i < kGoods; ++i) {
      db->exec(goods, {goodsCode(i), QStringLiteral("貨品%1").arg(i)});
      db->exec(dgoods, {goodsCode(i)});
    }
    // C1 is the customer named by the header of each saved document.
    db->exec(QStringLiteral("INSERT INTO %1 (\"ctmno\", \"credit\") VALUES ('C1', 1000000000)")
                 .arg(db->qualified("ST", "ctm")));
    db->exec(QStringLiteral("INSERT INTO %1 (\"outseqno\") VALUES ('A00000')").arg(db->qualified("ST", "seqno")));
    db->commit();
  }
};

// Starts from fresh globals, so that the globals left by one benchmark do not reach the other. The
// stock check is the one setting that differs between the two.
void settings(char stockcheck) {
  namespace st = frame::setting;
  frame::globals() = frame::Globals{};
  frame::fillFlagStrings(frame::globals());
  frame::globals().xtoday = kDay;
  st::put(st::billnoscheme, '0');
  st::put(st::billnohead, QStringLiteral("A"));
  st::put(st::amtdec, '0');
  st::put(st::stockcheck, stockcheck);
}

// Zero means no result yet. RatioReporter fills both values as runs are reported and compares them
// at the end.
double g_checked = 0, g_unchecked = 0;  // ms per save

// The library may call this several times, for its trial runs and for the repetitions. Each call
// builds a new store before the timed loop, so documents saved by an earlier call do not slow a
// later one.
void SalesSave(benchmark::State& state, char stockcheck) {
  settings(stockcheck);
  Fixture f;
  frame::Workspace ws(*f.db);
  QString err;
  // The views as a form adding documents has them; read again after each save.
  db::Cursor* h = ws.openEmpty(QStringLiteral("outp_v"), db::Buffering::Row, &err);
  db::Cursor* l = ws.openEmpty(QStringLiteral("opitem_v"), db::Buffering::Table, &err);
  if (!h || !l) {
    state.SkipWithError(qPrintable(err));
    return;
  }
  // The saver is handed the workspace, not h and l; the document it saves is the one entered in
  // the views opened there.
  sales::SalesDocumentSave saver(ws);
  int doc = 0;
  for (auto _ : state) {
    // Entering the document is kept out of the time; only the save below is measured.
    state.PauseTiming();
    h->append();
    h->setValue(QStringLiteral("tradedate"), kDay);
    h->setValue(QStringLiteral("ctmno"), "C1");
    h->setValue(QStringLiteral("stno"), "S1");
    h->setValue(QStringLiteral("taxmark"), 1);
    for (int i = 0; i < kLines; ++i) {
      l->append();
      // Spreads the lines over the goods. Document 0 takes goods 0, 3331, 6662 and so on up to
      // 96599; document 1 starts at 7919 and its last line wraps from 104518 to 4518. Since 29 *
      // 3331 is below 100,000, no good appears twice in one document.
      l->setValue(QStringLiteral("goodno"), goodsCode((doc * 7919 + i * 3331) % kGoods));
      l->setValue(QStringLiteral("tradeqty"), db::Decimal(2));
      l->setValue(QStringLiteral("saleprice"), db::Decimal(35));
    }
    ++doc;
    state.ResumeTiming();
    const sales::DocumentSaveResult r = saver.save(true);
    if (!r.ok()) {
      state.SkipWithError(qPrintable(r.messages.join(QLatin1Char(' ')) + QLatin1Char(' ') + r.error));
      break;
    }
  }
}

void SalesSaveStockChecked(benchmark::State& state) { SalesSave(state, '1'); }
void SalesSaveUnchecked(benchmark::State& state) { SalesSave(state, '0'); }

}  // namespace

BENCHMARK(SalesSaveStockChecked)->Unit(benchmark::kMillisecond)->MinTime(2.0)->Repetitions(3);
BENCHMARK(SalesSaveUnchecked)->Unit(benchmark::kMillisecond)->MinTime(2.0)->Repetitions(3);

// Prints the usual console table and also picks out the times of the two benchmarks for a closing
// line with their ratio.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      if (r.error_occurred) continue;
      const bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
      // Accepts medians and plain runs, and passes over means and deviations. The aggregates are
      // reported after the plain runs, so with three repetitions of 10, 12 and 11 ms the median 11
      // replaces the last single time.
      if (!median && (r.run_type != Run::RT_Iteration || r.iterations == 0)) continue;
      // Real time per iteration in the unit of the registration, which is milliseconds for both
      // benchmarks.
      const double ms = r.GetAdjustedRealTime();
      if (ms <= 0) continue;
      // The names must match the functions given to BENCHMARK; after a rename no time would be
      // stored and the closing line would not appear.
      if (r.run_name.function_name == "SalesSaveStockChecked") g_checked = ms;
      if (r.run_name.function_name == "SalesSaveUnchecked") g_unchecked = ms;
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    // Needs both times, so a filter that runs only one benchmark prints no ratio. A checked save
    // of 12 ms against 8 ms is exactly 1.5 and passes without the remark. The remark is text only;
    // the exit code stays 0.
    if (g_checked > 0 && g_unchecked > 0)
      std::printf("sales save of %d lines among %d goods (medians): stockcheck 1 %.2f ms, 0 %.2f ms, %.2f times%s\n",
                  kLines, kGoods, g_checked, g_unchecked, g_checked / g_unchecked,
                  g_checked <= 1.5 * g_unchecked ? "" : "  -- above 1.5");
  }
};

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  // Both schemas are registered before the benchmarks run, because the fixture builds both
  // databases.
  schema::registerSt();
  schema::registerGa();
  ::benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  ::benchmark::RunSpecifiedBenchmarks(&reporter);
  ::benchmark::Shutdown();
  return 0;
}
