// The monthly sales report and the goods ranking over a generated month of bills with one line
// each (30 days, 3 shifts, 50 employees, 5,000 goods, mixed tax kinds and rates): each from its
// selection to its prepared rows and on to the counted, rendered report (PDF into the temporary
// folder), beside the same aggregate query run alone (SQLite: on its C API; PostgreSQL, with
// STOREPOS_BENCH_BACKEND=postgres on the server of scripts/test-postgres: its rows read straight
// off the connection; the ranking and its query in turns). Prints the times and their ratios
// beside the goal. The month has 1,000,000
// bills unless --lines=N or STOREPOS_BENCH_LINES says otherwise; on SQLite each size is made once
// and kept in the build folder (a new kVersion makes it again), on PostgreSQL once a run.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <vector>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include "frame/globals.h"
#include "frame/reportout.h"
#include "frame/settingscatalog.h"
#include "frame/workspace.h"
#include "platform/db/database.h"
#include "platform/report/drivers.h"
#include "platform/report/value.h"
#include "reports/goodsrankings.h"
#include "reports/monthlyreports.h"
#include "schema/st_builder.h"
#include "support/testdb.h"

using namespace sp;

namespace {

int kBills = 1000000;
constexpr int kGoods = 5000;
// What the report may take beside its query alone.
constexpr double kGoal = 1.2;
// The generated month's make; 3: a line per bill in opitem, goods, employees, and the bills'
// times and employee codes as meant.
constexpr char kVersion[] = "3";

bool onPostgres() { return qEnvironmentVariable("STOREPOS_BENCH_BACKEND") == QLatin1String("postgres"); }

bool fillMonth(db::Database& db);

// PostgreSQL: the month in a schema set of its own, made at the first call of the run and dropped
// at its end.
std::unique_ptr<test::TestDatabase> tdb;

std::unique_ptr<db::Database> postgresMonth() {
  QString err;
  if (tdb) {
    auto db = tdb->connect(&err);
    if (!db) qFatal("cannot connect: %s", qPrintable(err));
    return db;
  }
  tdb = std::make_unique<test::TestDatabase>(test::Backend::PostgreSQL);
  auto db = tdb->connect(&err);
  if (!db) qFatal("cannot connect (scripts/test-postgres, pg_start): %s", qPrintable(err));
  if (!fillMonth(*db)) qFatal("%s", qPrintable(db->lastError()));
  for (const char* t : {"outp", "opitem", "goods", "sales", "possch"})
    db->exec(QStringLiteral("ANALYZE %1").arg(db->qualified("ST", QLatin1String(t))));
  return db;
}

std::unique_ptr<db::Database> month() {
  if (onPostgres()) return postgresMonth();
  // Beside the program in the build folder.
  const QString folder =
      QCoreApplication::applicationDirPath() +
      (kBills == 1000000 ? QStringLiteral("/report_month") : QStringLiteral("/report_month_%1").arg(kBills));
  QFile version(folder + QStringLiteral("/version"));
  const bool current = version.open(QIODevice::ReadOnly) && version.readAll().trimmed() == kVersion;
  version.close();
  if (!current) QDir(folder).removeRecursively();
  QDir().mkpath(folder);
  db::ConnectionSettings s;
  s.dataDir = folder;
  QString err;
  auto db = db::Database::open(s, &err);
  if (!db) qFatal("cannot open: %s", qPrintable(err));
  if (current && db->tableExists(QStringLiteral("ST"), QStringLiteral("opitem")) &&
      db->scalar(QStringLiteral("SELECT count(*) FROM %1").arg(db->qualified("ST", "opitem"))).toInt() == kBills)
    return db;
  if (!fillMonth(*db)) qFatal("%s", qPrintable(db->lastError()));
  if (!version.open(QIODevice::WriteOnly) || version.write(kVersion) < 0) qFatal("cannot write the month's version");
  return db;
}

// The generated month in fresh tables; false with the engine's message in db.lastError().
bool fillMonth(db::Database& dbRef) {
  db::Database* db = &dbRef;
  const bool pg = !db->isSqlite();
  // The last n digits of x, zero-padded, and the date `days` after the first of the month.
  auto digits = [&](const QString& x, int n) {
    return pg ? QStringLiteral("lpad(CAST((%1) AS text), %2, '0')").arg(x).arg(n)
              : QStringLiteral("substr('%1' || (%2), -%3, %3)").arg(QString(n - 1, QLatin1Char('0')), x).arg(n);
  };
  auto day = [&](const QString& days) {
    return pg ? QStringLiteral("to_char(date '2024-05-01' + CAST(%1 AS integer), 'YYYY-MM-DD')").arg(days)
              : QStringLiteral("date('2024-05-01', '+' || (%1) || ' days')").arg(days);
  };
  auto series = [&](const QString& last) {
    return pg ? QStringLiteral("WITH n(i) AS (SELECT CAST(generate_series(0, %1) AS bigint)) ").arg(last)
              : QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ")
                    .arg(last);
  };
  for (const char* t : {"outp", "possch", "opitem", "goods", "sales"}) {
    db->dropTable(QStringLiteral("ST"), QLatin1String(t));
    if (!db->createTable(*db->tableDef(QLatin1String(t)))) qFatal("%s", qPrintable(db->lastError()));
  }
  db->begin();
  for (int i = 1; i <= 3; ++i)
    db->exec(QStringLiteral("INSERT INTO %1 (\"schno\", \"schname\") VALUES (?, ?)").arg(db->qualified("ST", "possch")),
             {QStringLiteral("S%1").arg(i), QStringLiteral("班別%1").arg(i)});
  // Amounts N(14,4) and rates N(10,4) are stored as counts of 1/10000. No printf widths in these
  // texts: QString::arg would take "%02" for its second argument.
  const bool ok = db->exec(
      series(QString::number(kBills - 1)) +
      QStringLiteral(
          "INSERT INTO %1 (\"tradeno\", \"tradedate\", \"tradetime\", \"schno\", \"salesno\", \"taxmark\", "
          "\"exrate\", \"amount\", \"tax\", \"tamount\", \"cashpay\", \"crdpay\", \"cardtype\") "
          "SELECT 'B' || %2, %3, %4 || ':' || %5, 'S' || (i % 3 + 1), 'E' || %6, i % 3 + 1, "
          "CASE i % 3 WHEN 0 THEN 0 WHEN 1 THEN 10000 ELSE 300000 END, (100 + i % 500) * 10000, "
          "(100 + i % 500) * 500, (100 + i % 500) * 10500, CASE i % 4 WHEN 0 THEN 0 ELSE (100 + i % 500) * 10500 END, "
          "CASE i % 4 WHEN 0 THEN (100 + i % 500) * 10500 ELSE 0 END, i % 6 FROM n")
          .arg(db->qualified("ST", "outp"), digits(QStringLiteral("i"), 9),
               day(QStringLiteral("i * 30 / %1").arg(kBills)), digits(QStringLiteral("(i / 60) % 24"), 2),
               digits(QStringLiteral("i % 60"), 2), digits(QStringLiteral("i % 50"), 2)));
  if (!ok) return false;
  // One line per bill: its goods, 1 to 5 pieces at 20 to 219, the rate of its bill.
  const bool lines =
      db->exec(QStringLiteral(
                   "INSERT INTO %1 (\"tradeno\", \"tradedate\", \"line_no\", \"goodno\", \"saleprice\", \"tradeqty\", "
                   "\"exrate\") SELECT o.\"tradeno\", o.\"tradedate\", 10, 'G' || %2, "
                   "(20 + o.\"_rowid\" % 200) * 10000, (1 + o.\"_rowid\" % 5) * 1000, o.\"exrate\" FROM %3 o ORDER BY "
                   "o.\"_rowid\"")
                   .arg(db->qualified("ST", "opitem"), digits(QStringLiteral("(o.\"_rowid\" * 7) % %1").arg(kGoods), 4),
                        db->qualified("ST", "outp")));
  if (!lines) return false;
  const bool goods = db->exec(
      series(QString::number(kGoods - 1)) +
      QStringLiteral("INSERT INTO %1 (\"goodno\", \"goodname\", \"kindno\", \"unit\") "
                     "SELECT 'G' || %2, '貨品' || i, 'K' || %3, '個' FROM n")
          .arg(db->qualified("ST", "goods"), digits(QStringLiteral("i"), 4), digits(QStringLiteral("i % 40"), 2)));
  const bool sales =
      db->exec(series(QStringLiteral("49")) +
               QStringLiteral("INSERT INTO %1 (\"salesno\", \"salesname\") SELECT 'E' || %2, '員工' || i FROM n")
                   .arg(db->qualified("ST", "sales"), digits(QStringLiteral("i"), 2)));
  if (!goods || !sales) return false;
  return db->commit();
}

// The report of a run as the screen prints it: the pages laid out with their count, then the
// PDF written.
int renderCounted(reports::ReportOutput& out, const QString& layout, const QString& pdf, benchmark::State& state) {
  frame::CursorDataSource data(*out.rows);
  report::ReportRequest req;
  req.layout = layout;
  req.searchPath = {QStringLiteral(STOREPOS_SOURCE_DIR "/rpt")};
  req.data = &data;
  req.sourceAlias = out.rows->alias();
  req.relations = out.relations();
  req.variables = &out.variables;
  req.pageTotalVariable = QStringLiteral("nTotpage");
  out.variables.set(QStringLiteral("nTotpage"), report::number(db::Decimal(0)));
  report::ReportDocument doc;
  const report::ReportResult counted = report::renderRequest(req, &doc);
  if (!counted.ok) state.SkipWithError(qPrintable(counted.message));
  out.variables.set(QStringLiteral("nTotpage"), report::number(db::Decimal(counted.pageCount)));
  req.mode = report::OutputMode::Pdf;
  req.outputFile = pdf;
  const report::ReportResult r = report::outputDocument(req, doc);
  if (!r.ok) state.SkipWithError(qPrintable(r.message));
  return counted.pageCount;
}

// Each bench's times, one an iteration; the figures are their medians.
struct Times {
  std::vector<double> s;
  void add(const QElapsedTimer& t) { s.push_back(t.nsecsElapsed() / 1e9); }
  double median() const {
    if (s.empty()) return 0;
    std::vector<double> v = s;
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
  }
};

Times g_ours, g_oursRun, g_raw;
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
    g_oursRun.add(t);
    out.variables.set(QStringLiteral("camodec"), QStringLiteral("2"));
    const int pages = renderCounted(out, QLatin1String(reports::Pmonthsales::kLayout),
                                    tmp.filePath(QStringLiteral("rpmonthsales.pdf")), state);
    g_ours.add(t);
    g_pages = pages;
  }
  state.counters["seconds"] = g_ours.median();
}

