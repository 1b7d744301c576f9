// 代入未沖 for a customer with 10,000 open sales documents among 100,000 of 1,000 customers,
// then 自動沖帳 over the loaded lines with their stored open amounts read again.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <memory>

#include "frame/settings/globals.h"
#include "frame/settings/settings.h"
#include "platform/db/database.h"
#include "receivables/cashreceipts/openitems.h"
#include "schema/st_builder.h"

using namespace sp;

namespace {

// Measures loading one customer's open documents and then spreading an amount over them, both
// against a single temporary database that is built on first use and shared. The load benchmark
// also checks that it finds the expected number of documents. The write-off benchmark loads once
// untimed, then in each iteration reads the stored open amounts afresh and distributes the sum
// over newly made lines.
constexpr int kDocuments = 100000;
constexpr int kOfTheCustomer = 10000;
const QDate kToday(2026, 12, 28);

struct Fixture {
  QTemporaryDir dir;
  std::unique_ptr<db::Database> db;
  Fixture() {
    db::ConnectionSettings s;
    s.dataDir = dir.path();
    s.databases = {QStringLiteral("ST")};
    QString err;
    db = db::Database::open(s, &err);
    if (!db || !schema::_indexst(*db, {}, &err)) qFatal("cannot build: %s", qPrintable(err));
    db->begin();
    // Amounts in 10^-4 units, as the tables store them.
    const QString outp =
        QStringLiteral(
            "INSERT INTO %1 (\"tradeno\", \"ctmno\", \"monthsec\", \"tamount\", \"moneypay\", \"curtype\") "
            "VALUES (?, ?, ?, ?, ?, '')")
            .arg(db->qualified("ST", "outp"));
    const QString outback =
        QStringLiteral(
            "INSERT INTO %1 (\"tradeno\", \"ctmno\", \"monthsec\", \"tamount\", \"paymark\", \"curtype\") "
            "VALUES (?, ?, ?, ?, 1, '')")
            .arg(db->qualified("ST", "outback"));
    // Here 10, so documents 0, 10, 20 and so on go to C0, which gives it exactly kOfTheCustomer of
    // them. Keep kDocuments a multiple of kOfTheCustomer, or the count checked in LoadOpenItems
    // may no longer match.
    const int step = kDocuments / kOfTheCustomer;
    for (int i = 0; i < kDocuments; ++i) {
      const QString no = QStringLiteral("D%1").arg(i, 9, 10, QLatin1Char('0'));
      const QString c = i % step == 0 ? QStringLiteral("C0") : QStringLiteral("C%1").arg(1 + i % 999);
      const QString month = QStringLiteral("15%1").arg(1 + i % 12, 2, 10, QLatin1Char('0'));
      db->exec(outp, {no, c, month, (100 + i % 900) * 10000LL, 0});
      // A multiple of 100 is also a multiple of step, so all 1,000 of these rows belong to C0,
      // each for 5.0000.
      if (i % 100 == 0) db->exec(outback, {QStringLiteral("B%1").arg(i, 9, 10, QLatin1Char('0')), c, month, 50000LL});
    }
    db->commit();
  }
};

Fixture& fixture() {
  // Built once at the first call, before the timed loops, so repeated calls by the library do not
  // insert the 101,000 rows again.
  static Fixture f;
  return f;
}

void LoadOpenItems(benchmark::State& state) {
  frame::globals() = frame::Globals{};
  frame::fillFlagStrings(frame::globals());
  Fixture& f = fixture();
  const receivables::OpenItemsRequest request{QStringLiteral("C0"),  QString(), QStringLiteral("NTD"),
                                              QStringLiteral("NTD"), QString(), false};
  for (auto _ : state) {
    receivables::OpenItems items;
    QString err;
    if (!receivables::loadOpenItems(*f.db, request, true, kToday, &items, &err)) {
      state.SkipWithError(qPrintable(err));
      return;
    }
    // Keeps a load that misses or adds documents from being timed as a valid result.
    if (items.documents.size() != kOfTheCustomer) {
      state.SkipWithError(qPrintable(QStringLiteral("%1 documents").arg(items.documents.size())));
      return;
    }
    benchmark::DoNotOptimize(items);
  }
}

void AutoWriteOffOverTheLoadedLines(benchmark::State& state) {
  Fixture& f = fixture();
  receivables::OpenItems items;
  QString err;
  receivables::loadOpenItems(
      *f.db, {QStringLiteral("C0"), QString(), QStringLiteral("NTD"), QStringLiteral("NTD"), QString(), false}, true,
      kToday, &items, &err);
  QStringList numbers;
  for (const receivables::OpenDocument& d : items.documents) numbers << d.tradeno;
  for (auto _ : state) {
    QHash<QString, db::Decimal> open;
    if (!receivables::storedOpenAmounts(*f.db, numbers, &open, &err)) {
      state.SkipWithError(qPrintable(err));
      return;
    }
    // Made anew each time, so that no iteration starts from amounts an earlier one assigned.
    QList<receivables::WriteOffLine> lines;
    for (const QString& n : numbers) lines.append({n, {}, {}});
    // The callback gives a default-constructed Decimal for a number absent from the hash. The 1000
    // is small beside C0's sales total of 5,446,000.
    receivables::autoWriteOff(lines, db::Decimal(1000), items.documentsOpen(),
                              [&](const QString& no) { return open.value(no); });
    benchmark::DoNotOptimize(lines);
  }
}

}  // namespace

BENCHMARK(LoadOpenItems)->Unit(benchmark::kMillisecond);
BENCHMARK(AutoWriteOffOverTheLoadedLines)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
