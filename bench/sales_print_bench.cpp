// The layout print of a sales document of 500 lines, each a combo of three components printed
// with it (bomprint "2", 印組立): the print table with its goods, and, for the record, the same
// through a layout into a text file.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

#include "bench/benchprogram.h"
#include "frame/messages/msgbox.h"
#include "frame/settings/globals.h"
#include "frame/settings/settings.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "sales/prints/poutput.h"
#include "sales/prints/salesprinttable.h"
#include "schema/st_builder.h"
#include "support/testdb.h"

using namespace sp;
using db::Decimal;

namespace {

// Good i below this count becomes a combo, and document line i sells that same good, so raising
// the number adds both lines and component rows.
constexpr int kLines = 500;
constexpr int kGoods = 2000;

const char kLayout[] =
    "[report]\ntitle=bench\n\n[paper]\nPAPERSIZE=9\nMARGINS=10,10,10,10\n\n"
    "[band pageheader height=8]\nfield x=0 y=0 w=100 h=5 expr=\"ALLTRIM(cTradeno) + ' ' + cCtmname\"\n\n"
    "[band detail height=5]\nfield x=0 y=0 w=40 h=5 expr=goodno\nfield x=40 y=0 w=80 h=5 expr=goods.goodname\n"
    "field x=120 y=0 w=30 h=5 align=right expr=tradeqty mask=\"@Z 99999.999\"\n";

// Members are destroyed in reverse order: the cursors go first, then the connection, then the test
// database, and the two temporary folders last.
struct Fixture {
  QTemporaryDir dir, temp;
  std::unique_ptr<sp::test::TestDatabase> tdb;
  std::unique_ptr<db::Database> db;
  std::unique_ptr<db::Cursor> header, lines;
  sales::PrintSettings settings;