// Runs a statement on the C API and reads every column of every row, as the baseline of a report;
// on PostgreSQL every row as the connection gives it.
bool stepRaw(db::Database& db, const QByteArray& text, const QVariantList& binds, benchmark::State& state) {
  if (!db.isSqlite()) {
    QList<QVariantList> rows;
    if (!db.select(QString::fromUtf8(text), binds, &rows)) {
      state.SkipWithError(qPrintable(db.lastError()));
      return false;
    }
    benchmark::DoNotOptimize(rows.size());
    return true;
  }
  sqlite3* handle = db.sqliteHandle();
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(handle, text.constData(), -1, &st, nullptr) != SQLITE_OK) {
    state.SkipWithError(sqlite3_errmsg(handle));
    return false;
  }
  for (int i = 0; i < binds.size(); ++i) {
    if (binds[i].typeId() == QMetaType::Int) {
      sqlite3_bind_int64(st, i + 1, binds[i].toLongLong());
      continue;
    }
    const QByteArray b = binds[i].toString().toUtf8();
    sqlite3_bind_text(st, i + 1, b.constData(), b.size(), SQLITE_TRANSIENT);
  }
  long long sum = 0;
  while (sqlite3_step(st) == SQLITE_ROW)
    for (int c = 0; c < sqlite3_column_count(st); ++c) sum += sqlite3_column_bytes(st, c);
  sqlite3_finalize(st);
  benchmark::DoNotOptimize(sum);
  return true;
}

