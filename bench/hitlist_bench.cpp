// The customer hit lists lookctm and lookcsales when every customer is a hit (--rows=N customers,
// 100,000 unless told): ctmsfmt's search up to the list's first page on screen, printed at the
// end beside its goal, and, as the baseline of the same run, every hit read into one cursor.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMap>
#include <algorithm>
#include <cstdio>

#include "bench/benchprogram.h"
#include "bench/benchsize.h"
#include "forms/framework/screens/formset.h"
#include "forms/framework/search/hitlist.h"
#include "forms/framework/search/listsearch.h"
#include "forms/framework/search/searchdialogs.h"
#include "frame/messages/msgbox.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "schema/st_builder.h"
#include "support/testdb.h"

using namespace sp;

namespace {

int customers() { return bench::rows(100000); }

constexpr double kGoalMs = 50;
// The first page's times of each list, in milliseconds.
QMap<QString, QList<double>>& firstPages() {
  static QMap<QString, QList<double>> times;
  return times;
}
double median(QList<double> t) {
  std::sort(t.begin(), t.end());
  return t.isEmpty() ? 0 : t[t.size() / 2];
}

struct Fixture : bench::BenchProgram {
  std::unique_ptr<forms::FormSet> caller;
  Fixture() : BenchProgram([](db::Database& d, QString* err) { return schema::_indexst(d, {}, err); }) {
    db->begin();
    const QString sql = QStringLiteral(
                            "INSERT INTO %1 (\"ctmno\", \"ctmname\", \"tel1\", \"idno\", \"addressc\", \"udcname1\") "
                            "VALUES (?, ?, ?, ?, ?, ?)")
                            .arg(db->qualified(QStringLiteral("ST"), QStringLiteral("ctm")));
    for (int i = 0; i < customers(); ++i)
      db->exec(sql, {QStringLiteral("C%1").arg(i, 7, 10, QLatin1Char('0')), QStringLiteral("客戶%1有限公司").arg(i),
                     QStringLiteral("02-%1").arg(i, 8, 10, QLatin1Char('0')),
                     QStringLiteral("%1").arg(i, 8, 10, QLatin1Char('0')),
                     QStringLiteral("台北市中山路%1號").arg(i % 500), QStringLiteral("U%1").arg(i % 7)});
    db->commit();
    if (!db->isSqlite()) db->exec(QStringLiteral("ANALYZE"));
    caller = std::make_unique<forms::FormSet>(QStringLiteral("ctm"), QStringLiteral("客戶基本資料管理系統"));
    if (!caller->start()) qFatal("caller did not start");
  }
};

Fixture& fixture() {
  static Fixture f;
  return f;
}

// The baseline: every customer whose name holds the text, read into one cursor.
void EveryHitIntoACursor(benchmark::State& state) {
  Fixture& f = fixture();
  for (auto _ : state) {
    QString err;
    auto c = db::Cursor::openTable(*f.db, QStringLiteral("ctm"), db::Buffering::Row, &err,
                                   f.db->contains(QStringLiteral("\"ctmname\""), QStringLiteral("?")),
                                   {QStringLiteral("有限")}, {QStringLiteral("ctmname")});
    if (!c || c->count() != customers()) state.SkipWithError("not every customer read");
  }
  state.SetLabel("baseline");
}
BENCHMARK(EveryHitIntoACursor)->Unit(benchmark::kMillisecond)->Iterations(3);

// The search up to its list's first page on screen; the count of every hit, which the list does
// not need to open, is checked outside the time.
void firstPage(benchmark::State& state, const forms::SearchCriteria& c, const char* expectList) {
  Fixture& f = fixture();
  QList<forms::HitListDef> defs = forms::frameworkHitLists();
  for (auto _ : state) {
    int listed = 0;
    QString opened;
    QElapsedTimer clock;
    clock.start();
    const auto found = forms::searchCustomers(f.caller->ws(), c, [&](const QString& name) {
      opened = name;
      for (const forms::HitListDef& d : defs)
        if (d.name == name) {
          forms::HitList w(d, f.caller.get());
          if (!w.start()) break;
          w.show();
          QCoreApplication::processEvents();
          firstPages()[QLatin1String(expectList)] << clock.nsecsElapsed() / 1e6;
          w.hide();
        }
      state.PauseTiming();
      listed = forms::hitCount(f.caller->ws(), f.caller->ws().selectedAlias());
      state.ResumeTiming();
      return QString(10, QLatin1Char(' '));
    });
    if (!found || listed != customers() || opened != QLatin1String(expectList)) state.SkipWithError("unexpected hits");
  }
  // The figure of the goal, for scripts/bench-all.
  state.counters["first_page_ms"] = median(firstPages().value(QLatin1String(expectList)));
  state.SetLabel("goal < 50 ms");
}

void LookctmEveryCustomer(benchmark::State& state) {
  forms::SearchCriteria c;
  c.name = QStringLiteral("有限");
  c.userFields = QStringList(5, QString());
  firstPage(state, c, "lookctm");
}
BENCHMARK(LookctmEveryCustomer)->Unit(benchmark::kMillisecond)->Iterations(5);

void LookcsalesEveryCustomer(benchmark::State& state) {
  forms::SearchCriteria c;
  c.userFields = QStringList(5, QString());
  firstPage(state, c, "lookcsales");
}
BENCHMARK(LookcsalesEveryCustomer)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  bench::takeRowsFlag(&argc, argv);
  QApplication app(argc, argv);
  schema::registerSt();
  std::printf("backend: %s, customers: %d\n", sp::test::backendName(bench::benchBackend()), customers());
  const int status = bench::runBenchmarks(&argc, argv);
  // Each list's first page, the median of its runs, beside its goal.
  for (auto it = firstPages().begin(); it != firstPages().end(); ++it) {
    const double m = median(it.value());
    std::printf("%-10s first page, every customer a hit: %8.1f ms   goal < %.0f ms: %s\n", qPrintable(it.key()), m,
                kGoalMs, m < kGoalMs ? "met" : "MISSED");
  }
  std::fflush(stdout);
  return status;
}