  Fixture() {
    // The reset has to come first, because assigning a fresh Globals would wipe the flag strings
    // and the temporary path set on the next lines.
    frame::globals() = frame::Globals{};
    frame::fillFlagStrings(frame::globals());
    // QTemporaryDir::path() ends without a separator, so the slash is added here.
    frame::globals().xtemppath = temp.path() + QLatin1Char('/');
    frame::setProgramFolder(dir.path());
    QDir(dir.path()).mkpath(QStringLiteral("rpt"));
    QFile layout(dir.filePath(QStringLiteral("rpt/rpoutfmt.layout")));
    if (!layout.open(QIODevice::WriteOnly)) qFatal("cannot write the layout");
    layout.write(kLayout);
    layout.close();
    tdb = std::make_unique<sp::test::TestDatabase>(bench::benchBackend());
    QString err;
    db = tdb->connect(&err);
    if (!db) qFatal("no database: %s", qPrintable(err));
    // Creates the tables one by one and stops the program at the first failure. Only goods and
    // bitem are given rows below; the others stay empty. main registers the ST definitions before
    // any benchmark reaches this constructor.
    for (const char* t : {"goods", "bitem", "opitem", "outp", "outback", "ctm", "sales", "sig", "salc", "currency"})
      if (!db->createTable(*db->tableDef(QLatin1String(t)))) qFatal("%s: %s", t, qPrintable(db->lastError()));
    // One transaction holds all 3,500 inserts (2,000 goods and 500 times 3 components), so they
    // are not committed one by one.
    db->begin();
    const QString goods = QStringLiteral("INSERT INTO %1 (\"goodno\", \"goodname\") VALUES (?, ?)")
                              .arg(db->qualified(QStringLiteral("ST"), QStringLiteral("goods")));
    const QString bitem =
        QStringLiteral("INSERT INTO %1 (\"prodno\", \"goodno\", \"bomqty\", \"line_no\") VALUES (?, ?, ?, ?)")
            .arg(db->qualified(QStringLiteral("ST"), QStringLiteral("bitem")));
    for (int i = 0; i < kGoods; ++i) {
      // Pads the number to six digits, so 42 gives G000042. The component codes and the document
      // lines below must use the same format to match a good.
      const QString code = QStringLiteral("G%1").arg(i, 6, 10, QLatin1Char('0'));
      db->exec(goods, {code, QStringLiteral("貨品%1").arg(i)});
      if (i < kLines)
        for (int c = 1; c <= 3; ++c)
          db->exec(bitem,
                   {code, QStringLiteral("G%1").arg(kLines + i * 3 + c, 6, 10, QLatin1Char('0')), 2 * 1000000, c * 10});
    }
    db->commit();
    // Header and lines borrow their fields from outp and opitem but exist only in memory; the
    // document is never inserted into the database.
    header = db::Cursor::inMemory(db->tableDef(QStringLiteral("outp"))->fields);
    header->append();
    header->setValue(QStringLiteral("tradeno"), QVariant(QStringLiteral("S000000001")));
    header->setValue(QStringLiteral("amount"), QVariant::fromValue(Decimal(123456)));
    lines = db::Cursor::inMemory(db->tableDef(QStringLiteral("opitem"))->fields);
    for (int i = 0; i < kLines; ++i) {
      lines->append();
      lines->setValue(QStringLiteral("goodno"), QVariant(QStringLiteral("G%1").arg(i, 6, 10, QLatin1Char('0'))));
      lines->setValue(QStringLiteral("tradeqty"), QVariant::fromValue(Decimal(3)));
      lines->setValue(QStringLiteral("saleprice"), QVariant::fromValue(Decimal(50)));
      lines->setValue(QStringLiteral("line_no"), QVariant(i + 1));
    }
    settings.outprtfmt = QLatin1Char('0');
    settings.outprtlines = QLatin1Char('0');
    settings.bomPrint = frame::setting::BomPrint::Components;
    settings.qtydec = 2;
  }
};

// Built on the first call and shared by both benchmarks. They fetch it before their timed loop, so
// filling the database is not part of the measured time.
Fixture& fixture() {
  static Fixture f;
  return f;
}

// The print settings of the fixture and this option both ask for the components.
sales::PrintOptions withComponents() {
  sales::PrintOptions o;
  o.printCombo = true;
  return o;
}

void PrintTable500LinesWithComponents(benchmark::State& state) {
  Fixture& f = fixture();
  int rows = 0;
  for (auto _ : state) {
    sales::PrintJob j = sales::SalesPrintTable(*f.db, f.settings).build(*f.header, *f.lines, withComponents());
    if (!j.ok) state.SkipWithError(qPrintable(j.message));
    // A job without a table counts as 0 rows. The counter shows the value of the last iteration,
    // not a sum.
    rows = j.table ? j.table->count() : 0;
  }
  state.counters["rows"] = rows;
}
BENCHMARK(PrintTable500LinesWithComponents)->Unit(benchmark::kMillisecond);

// For the record: the table through a layout into a text file.
void PrintToText(benchmark::State& state) {
  Fixture& f = fixture();
  int pages = 0;
  for (auto _ : state) {
    // The table is built anew in each iteration, so the time covers build and rendering together.
    // Subtracting the result of the benchmark above gives roughly the share of the rendering.
    sales::PrintJob j = sales::SalesPrintTable(*f.db, f.settings).build(*f.header, *f.lines, withComponents());
    // Every iteration writes to the same out.txt in the fixture's temporary folder.
    const report::ReportResult r =
        sales::renderPrintJob(j, f.temp.filePath(QStringLiteral("out.txt")), report::OutputMode::TextFile);
    if (!r.ok) state.SkipWithError(qPrintable(r.message));
    pages = r.pageCount;
  }
  state.counters["pages"] = pages;
}
BENCHMARK(PrintToText)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  // Qt picks its platform plugin while QApplication is constructed, so this has to be set before
  // the next line. The offscreen plugin lets the program run without a display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  schema::registerSt();
  std::printf("backend: %s\n", sp::test::backendName(bench::benchBackend()));
  return bench::runBenchmarks(&argc, argv);
}