// The same grouped query, stepped through on the C API.
void MonthSalesRawQuery(benchmark::State& state) {
  auto db = month();
  reports::Selection w(*db);
  w.dateRange(QStringLiteral("o.\"tradedate\""), kSel.from, kSel.to);
  w.codeRange(QStringLiteral("o.\"schno\""), kSel.fromShift, kSel.toShift);
  const QString sql =
      reports::groupedSelect(*db, QStringLiteral("outp"), reports::tableFields(*db, QStringLiteral("outp")),
                             QStringLiteral("tradedate"), reports::kDaySums, w, {}, false);
  const QByteArray text = sql.toUtf8();
  for (auto _ : state) {
    QElapsedTimer t;
    t.start();
    if (!stepRaw(*db, text, w.binds(), state)) break;
    g_raw.add(t);
  }
  state.counters["seconds"] = g_raw.median();
}

Times g_rankOurs, g_rankRun, g_rankRaw;
int g_rankPages = 0, g_rankRows = 0;

// Every goods code, every employee, the whole month, ranked by amount: 5,000 ranks.
reports::GoodsRankSelection rankSelection() {
  reports::GoodsRankSelection s;
  s.toGoods = QStringLiteral("G4999");
  s.from = QDate(2024, 5, 1);
  s.to = QDate(2024, 5, 30);
  s.toSales = QStringLiteral("E49");
  return s;
}

