// The monthly statement's figures (carried balance, the month's open sales and returns, amounts,
// tax and paid) of 1,000 customers over 200,000 sales documents and returns of two years,
// through receivables::CustomerStatement in one pass of the database.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <memory>

#include "frame/settings/globals.h"
#include "frame/settings/settings.h"
#include "frame/settings/settingscatalog.h"
#include "platform/db/database.h"
#include "receivables/statements/customerstatement.h"
#include "schema/st_builder.h"

using namespace sp;

namespace {

constexpr int kCustomers = 1000;
// Gives 200 documents to each customer. As 1,000 is a multiple of 10, the last digit of the
// customer number decides the kind: customers ending in 9 have only returns, the others only
// sales.
constexpr int kDocuments = 200000;  // one in ten a return
const QDate kToday(2026, 12, 28);

QString customer(int i) { return QStringLiteral("C%1").arg(i, 5, 10, QLatin1Char('0')); }
// 24 billing months 1401 .. 1512 (Taiwan years 114 and 115).
QString month(int i) { return QStringLiteral("%1%2").arg(14 + (i % 24) / 12).arg(i % 12 + 1, 2, 10, QLatin1Char('0')); }

// Fills a new store on disk; the folder is declared first and so outlives the open database.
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
    // One transaction for 401,000 inserts: the customers, the documents and one item row for each
    // document.
    db->begin();
    const QString ctm = QStringLiteral("INSERT INTO %1 (\"ctmno\") VALUES (?)").arg(db->qualified("ST", "ctm"));
    for (int i = 0; i < kCustomers; ++i) db->exec(ctm, {customer(i)});
    // Amounts in 10^-4 units, as the tables store them.
    const QString outp =
        QStringLiteral(
            "INSERT INTO %1 (\"tradeno\", \"ctmno\", \"monthsec\", \"tamount\", \"moneypay\", \"amount\", \"tax\", "
            "\"taxmark\", \"exrate\") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)")
            .arg(db->qualified("ST", "outp"));
    const QString opitem =
        QStringLiteral("INSERT INTO %1 (\"tradeno\", \"ctmno\", \"goodno\", \"pkno\") VALUES (?, ?, 'G1', 1)")
            .arg(db->qualified("ST", "opitem"));
    const QString outback =
        QStringLiteral(
            "INSERT INTO %1 (\"tradeno\", \"ctmno\", \"monthsec\", \"tamount\", \"paymark\", \"amount\", \"tax\") "
            "VALUES (?, ?, ?, ?, ?, ?, ?)")
            .arg(db->qualified("ST", "outback"));
    const QString obitem = QStringLiteral("INSERT INTO %1 (\"tradeno\", \"ctmno\", \"goodno\") VALUES (?, ?, 'G1')")
                               .arg(db->qualified("ST", "obitem"));
    for (int i = 0; i < kDocuments; ++i) {
      const QString no = QStringLiteral("D%1").arg(i, 9, 10, QLatin1Char('0'));
      // The customer changes with every document and the month after every 1,000. Documents 0 to
      // 999 fall in 1401 and 23000 to 23999 in 1512, then 24000 starts at 1401 again.
      const QString c = customer(i % kCustomers);
      // Between 100.00 and 1000.50 in whole currency. For i = 8 it is 108 * 10000 + 1 * 2500 =
      // 1082500, that is 108.25.
      const qlonglong total = (100 + i % 900) * 10000LL + (i % 7) * 2500;
      if (i % 10 == 9) {
        db->exec(outback, {no, c, month(i / kCustomers), total / 10, 1 + (i / kCustomers) % 2, total / 10 * 100 / 105,
                           total / 10 * 5 / 105 * 10});
        db->exec(obitem, {no, c});
      } else {
        // Nothing, one third or two thirds is paid, by i % 3. The integer divisions cut off
        // fractions: for i = 8 the amount is 1030952 and the tax 51547, together one unit less
        // than the total of 1082500.
        db->exec(outp, {no, c, month(i / kCustomers), total, (i % 3) * total / 3, total * 100 / 105, total * 5 / 105,
                        1 + i % 2, i % 5 == 0 ? 305000 : 0});
        db->exec(opitem, {no, c});
      }
    }
    db->commit();
  }
};

// Settings and store are prepared before the loop, so only the statement itself is timed.
void StatementFigures(benchmark::State& state) {
  namespace st = frame::setting;
  frame::globals() = frame::Globals{};
  frame::fillFlagStrings(frame::globals());
  frame::globals().xtoday = kToday;
  st::put(st::datemode, '0');
  st::put(st::amtdec, 0);
  Fixture f;
  receivables::StatementChoice choice;
  // The last of the 24 months: 8 of a customer's 200 documents fall in it, and the other 192 lie
  // before it.
  choice.month = QStringLiteral("1512");
  for (auto _ : state) {
    // A new statement in each iteration, so no result held by the object carries over from the one
    // before.
    receivables::CustomerStatement statement(*f.db, receivables::StatementSettings::fromSettings(frame::globals()),
                                             choice, kToday);
    QHash<QString, receivables::StatementFigures> figures;
    QStringList customers;
    QString err;
    // The customers are read first, and the figures only if that succeeded.
    if (!statement.customers(&customers, &err) || !statement.figures(&figures, &err)) {
      state.SkipWithError(qPrintable(err));
      return;
    }
    // Each customer has documents, so both results must hold 1,000 entries. A smaller result would
    // make the time meaningless, and the run ends with both counts in its message.
    if (customers.size() != kCustomers || figures.size() != kCustomers) {
      state.SkipWithError(
          qPrintable(QStringLiteral("customers %1, figures %2").arg(customers.size()).arg(figures.size())));
      return;
    }
    // Keeps the compiler from dropping the work because its result is not used.
    benchmark::DoNotOptimize(figures);
  }
}

}  // namespace

// With a fixed count the library makes no trial runs, each of which would fill the 200,000
// documents again.
BENCHMARK(StatementFigures)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
