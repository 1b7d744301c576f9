// The table engine against the raw SQLite C API: a checkout-sized save (one counter take, one header,
// eight lines, eight stock postings, one customer balance, one receipt with one line) with the same
// journal and sync settings; and lookups among 100,000 goods. Saves are counted per second of real
// time (the sync waits on the disk, not the processor). Goods on file: --rows=N or
// STOREPOS_BENCH_ROWS (100 for the saves, 100,000 for the lookups).
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include "bench/benchsize.h"
#include "checkout_save.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/db/savetx.h"
#include "platform/db/values.h"
#include "schema/st_builder.h"

using namespace sp;

namespace {

struct Fixture {
  QTemporaryDir dir;
  std::unique_ptr<db::Database> db;
  Fixture(int goods) {
    db::ConnectionSettings s;
    s.dataDir = dir.path();
    QString err;
    db = db::Database::open(s, &err);
    if (!db || !schema::_indexst(*db)) qFatal("cannot build ST: %s", qPrintable(err));
    db->begin();
    for (int i = 0; i < goods; ++i)
      db->exec(
          QStringLiteral("INSERT INTO \"main\".\"goods\" (\"goodno\", \"goodname\", \"quantity\") VALUES (?, ?, 0)"),
          {QStringLiteral("G%1").arg(i, 6, 10, QLatin1Char('0')), QStringLiteral("貨品%1").arg(i)});
    db->exec(QStringLiteral("INSERT INTO \"main\".\"ctm\" (\"ctmno\") VALUES ('C1')"));
    db->exec(QStringLiteral("INSERT INTO \"main\".\"seqno\" (\"outseqno\") VALUES ('A00000')"));
    db->commit();
  }
};

int g_bill = 0;

void EngineCheckoutSave(benchmark::State& state) {
  Fixture f(bench::rows(100));
  bench::CheckoutSave save(*f.db);
  for (auto _ : state) {
    const auto r = save.run(QStringLiteral("B%1").arg(++g_bill, 9, 10, QLatin1Char('0')));
    if (!r.ok) state.SkipWithError(qPrintable(r.error));
  }
  state.counters["saves/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

int collate(void*, int la, const void* a, int lb, const void* b) {
  int c = memcmp(a, b, static_cast<size_t>(std::min(la, lb)));
  return c != 0 ? c : la - lb;
}

// The same statements straight through sqlite3, on a database of the same structure.
void RawSqliteCheckoutSave(benchmark::State& state) {
  Fixture f(bench::rows(100));
  const QByteArray path = (f.dir.path() + QStringLiteral("/ST")).toUtf8();
  f.db.reset();
  sqlite3* h = nullptr;
  sqlite3_open(path.constData(), &h);
  sqlite3_create_collation(h, "BIG5", SQLITE_UTF8, nullptr, &collate);
  sqlite3_exec(h, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL; PRAGMA busy_timeout=3000;", nullptr, nullptr,
               nullptr);
  auto insertAll = [&](const char* table) {
    const db::TableDef* t = db::Registry::instance().table(QLatin1String(table));
    QStringList cols, marks;
    for (const auto& fd : t->fields) cols << db::Database::quote(fd.name), marks << QStringLiteral("?");
    QByteArray sql = QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)")
                         .arg(QLatin1String(table), cols.join(','), marks.join(','))
                         .toUtf8();
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h, sql.constData(), -1, &st, nullptr);
    return std::make_pair(st, t);
  };
  auto [insOutp, tOutp] = insertAll("outp");
  auto [insItem, tItem] = insertAll("opitem");
  auto [insCash, tCash] = insertAll("cashin");
  auto [insTra, tTra] = insertAll("cashtra");
  sqlite3_stmt *selSeq, *updSeq, *updGoods, *updCtm;
  sqlite3_prepare_v2(h, "SELECT outseqno FROM seqno", -1, &selSeq, nullptr);
  sqlite3_prepare_v2(h, "UPDATE seqno SET outseqno = ?", -1, &updSeq, nullptr);
  sqlite3_prepare_v2(h, "UPDATE goods SET quantity = quantity + ? WHERE goodno = ?", -1, &updGoods, nullptr);
  sqlite3_prepare_v2(h, "UPDATE ctm SET usecredit = usecredit + ? WHERE ctmno = ?", -1, &updCtm, nullptr);
  auto bindBlanks = [](sqlite3_stmt* st, const db::TableDef* t) {
    for (int i = 0; i < t->fields.size(); ++i) {
      const auto& fd = t->fields[i];
      if (fd.type == db::FieldType::Char || fd.type == db::FieldType::Memo || fd.type == db::FieldType::Date ||
          fd.type == db::FieldType::DateTime)
        sqlite3_bind_text(st, i + 1, "", 0, SQLITE_STATIC);
      else sqlite3_bind_int64(st, i + 1, 0);
    }
  };
  auto run = [](sqlite3_stmt* st) {
    int rc = sqlite3_step(st);
    sqlite3_reset(st);
    return rc == SQLITE_DONE || rc == SQLITE_ROW;
  };
  for (auto _ : state) {
    const QByteArray no = QStringLiteral("B%1").arg(++g_bill, 9, 10, QLatin1Char('0')).toUtf8();
    sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_step(selSeq);
    QByteArray seq = QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(selSeq, 0))) + '1';
    sqlite3_reset(selSeq);
    sqlite3_bind_text(updSeq, 1, seq.constData(), -1, SQLITE_TRANSIENT);
    run(updSeq);
    bindBlanks(insOutp, tOutp);
    sqlite3_bind_text(insOutp, tOutp->fieldIndex("tradeno") + 1, no.constData(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(insOutp, tOutp->fieldIndex("ctmno") + 1, "C1", -1, SQLITE_STATIC);
    run(insOutp);
    for (int i = 0; i < 8; ++i) {
      const QByteArray g = QStringLiteral("G%1").arg(i, 6, 10, QLatin1Char('0')).toUtf8();
      bindBlanks(insItem, tItem);
      sqlite3_bind_text(insItem, tItem->fieldIndex("tradeno") + 1, no.constData(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_int64(insItem, tItem->fieldIndex("pkno") + 1, i + 1);
      sqlite3_bind_text(insItem, tItem->fieldIndex("goodno") + 1, g.constData(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_int64(insItem, tItem->fieldIndex("tradeqty") + 1, 1000);
      run(insItem);
      sqlite3_bind_int64(updGoods, 1, -1000);
      sqlite3_bind_text(updGoods, 2, g.constData(), -1, SQLITE_TRANSIENT);
      run(updGoods);
    }
    sqlite3_bind_int64(updCtm, 1, 1000000);
    sqlite3_bind_text(updCtm, 2, "C1", -1, SQLITE_STATIC);
    run(updCtm);
    bindBlanks(insCash, tCash);
    sqlite3_bind_text(insCash, tCash->fieldIndex("cashino") + 1, no.constData(), -1, SQLITE_TRANSIENT);
    run(insCash);
    bindBlanks(insTra, tTra);
    sqlite3_bind_text(insTra, tTra->fieldIndex("cashino") + 1, no.constData(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(insTra, tTra->fieldIndex("tradeno") + 1, no.constData(), -1, SQLITE_TRANSIENT);
    run(insTra);
    if (sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) state.SkipWithError("commit failed");
  }
  for (sqlite3_stmt* st : {insOutp, insItem, insCash, insTra, selSeq, updSeq, updGoods, updCtm}) sqlite3_finalize(st);
  sqlite3_close(h);
  state.counters["saves/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

Fixture& bigGoods() {
  static Fixture f(bench::rows(100000));
  return f;
}

void GoodsCodeLookup(benchmark::State& state) {
  Fixture& f = bigGoods();
  int i = 0;
  for (auto _ : state) {
    QString err;
    auto c =
        db::Cursor::openTable(*f.db, "goods", db::Buffering::Row, &err, QStringLiteral("\"goodno\" = ?"),
                              {QStringLiteral("G%1").arg((i++ * 7919) % bench::rows(100000), 6, 10, QLatin1Char('0'))});
    if (!c || c->count() != 1) state.SkipWithError("lookup failed");
  }
}

void GoodsNamePrefixSearch(benchmark::State& state) {
  Fixture& f = bigGoods();
  const db::TableDef* goods = db::Registry::instance().table(QStringLiteral("goods"));
  QList<db::FieldDef> cols{*goods->field(QStringLiteral("goodno")), *goods->field(QStringLiteral("goodname"))};
  int i = 0;
  for (auto _ : state) {
    const QString prefix = QStringLiteral("貨品%1").arg((i++ * 31) % 1000);
    QString err;
    // A range on the name tag finds the prefix through the index; the prefix test keeps exactly the matches.
    auto c = db::Cursor::fromQuery(*f.db,
                                   QStringLiteral("SELECT \"goodno\", \"goodname\" FROM \"main\".\"goods\" WHERE "
                                                  "\"goodname\" >= ? AND %1 ORDER BY \"goodname\" LIMIT 50")
                                       .arg(f.db->startsWith(QStringLiteral("\"goodname\""), QStringLiteral("?"))),
                                   {prefix, prefix, prefix}, cols, &err);
    if (!c || c->isEmpty()) state.SkipWithError(qPrintable(err.isEmpty() ? QStringLiteral("no rows") : err));
  }
}

}  // namespace

BENCHMARK(EngineCheckoutSave)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(RawSqliteCheckoutSave)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(GoodsCodeLookup)->Unit(benchmark::kMicrosecond);
BENCHMARK(GoodsNamePrefixSearch)->Unit(benchmark::kMicrosecond);

// Prints the engine's save rate as a share of the raw rate after the runs.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      if (r.run_type != Run::RT_Iteration || r.iterations == 0) continue;
      const double perSecond = static_cast<double>(r.iterations) / r.real_accumulated_time;
      if (r.benchmark_name().find("EngineCheckoutSave") == 0) engine_ = perSecond;
      if (r.benchmark_name().find("RawSqliteCheckoutSave") == 0) raw_ = perSecond;
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    if (engine_ > 0 && raw_ > 0)
      std::printf("checkout save: engine %.1f/s, raw SQLite %.1f/s, engine keeps %.0f%% of the raw rate\n", engine_,
                  raw_, 100.0 * engine_ / raw_);
  }

 private:
  double engine_ = 0, raw_ = 0;
};

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  bench::takeRowsFlag(&argc, argv);
  schema::registerSt();
  ::benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  ::benchmark::RunSpecifiedBenchmarks(&reporter);
  ::benchmark::Shutdown();
  return 0;
}
