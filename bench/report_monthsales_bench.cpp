// The monthly sales report over a generated month of 1,000,000 bills (30 days, 3 shifts, 50
// employees, mixed tax kinds and rates): from its selection to the counted, rendered report
// (PDF into the temporary folder), beside the same aggregate query run alone on the SQLite C
// API. Prints both times and their ratio. The month is made once and kept in the build folder.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include "frame/globals.h"
#include "frame/reportout.h"
#include "frame/workspace.h"
#include "platform/db/database.h"
#include "platform/report/drivers.h"
#include "platform/report/value.h"
#include "reports/monthlyreports.h"
#include "schema/st_builder.h"

using namespace sp;

namespace {

constexpr int kBills = 1000000;

std::unique_ptr<db::Database> month() {
  // Beside the program in the build folder.
  const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/report_month");
  QDir().mkpath(folder);
  db::ConnectionSettings s;
  s.dataDir = folder;
  QString err;
  auto db = db::Database::open(s, &err);
  if (!db) qFatal("cannot open: %s", qPrintable(err));
  if (db->tableExists(QStringLiteral("ST"), QStringLiteral("outp")) &&
      db->scalar(QStringLiteral("SELECT count(*) FROM %1").arg(db->qualified("ST", "outp"))).toInt() == kBills)
    return db;
  for (const char* t : {"outp", "possch"})
    if (!db->createTable(*db->tableDef(QLatin1String(t)))) qFatal("%s", qPrintable(db->lastError()));
  db->begin();
  for (int i = 1; i <= 3; ++i)
    db->exec(QStringLiteral("INSERT INTO %1 (\"schno\", \"schname\") VALUES (?, ?)").arg(db->qualified("ST", "possch")),
             {QStringLiteral("S%1").arg(i), QStringLiteral("班別%1").arg(i)});
  // Amounts N(14,4) and rates N(10,4) are stored as counts of 1/10000.
  const bool ok = db->exec(
      QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %2) "
                     "INSERT INTO %1 (\"tradeno\", \"tradedate\", \"tradetime\", \"schno\", \"salesno\", \"taxmark\", "
                     "\"exrate\", \"amount\", \"tax\", \"tamount\", \"cashpay\", \"crdpay\", \"cardtype\") "
                     "SELECT printf('B%09d', i), date('2024-05-01', '+' || (i * 30 / %3) || ' days'), "
                     "printf('%02d:%02d', (i / 60) % 24, i % 60), 'S' || (i % 3 + 1), printf('E%02d', i % 50), i % 3 + 1, "
                     "CASE i % 3 WHEN 0 THEN 0 WHEN 1 THEN 10000 ELSE 300000 END, (100 + i % 500) * 10000, "
                     "(100 + i % 500) * 500, (100 + i % 500) * 10500, CASE i % 4 WHEN 0 THEN 0 ELSE (100 + i % 500) * 10500 END, "
                     "CASE i % 4 WHEN 0 THEN (100 + i % 500) * 10500 ELSE 0 END, i % 6 FROM n")
          .arg(db->qualified("ST", "outp"))
          .arg(kBills - 1)
          .arg(kBills));
  if (!ok) qFatal("%s", qPrintable(db->lastError()));
  db->commit();
  return db;
}

double g_ours = 0, g_raw = 0;
int g_pages = 0;
const reports::MonthSelection kSel{QDate(2024, 5, 1), QDate(2024, 5, 30), QString(), QStringLiteral("S3")};

void MonthSalesReport(benchmark::State& state) {
  auto db = month();
  QTemporaryDir tmp;
  frame::globals().xtemppath = tmp.path();
  frame::Workspace ws(*db);
  for (auto _ : state) {
    QElapsedTimer t;
    t.start();
    reports::ReportOutput out = reports::Pmonthsales::run(ws, kSel);
    if (out.failed() || out.empty()) state.SkipWithError(qPrintable(out.error));
    frame::CursorDataSource data(*out.rows);
    report::ReportRequest req;
    req.layout = QLatin1String(reports::Pmonthsales::kLayout);
    req.searchPath = {QFileInfo(QStringLiteral(__FILE__)).absoluteDir().filePath(QStringLiteral("../rpt"))};
    req.data = &data;
    req.sourceAlias = out.rows->alias();
    req.variables = &out.variables;
    out.variables.set(QStringLiteral("camodec"), QStringLiteral("2"));
    out.variables.set(QStringLiteral("nTotpage"), report::number(db::Decimal(0)));
    report::ReportDocument doc;
    const report::ReportResult counted = report::renderRequest(req, &doc);
    out.variables.set(QStringLiteral("nTotpage"), report::number(db::Decimal(counted.pageCount)));
    req.mode = report::OutputMode::Pdf;
    req.outputFile = tmp.filePath(QStringLiteral("rpmonthsales.pdf"));
    const report::ReportResult r = report::runReport(req);
    if (!r.ok) state.SkipWithError(qPrintable(r.message));
    g_ours = t.nsecsElapsed() / 1e9;
    g_pages = counted.pageCount;
  }
  state.counters["seconds"] = g_ours;
}

// The same grouped query, stepped through on the C API.
void MonthSalesRawQuery(benchmark::State& state) {
  auto db = month();
  reports::Selection w(*db);
  w.dateRange(QStringLiteral("o.\"tradedate\""), kSel.from, kSel.to);
  w.codeRange(QStringLiteral("o.\"schno\""), kSel.fromShift, kSel.toShift);
  const QString sql = reports::groupedSelect(*db, QStringLiteral("outp"), reports::tableFields(*db, QStringLiteral("outp")),
                                             QStringLiteral("tradedate"), reports::kDaySums, w, {}, false);
  const QByteArray text = sql.toUtf8();
  for (auto _ : state) {
    QElapsedTimer t;
    t.start();
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db->sqliteHandle(), text.constData(), -1, &st, nullptr) != SQLITE_OK)
      state.SkipWithError(sqlite3_errmsg(db->sqliteHandle()));
    for (int i = 0; i < w.binds().size(); ++i) {
      const QByteArray b = w.binds()[i].toString().toUtf8();
      sqlite3_bind_text(st, i + 1, b.constData(), b.size(), SQLITE_TRANSIENT);
    }
    long long sum = 0;
    while (sqlite3_step(st) == SQLITE_ROW)
      for (int c = 0; c < sqlite3_column_count(st); ++c) sum += sqlite3_column_bytes(st, c);
    sqlite3_finalize(st);
    benchmark::DoNotOptimize(sum);
    g_raw = t.nsecsElapsed() / 1e9;
  }
  state.counters["seconds"] = g_raw;
}

}  // namespace

BENCHMARK(MonthSalesReport)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(MonthSalesRawQuery)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  schema::registerSt();
  ::benchmark::Initialize(&argc, argv);
  ::benchmark::RunSpecifiedBenchmarks();
  ::benchmark::Shutdown();
  if (g_ours > 0 && g_raw > 0)
    std::printf("pmonthsales over %d bills: %.3f s to the rendered report (%d pages), %.3f s for the query alone "
                "on the C API (%.2fx)%s%s\n",
                kBills, g_ours, g_pages, g_raw, g_ours / g_raw, g_ours < 2.0 ? "" : "  -- over 2 s",
                g_ours / g_raw < 1.5 ? "" : "  -- over 1.5x");
  return 0;
}
