// The customer lookups among 100,000 customers: the search dialog's name search (a few hits
// and every customer a hit, up to its list's first page) and the opening of the
// customer picker seekctm, from a code near the end and from the top (its first page), and
// its paging down to the last customer.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

#include "forms/framework/screens/formset.h"
#include "forms/framework/search/listsearch.h"
#include "forms/framework/search/searchdialogs.h"
#include "forms/framework/search/seekwindow.h"
#include "frame/data/workspace.h"
#include "frame/settings/globals.h"
#include "frame/settings/settings.h"
#include "platform/db/database.h"
#include "schema/st_builder.h"

using namespace sp;

namespace {

constexpr int kCustomers = 100000;

struct Fixture {
  QTemporaryDir dir;
  db::Database* db = nullptr;
  std::unique_ptr<forms::FormSet> caller;
  Fixture() {
    frame::globals() = frame::Globals{};
    frame::fillFlagStrings(frame::globals());
    frame::globals().xtemppath = dir.path() + QLatin1Char('/');
    db::ConnectionSettings s;
    s.dataDir = dir.path();
    QString err;
    auto d = db::Database::open(s, &err);
    if (!d || !schema::_indexst(*d)) qFatal("cannot build ST: %s", qPrintable(err));
    db = d.get();
    frame::setDatabase(std::move(d));
    db->begin();
    for (int i = 0; i < kCustomers; ++i)
      db->exec(QStringLiteral("INSERT INTO \"main\".\"ctm\" (\"ctmno\", \"ctmname\", \"tel1\", \"idno\", \"addressc\", "
                              "\"udcname1\") VALUES (?, ?, ?, ?, ?, ?)"),
               {QStringLiteral("C%1").arg(i, 6, 10, QLatin1Char('0')), QStringLiteral("客戶%1有限公司").arg(i),
                QStringLiteral("02-%1").arg(i, 8, 10, QLatin1Char('0')),
                QStringLiteral("%1").arg(i, 8, 10, QLatin1Char('0')), QStringLiteral("台北市中山路%1號").arg(i % 500),
                QStringLiteral("U%1").arg(i % 7)});
    db->commit();
    caller = std::make_unique<forms::FormSet>(QStringLiteral("ctm"), QStringLiteral("客戶基本資料管理系統"));
    if (!caller->start()) qFatal("caller did not start");
  }
};

Fixture& fixture() {
  static Fixture f;
  return f;
}

void search(benchmark::State& state, const QString& name, int expectHits) {
  Fixture& f = fixture();
  forms::SearchCriteria c;
  c.name = name;
  c.userFields = QStringList(5, QString());
  for (auto _ : state) {
    int listed = 0;
    const auto found = forms::searchCustomers(f.caller->ws(), c, [&](const QString&) {
      state.PauseTiming();  // the list opens without counting every hit
      listed = forms::hitCount(f.caller->ws(), f.caller->ws().selectedAlias());
      state.ResumeTiming();
      return QString(10, QLatin1Char(' '));
    });
    if (!found || listed != expectHits) state.SkipWithError("unexpected hits");
  }
}

// 客戶1234 occurs in 11 names: 1234, 12340 .. 12349.
void CtmsfmtNameSearchFewHits(benchmark::State& state) { search(state, QStringLiteral("客戶1234"), 11); }
void CtmsfmtNameSearchEveryCustomer(benchmark::State& state) { search(state, QStringLiteral("有限"), kCustomers); }

void openSeek(benchmark::State& state, const QString& start, int expectRows) {
  Fixture& f = fixture();
  for (auto _ : state) {
    // Opened and shown as a code box opens it; closed again without a choice.
    forms::CustomerSeekWindow w(f.caller.get());
    if (!w.begin(start, 5, 20) || !w.list() || w.list()->count() != expectRows)
      state.SkipWithError("seekctm did not open");
    w.show();
    QCoreApplication::processEvents();
    w.showGrid()->quit();
  }
}

void SeekctmOpenNearTheEnd(benchmark::State& state) { openSeek(state, QStringLiteral("C099950"), 50); }
void SeekctmOpenEveryCustomer(benchmark::State& state) { openSeek(state, QString(), forms::CustomerSeekWindow::kPage); }
// Paging down from the top to the last customer, a page at a time.
void SeekctmReadToTheEnd(benchmark::State& state) {
  Fixture& f = fixture();
  for (auto _ : state) {
    forms::CustomerSeekWindow w(f.caller.get());
    if (!w.begin(QString(), 5, 20)) state.SkipWithError("seekctm did not open");
    while (w.readOn()) {
    }
    if (w.list()->count() != kCustomers) state.SkipWithError("not every customer listed");
  }
}

}  // namespace

BENCHMARK(CtmsfmtNameSearchFewHits)->Unit(benchmark::kMillisecond);
BENCHMARK(CtmsfmtNameSearchEveryCustomer)->Unit(benchmark::kMillisecond);
BENCHMARK(SeekctmOpenNearTheEnd)->Unit(benchmark::kMillisecond);
BENCHMARK(SeekctmOpenEveryCustomer)->Unit(benchmark::kMillisecond);
BENCHMARK(SeekctmReadToTheEnd)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM",
          qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
  QApplication app(argc, argv);
  schema::registerSt();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