void rankSettings() {
  frame::setting::putStored(frame::setting::amtdec.id, QStringLiteral("2"));
  frame::setting::put(frame::setting::amtdecmode, '0');
  frame::setting::put(frame::setting::rptaxmode, '1');
}

// The ranking's own SELECT, stepped through on the C API.
struct RankQuery {
  QVariantList binds;
  QByteArray text;
  explicit RankQuery(db::Database& db) { text = reports::Pogtot::statement(db, rankSelection(), &binds).toUtf8(); }
};

// Ours and the query alone in turns (ours, query, query, ours, ...), so that the load of a shared
// machine falls on both alike; the figures are the medians of each.
void GoodsRankReport(benchmark::State& state) {
  auto db = month();
  QTemporaryDir tmp;
  frame::globals().xtemppath = tmp.path();
  // The layouts where the program finds them: the run reads the goods columns its layout names.
  frame::globals().xsyspath = QStringLiteral(STOREPOS_SOURCE_DIR "/rpt");
  rankSettings();
  frame::Workspace ws(*db);
  const RankQuery query(*db);
  int round = 0;
  for (auto _ : state) {
    auto raw = [&] {
      QElapsedTimer t;
      t.start();
      if (stepRaw(*db, query.text, query.binds, state)) g_rankRaw.add(t);
    };
    if (round++ % 2 == 1) raw();
    QElapsedTimer t;
    t.start();
    reports::ReportOutput out = reports::Pogtot::run(ws, rankSelection());
    if (out.failed() || out.empty()) state.SkipWithError(qPrintable(out.error));
    g_rankRun.add(t);
    out.variables.set(QStringLiteral("cqtydec"), QStringLiteral("0"));
    out.variables.set(QStringLiteral("camodec"), QStringLiteral("2"));
    const int pages =
        renderCounted(out, QLatin1String(reports::Pogtot::kLayout), tmp.filePath(QStringLiteral("rpogtot.pdf")), state);
    g_rankOurs.add(t);
    g_rankPages = pages;
    g_rankRows = out.rows->count();
    if (round % 2 == 1) raw();
  }
  state.counters["seconds"] = g_rankOurs.median();
  state.counters["rows_seconds"] = g_rankRun.median();
  state.counters["query_seconds"] = g_rankRaw.median();
}

BENCHMARK(MonthSalesReport)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(MonthSalesRawQuery)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(GoodsRankReport)->Unit(benchmark::kMillisecond)->Iterations(6);

// One figure beside its goal.
void printRatio(const char* what, const Times& oursTimes, const Times& rawTimes) {
  const double ours = oursTimes.median(), raw = rawTimes.median();
  std::printf("  %-34s %8.3f s / %8.3f s = %5.2fx  (goal <= %.1fx)%s\n", what, ours, raw, ours / raw, kGoal,
              ours / raw <= kGoal ? "" : "  -- over");
}

// --lines=N, else STOREPOS_BENCH_LINES, else a million; the flag is taken out before the bench's own.
void takeLines(int& argc, char** argv) {
  bool ok = false;
  const int env = qEnvironmentVariableIntValue("STOREPOS_BENCH_LINES", &ok);
  if (ok && env > 0) kBills = env;
  int out = 1;
  for (int i = 1; i < argc; ++i) {
    const QByteArray a(argv[i]);
    if (!a.startsWith("--lines=")) {
      argv[out++] = argv[i];
      continue;
    }
    const int n = a.mid(8).toInt(&ok);
    if (!ok || n <= 0) qFatal("--lines takes a positive number of lines: %s", argv[i]);
    kBills = n;
  }
  argc = out;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  takeLines(argc, argv);
  QApplication app(argc, argv);
  schema::registerSt();
  ::benchmark::Initialize(&argc, argv);
  ::benchmark::RunSpecifiedBenchmarks();
  ::benchmark::Shutdown();
  if (!g_ours.s.empty() && !g_raw.s.empty()) {
    std::printf("pmonthsales over %d bills (%d pages), ours / the query alone (%s):\n", kBills, g_pages,
                onPostgres() ? "PostgreSQL" : "SQLite");
    printRatio("prepared rows", g_oursRun, g_raw);
    printRatio("rendered report", g_ours, g_raw);
  }
  if (!g_rankOurs.s.empty() && !g_rankRaw.s.empty()) {
    std::printf("pogtot over %d lines (%d ranks, %d pages), ours / the query alone (%s):\n", kBills, g_rankRows,
                g_rankPages, onPostgres() ? "PostgreSQL" : "SQLite");
    printRatio("prepared rows", g_rankRun, g_rankRaw);
    printRatio("rendered report", g_rankOurs, g_rankRaw);
  }
  tdb.reset();
  return 0;
}
