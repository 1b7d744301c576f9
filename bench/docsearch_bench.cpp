// The document search lists lookoutp, lookpreout, looksalc and lookcashin when every document is a hit
// (--rows=N documents of each kind, 100,000 unless told): the search up to its list's first page
// on screen, each beside its goal, and, as the baseline of the same run, every hit read into one
// cursor. The same for the browse windows over every document (lookoutpbrs on the last document,
// lookpreoutbrs, seekpreout, lookcashibrs): the window opened up to its rows on screen, beside
// every row of its list read into one cursor.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>

#include "bench/benchprogram.h"
#include "bench/benchsize.h"
#include "forms/framework/screens/formset.h"
#include "forms/framework/search/hitlist.h"
#include "forms/framework/search/pagedquery.h"
#include "frame/data/workspace.h"
#include "frame/settings/globals.h"
#include "masters/browsewindow.h"
#include "masters/masterdialogs.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "receivables/advances/preoutsearch.h"
#include "receivables/cashreceipts/cashsearch.h"
#include "receivables/cashreceipts/lookcashin.h"
#include "receivables/cashreceipts/receiptbrowse.h"
#include "receivables/cashreceipts/receipthitlist.h"
#include "sales/dialogs/document/outpbrowse.h"
#include "sales/dialogs/document/outpsearch.h"
#include "schema/ga_builder.h"
#include "schema/st_builder.h"
#include "support/testdb.h"

using namespace sp;

namespace {

// Fills a database with customers and four kinds of documents, then times how long lists over all
// of them take to show their first rows, next to reading the whole result. The shared Fixture is
// built on the first call of fixture(), so helpers call it ahead of their timed loops. Document
// numbers, customer numbers and dates are all computed from a row index, which lets lastNumber and
// halfNumber name a document without a query. Search lists go through firstPage, browse windows
// through browseOpening, sorts without a window through nameSort, and full reads through everyHit.
// With the explain switch set, main prints query plans before the benchmarks run.
int documents() { return bench::rows(100000); }
// Ten documents to a customer: 100,000 documents give 10,000 customers. The floor of 1 matters
// because the count is a divisor in the fixture's i % customers(), which fewer than ten documents
// would otherwise make zero.
int customers() { return std::max(1, documents() / 10); }
const QDate kFirst(2024, 1, 1);
// Documents are entered in date order, about as many each day of the year.
QDate dateOf(int i) { return kFirst.addDays(qint64(i) * 365 / documents()); }

// Inserts `n` rows of `values(i)` into table, a few hundred rows a statement.
void fill(db::Database& d, const QString& table, const QStringList& fields, int n,
          const std::function<QVariantList(int)>& values) {
  // Four columns at 100 rows make 400 bound values, which keeps a statement below the limits
  // databases set on bind parameters. Raise it with the widest table in mind.
  const int per = 100;
  QStringList q;
  for (int k = 0; k < fields.size(); ++k) q << QStringLiteral("?");
  const QString one = QStringLiteral("(") + q.join(QStringLiteral(", ")) + QStringLiteral(")");
  QStringList cols;
  for (const QString& f : fields) cols << db::Database::quote(f);
  // One transaction spans all the batches; without it each INSERT would commit by itself and the
  // fill would take far longer.
  d.begin();
  for (int i = 0; i < n; i += per) {
    // The last batch may be short: 250 rows go in as 100, 100 and 50.
    const int m = std::min(per, n - i);
    QVariantList binds;
    // Appending a list to a list adds its elements, so binds stays flat, row after row, in the
    // order of the question marks. values must return one value per field, in the order of fields.
    for (int k = 0; k < m; ++k) binds << values(i + k);
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES %3")
                            .arg(d.qualified(QStringLiteral("ST"), table), cols.join(QStringLiteral(", ")),
                                 QStringList(m, one).join(QStringLiteral(", ")));
    // Ends the program, so no benchmark gets timed on a half-filled table.
    if (!d.exec(sql, binds)) qFatal("fill %s: %s", qPrintable(table), qPrintable(d.lastError()));
  }
  d.commit();
}

// The data shared by the benchmarks of this program: a database with the ST and GA tables, filled
// once, and a started form set whose workspace the lists work in.
struct Fixture : bench::BenchProgram {
  std::unique_ptr<forms::FormSet> caller;
  // The company tables too: the browse lists name the projects and departments.
  Fixture()
      : BenchProgram([](db::Database& d, QString* err) {
          return schema::_indexst(d, {}, err) && schema::_indexga(d, {}, err);
        }) {
    // Spreads the documents evenly over the customers: with 10,000 customers document 12345 goes
    // to C0002345. The prefix and the seven digits must match the numbers given to ctm below, or
    // documents would find no customer.
    auto ctmno = [](int i) { return QStringLiteral("C%1").arg(i % customers(), 7, 10, QLatin1Char('0')); };
    auto day = [](int i) { return dateOf(i).toString(Qt::ISODate); };
    // The contact is the same for every customer, so a sort by contact meets nothing but ties in
    // that column.
    fill(*db, QStringLiteral("ctm"), {QStringLiteral("ctmno"), QStringLiteral("ctmname"), QStringLiteral("attention")},
         customers(), [](int i) -> QVariantList {
           return {QStringLiteral("C%1").arg(i, 7, 10, QLatin1Char('0')), QStringLiteral("客戶%1有限公司").arg(i),
                   QStringLiteral("林先生")};
         });
    // Here and in the tables below the number is a letter and nine digits padded with zeros, so
    // text order equals entry order. lastNumber and halfNumber rebuild these numbers and must
    // change along with them.
    fill(*db, QStringLiteral("outp"),
         {QStringLiteral("tradeno"), QStringLiteral("tradedate"), QStringLiteral("ctmno"), QStringLiteral("tamount")},
         documents(), [&](int i) -> QVariantList {
           return {QStringLiteral("S%1").arg(i, 9, 10, QLatin1Char('0')), day(i), ctmno(i), 100000};
         });
    fill(*db, QStringLiteral("preout"),
         {QStringLiteral("cashino"), QStringLiteral("datadate"), QStringLiteral("ctmno"), QStringLiteral("cashpay")},
         documents(), [&](int i) -> QVariantList {
           return {QStringLiteral("A%1").arg(i, 9, 10, QLatin1Char('0')), day(i), ctmno(i), 10000};
         });
    fill(*db, QStringLiteral("salc"),
         {QStringLiteral("salcno"), QStringLiteral("datadate"), QStringLiteral("ctmno"), QStringLiteral("ctmpo")},
         documents(), [&](int i) -> QVariantList {
           return {QStringLiteral("O%1").arg(i, 9, 10, QLatin1Char('0')), day(i), ctmno(i),
                   QStringLiteral("PO-%1").arg(i)};
         });
    fill(*db, QStringLiteral("cashin"),
         {QStringLiteral("cashino"), QStringLiteral("datadate"), QStringLiteral("ctmno"), QStringLiteral("totpay")},
         documents(), [&](int i) -> QVariantList {
           return {QStringLiteral("K%1").arg(i, 9, 10, QLatin1Char('0')), day(i), ctmno(i), 10000};
         });
    // Gives PostgreSQL's planner fresh statistics after the bulk load; without them it may choose
    // plans that suit a nearly empty table.
    if (!db->isSqlite()) db->exec(QStringLiteral("ANALYZE"));
    caller = std::make_unique<forms::FormSet>(QStringLiteral("output"), QStringLiteral("客戶銷貨資料管理系統"));
    if (!caller->start()) qFatal("caller did not start");
  }
};

// The static is built on the first call and then shared, which keeps the costly fill to one per
// run. It needs the QApplication and the registered tables, so the first call must come after main
// has set those up.
Fixture& fixture() {
  static Fixture f;
  return f;
}

// dateOf adds at most 364 days, since i stays below documents(), so kFirst to kLast covers every
// document. As 2024 is a leap year, this is 30 December.
const QDate kLast = kFirst.addDays(364);

sales::OutpCriteria everySale() {
  sales::OutpCriteria c;
  c.from = kFirst;
  c.to = kLast;
  c.keys = {QString(), QString(), QString()};
  return c;
}

// The list's first page on screen: the first page read, the hit list shown and painted.
void firstPage(benchmark::State& state, const forms::HitListDef& def,
               const std::function<std::unique_ptr<forms::PagedQuery>()>& pages) {
  Fixture& f = fixture();
  frame::Workspace& ws = f.caller->ws();
  for (auto _ : state) {
    // New pages on each pass, because a PagedQuery moves on as it is read; a reused one would give
    // the second page next time.
    auto p = pages();
    auto rows = p ? p->cursor() : nullptr;
    // Anything but a full page counts as an error, so --rows has to be at least one page. The
    // break also keeps a null cursor from being used below.
    if (!rows || p->readPage(*rows) != p->pageSize) {
      state.SkipWithError("no first page");
      break;
    }
    rows->first();
    // The workspace takes over the cursor here, so rows is empty from now on. The list is handed
    // no cursor of its own, which is why the alias is selected before it is made.
    ws.adopt(std::move(rows), QStringLiteral("_benchhits"));
    ws.select(QStringLiteral("_benchhits"));
    {
      // The inner block destroys the window before its alias is closed and while p still exists,
      // as the scrolling hook holds on to both the list and the pages.
      forms::HitList w(def, f.caller.get());
      if (!w.start()) state.SkipWithError("list did not start");
      forms::readsOnAsItScrolls(w, *p);
      w.show();
      // Delivers the pending show and paint events, so that painting falls inside the timed pass.
      QCoreApplication::processEvents();
      w.hide();
    }
    ws.close(QStringLiteral("_benchhits"));
  }
  state.SetLabel("goal < 50 ms");
}

void LookoutpEveryDocument(benchmark::State& state) {
  firstPage(state, sales::resultListDef(), [] { return sales::OutpSearch::resultPages(*fixture().db, everySale()); });
}
// A fixed count replaces the library's own search for one, so the run time stays bounded; the
// result is the mean of the five passes.
BENCHMARK(LookoutpEveryDocument)->Unit(benchmark::kMillisecond)->Iterations(5);

void LookpreoutEveryDocument(benchmark::State& state) {
  firstPage(state, receivables::lookpreout(), [] {
    return receivables::receiptPages(*fixture().db, {kFirst, kLast, {}, {}});
  });
}
BENCHMARK(LookpreoutEveryDocument)->Unit(benchmark::kMillisecond)->Iterations(5);

void LooksalcEveryDocument(benchmark::State& state) {
  firstPage(state, receivables::looksalc(), [] {
    return receivables::orderPages(*fixture().db, {kFirst, kLast, {}, {}});
  });
}
BENCHMARK(LooksalcEveryDocument)->Unit(benchmark::kMillisecond)->Iterations(5);

// With STOREPOS_BENCH_EXPLAIN=1: the plans of each list's first and next page.
void explainPages() {
  // Leaves before fixture() is touched, so a normal run does not build the data here.
  if (qEnvironmentVariable("STOREPOS_BENCH_EXPLAIN") != QLatin1String("1")) return;
  db::Database& d = *fixture().db;
  std::unique_ptr<forms::PagedQuery> pages[] = {sales::OutpSearch::resultPages(d, everySale()),
                                                receivables::receiptPages(d, {kFirst, kLast, {}, {}}),
                                                receivables::orderPages(d, {kFirst, kLast, {}, {}}),
                                                receivables::receiptSearchPages(d, kFirst, kLast, QString())};
  for (auto& p : pages) {
    auto rows = p->cursor();
    // The first round explains the query with no row read yet. readPage at the end of the round
    // moves the position on, so the second explains the query that continues after the last row.
    for (int page = 0; page < 2; ++page) {
      QVariantList binds;
      const QString sql = p->nextPageQuery(&binds);
      QList<QVariantList> plan;
      QString shown = sql;
      if (!d.isSqlite()) {
        // PostgreSQL explains a statement with its values in place.
        for (const QVariant& v : binds) {
          const qsizetype at = shown.indexOf(QLatin1Char('?'));
          QString lit = v.toString();
          lit.replace(QLatin1Char('\''), QStringLiteral("''"));
          shown.replace(at, 1, v.typeId() == QMetaType::QString ? QLatin1Char('\'') + lit + QLatin1Char('\'') : lit);
        }
        // No marks are left in the statement, so nothing may be bound to it.
        binds.clear();
      }
      if (!d.select((d.isSqlite() ? QStringLiteral("EXPLAIN QUERY PLAN ") : QStringLiteral("EXPLAIN ")) + shown, binds,
                    &plan))
        std::printf("EXPLAIN failed: %s\n", qPrintable(d.lastError()));
      std::printf("%s\n", qPrintable(sql));
      // SQLite returns id, parent, an unused column and the detail text, hence column 3;
      // PostgreSQL returns one text column.
      for (const QVariantList& r : plan) std::printf("  %s\n", qPrintable(r.value(d.isSqlite() ? 3 : 0).toString()));
      p->readPage(*rows);
    }
  }
  std::fflush(stdout);
}

// lookcashin is a pick grid of its own over the search dialog's cursor.
void LookcashinEveryDocument(benchmark::State& state) {
  // Follows the same steps as firstPage, but this window is no HitList: the scrolling hook gets
  // its grid and the cursor separately.
  Fixture& f = fixture();
  frame::Workspace& ws = f.caller->ws();
  for (auto _ : state) {
    auto p = receivables::receiptSearchPages(*f.db, kFirst, kLast, QString());
    auto rows = p ? p->cursor() : nullptr;
    if (!rows || p->readPage(*rows) != p->pageSize) {
      state.SkipWithError("no first page");
      break;
    }
    rows->first();
    // c is a borrowed pointer; the workspace owns the cursor until the alias is closed, which
    // happens after the window is gone.
    db::Cursor* c = ws.adopt(std::move(rows), QStringLiteral("_benchhits"));
    ws.select(QStringLiteral("_benchhits"));
    {
      receivables::ReceiptHitList w(f.caller.get());
      if (!w.start()) state.SkipWithError("list did not start");
      forms::readsOnAsItScrolls(*w.grid(), c, *p);
      w.show();
      QCoreApplication::processEvents();
      w.hide();
    }
    ws.close(QStringLiteral("_benchhits"));
  }
  state.SetLabel("goal < 50 ms");
}
BENCHMARK(LookcashinEveryDocument)->Unit(benchmark::kMillisecond)->Iterations(5);

// The baselines: every hit read into one cursor, as the lists were opened before.
void everyHit(benchmark::State& state, const std::function<std::unique_ptr<db::Cursor>()>& read) {
  // Builds the data ahead of the loop; otherwise the first read would have the whole fill in its
  // time.
  fixture();
  for (auto _ : state) {
    auto c = read();
    // The exact count shows that the dates and joins of the query neither dropped nor repeated a
    // document.
    if (!c || c->count() != documents()) state.SkipWithError("not every document read");
  }
  state.SetLabel("baseline");
}
void OutpEveryHitIntoACursor(benchmark::State& state) {
  everyHit(state, [] { return sales::OutpSearch::results(*fixture().db, everySale()); });
}
BENCHMARK(OutpEveryHitIntoACursor)->Unit(benchmark::kMillisecond)->Iterations(1);
void PreoutEveryHitIntoACursor(benchmark::State& state) {
  everyHit(state, [] { return receivables::findReceipts(*fixture().db, {kFirst, kLast, {}, {}}); });
}
BENCHMARK(PreoutEveryHitIntoACursor)->Unit(benchmark::kMillisecond)->Iterations(1);
void SalcEveryHitIntoACursor(benchmark::State& state) {
  everyHit(state, [] { return receivables::findOrders(*fixture().db, {kFirst, kLast, {}, {}}); });
}
BENCHMARK(SalcEveryHitIntoACursor)->Unit(benchmark::kMillisecond)->Iterations(1);
void CashinEveryHitIntoACursor(benchmark::State& state) {
  everyHit(state, [] { return receivables::searchReceipts(*fixture().db, kFirst, kLast, QString()); });
}
BENCHMARK(CashinEveryHitIntoACursor)->Unit(benchmark::kMillisecond)->Iterations(1);

// ---- the browse windows

// The window made over every document, its rows read, shown and painted.
void browseOpening(benchmark::State& state, const std::function<std::unique_ptr<masters::BrowseWindow>()>& make) {
  fixture();
  for (auto _ : state) {
    // Making the window belongs to the measured opening, as does destroying it at the end of the
    // pass.
    auto w = make();
    if (!w || !w->start()) {
      state.SkipWithError("window did not start");
      break;
    }
    w->show();
    QCoreApplication::processEvents();
    w->hide();
    // Asks for some rows, not a full page, so this check also passes with a small --rows.
    if (w->pickGrid()->model()->rowCount() == 0) state.SkipWithError("no rows");
  }
  state.SetLabel("goal < 50 ms");
}

// The number of the last sale the fixture entered: S000099999 for 100,000 documents.
QString lastNumber() { return QStringLiteral("S%1").arg(documents() - 1, 9, 10, QLatin1Char('0')); }

void LookoutpbrsOpening(benchmark::State& state) {
  browseOpening(state, [] {
    Fixture& f = fixture();
    return std::make_unique<sales::OutpBrowse>(sales::OutpSearch::browsePages(*f.db), f.caller.get(), lastNumber());
  });
}
BENCHMARK(LookoutpbrsOpening)->Unit(benchmark::kMillisecond)->Iterations(5);

void LookpreoutbrsOpening(benchmark::State& state) {
  // This flag is the sole difference from the seekpreout benchmark, which passes true.
  browseOpening(state, [] { return receivables::receiptBrowser(fixture().caller.get(), false); });
}
BENCHMARK(LookpreoutbrsOpening)->Unit(benchmark::kMillisecond)->Iterations(5);

void SeekpreoutOpening(benchmark::State& state) {
  browseOpening(state, [] { return receivables::receiptBrowser(fixture().caller.get(), true); });
}
BENCHMARK(SeekpreoutOpening)->Unit(benchmark::kMillisecond)->Iterations(5);

void LookcashibrsOpening(benchmark::State& state) {
  browseOpening(state, [] {
    Fixture& f = fixture();
    return std::make_unique<receivables::ReceiptBrowse>(receivables::receiptBrowsePages(*f.db), f.caller.get());
  });
}
BENCHMARK(LookcashibrsOpening)->Unit(benchmark::kMillisecond)->Iterations(5);

// The window sorted by the customer's name and back by number, each up to its first page shown.
void LookoutpbrsSortByCustomerName(benchmark::State& state) {
  Fixture& f = fixture();
  // Made once outside the loop and neither started nor shown, so the time is that of the two
  // sorts.
  sales::OutpBrowse w(sales::OutpSearch::browsePages(*f.db), f.caller.get(), QString());
  for (auto _ : state) {
    // Order 3 is the customer's name and 0 the number. Ending on the number leaves the window in
    // the same state for a further pass.
    w.sortBy(3);
    w.sortBy(0);
  }
  state.SetLabel("two sorts: by name, by number");
}
BENCHMARK(LookoutpbrsSortByCustomerName)->Unit(benchmark::kMillisecond)->Iterations(1);

// The name sorts a step at a time over the pages alone (no window): `step` after the sort is chosen.
// The steps: the sort's first page, the next page after it, a quick find halfway down (its page
// and the page before), and opening on a document halfway down (openOn, as the window does).
enum class NameStep { FirstPage, NextPage, QuickFind, OpenOn };

// Measures one step of a sorted walk. make supplies fresh pages, order is an index into their
// orders, and numberField with number identifies the document for OpenOn; the other steps ignore
// those two.
void nameSort(benchmark::State& state, const std::function<std::unique_ptr<forms::SortedPages>()>& make, int order,
              const QString& numberField, const QString& number, NameStep step) {
  fixture();
  auto p = make();
  if (!p) {
    state.SkipWithError("no pages");
    return;
  }
  auto rows = p->query.cursor();
  // With 10,000 customers this looks for 客戶5000, which is near the middle in text order too, since
  // names whose digits begin with 1 to 4 come before it.
  const QString half = QStringLiteral("客戶%1").arg(customers() / 2);
  for (auto _ : state) {
    // These two steps start from a sorted first page, so the sort is repeated untimed on each
    // pass. Without it NextPage would read page two, then three, then four. For the other steps
    // the sort is part of what is measured.
    if (step != NameStep::FirstPage && step != NameStep::OpenOn) {
      state.PauseTiming();
      p->sortBy(order, *rows);
      state.ResumeTiming();
    }
    bool ok = true;
    switch (step) {
      case NameStep::FirstPage: ok = p->sortBy(order, *rows) && rows->count() == p->query.pageSize; break;
      case NameStep::NextPage: ok = p->query.readPage(*rows) == p->query.pageSize; break;
      case NameStep::QuickFind: ok = p->find(half, *rows) > 0; break;
      case NameStep::OpenOn:
        // openOn only sets the document to open on; the sortBy after it does the reading. More
        // rows than one page are required, so a plain first page does not pass for an opening
        // halfway down.
        p->openOn(numberField + QStringLiteral(" = ?"), {number});
        ok = p->sortBy(order, *rows) && rows->count() > p->query.pageSize;
        break;
    }
    if (!ok) {
      state.SkipWithError("step read nothing");
      break;
    }
  }
  state.SetLabel("goal < 50 ms");
}

// A document of a customer halfway down the name order.
QString halfNumber(char kind) {
  // For 100,000 documents this is 50,000 + 5,000 = 55,000, and 55,000 % 10,000 gives customer
  // 5,000, the one whose name the quick find looks for. The first half is a whole number of rounds
  // through the customers, the second picks the middle one.
  return QStringLiteral("%1%2").arg(QLatin1Char(kind)).arg(documents() / 2 + customers() / 2, 9, 10, QLatin1Char('0'));
}
std::unique_ptr<forms::SortedPages> outpPages() { return sales::OutpSearch::browsePages(*fixture().db); }
std::unique_ptr<forms::SortedPages> cashinPages() { return receivables::receiptBrowsePages(*fixture().db); }
// lookpreoutbrs's sorts by the customer's name and by the contact.
std::unique_ptr<forms::SortedPages> preoutPages() {
  // The place in this list is the order number used by callers: 1 for the name, 2 for the contact.
  return receivables::receiptBrowsePages(
      *fixture().db, {QStringLiteral("cashino"), QStringLiteral("ctmname"), QStringLiteral("attention")}, true);
}

// With STOREPOS_BENCH_EXPLAIN=1: the plans of the name walks' statements (on PostgreSQL as run,
// with their times), from a document halfway down the name order.
void explainNameWalks() {
  if (qEnvironmentVariable("STOREPOS_BENCH_EXPLAIN") != QLatin1String("1")) return;
  db::Database& d = *fixture().db;
  // One sort to explain: order indexes pages->orders, and condition holds a single mark that
  // number is bound to. The column prefix in condition must be the table alias used by that query.
  struct Walk {
    std::unique_ptr<forms::SortedPages> pages;
    int order;
    QString condition, number;
  };
  Walk walks[] = {{outpPages(), 3, QStringLiteral("o.\"tradeno\" = ?"), halfNumber('S')},
                  {preoutPages(), 2, QStringLiteral("t.\"cashino\" = ?"), halfNumber('A')}};
  for (Walk& w : walks) {
    forms::PagedQuery& q = w.pages->query;
    const forms::SortedPages::Order& o = w.pages->orders[w.order];
    // Puts the sort's keys and walk in place by hand instead of calling sortBy, so no page is read
    // before the key lookup is timed.
    q.keys = o.keys;
    q.walk = o.walk;
    QElapsedTimer t;
    t.start();
    // Fetches the sort keys of the chosen document; the walk's statements are then built to go on
    // from that position.
    const QVariantList sample = q.keysWhere(w.condition, {w.number});
    std::printf("keysWhere: %lld ms\n", static_cast<long long>(t.elapsed()));
    auto statements = o.walk->statements(q, sample);
    for (auto& [sql, binds] : statements) {
      QString shown = sql;
      if (!d.isSqlite()) {
        for (const QVariant& v : binds) {
          const qsizetype at = shown.indexOf(QLatin1Char('?'));
          QString lit = v.toString();
          lit.replace(QLatin1Char('\''), QStringLiteral("''"));
          shown.replace(at, 1, v.typeId() == QMetaType::QString ? QLatin1Char('\'') + lit + QLatin1Char('\'') : lit);
        }
        // binds refers into statements, so this empties the stored list; the values already stand
        // in the text.
        binds.clear();
      }
      QList<QVariantList> plan;
      // EXPLAIN ANALYZE really runs the statement and reports its times, while SQLite's form only
      // describes the plan.
      d.select((d.isSqlite() ? QStringLiteral("EXPLAIN QUERY PLAN ") : QStringLiteral("EXPLAIN ANALYZE ")) + shown,
               binds, &plan);
      std::printf("%s\n", qPrintable(sql.left(300)));
      for (const QVariantList& r : plan) std::printf("  %s\n", qPrintable(r.value(d.isSqlite() ? 3 : 0).toString()));
    }
  }
  std::fflush(stdout);
}

// Order 3 of the sales pages is the customer's name, as in the window sort above. The alias in the
// field name matters to OpenOn, where it becomes part of the condition.
void OutpbrsByNameFirstPage(benchmark::State& s) {
  nameSort(s, outpPages, 3, QStringLiteral("o.\"tradeno\""), halfNumber('S'), NameStep::FirstPage);
}
void OutpbrsByNameNextPage(benchmark::State& s) {
  nameSort(s, outpPages, 3, QStringLiteral("o.\"tradeno\""), halfNumber('S'), NameStep::NextPage);
}
void OutpbrsByNameQuickFind(benchmark::State& s) {
  nameSort(s, outpPages, 3, QStringLiteral("o.\"tradeno\""), halfNumber('S'), NameStep::QuickFind);
}
void OutpbrsByNameOpenOn(benchmark::State& s) {
  nameSort(s, outpPages, 3, QStringLiteral("o.\"tradeno\""), halfNumber('S'), NameStep::OpenOn);
}
void CashibrsByNameFirstPage(benchmark::State& s) {
  nameSort(s, cashinPages, 3, QStringLiteral("c.\"cashino\""), halfNumber('K'), NameStep::FirstPage);
}
void CashibrsByNameQuickFind(benchmark::State& s) {
  nameSort(s, cashinPages, 3, QStringLiteral("c.\"cashino\""), halfNumber('K'), NameStep::QuickFind);
}
// All contacts are equal in this data, so the contact column alone cannot tell one row from the
// next.
void PreoutbrsByContactFirstPage(benchmark::State& s) {
  nameSort(s, preoutPages, 2, QStringLiteral("t.\"cashino\""), halfNumber('A'), NameStep::FirstPage);
}
void PreoutbrsByContactOpenOn(benchmark::State& s) {
  nameSort(s, preoutPages, 2, QStringLiteral("t.\"cashino\""), halfNumber('A'), NameStep::OpenOn);
}
BENCHMARK(OutpbrsByNameFirstPage)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(OutpbrsByNameNextPage)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(OutpbrsByNameQuickFind)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(OutpbrsByNameOpenOn)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(CashibrsByNameFirstPage)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(CashibrsByNameQuickFind)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(PreoutbrsByContactFirstPage)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(PreoutbrsByContactOpenOn)->Unit(benchmark::kMillisecond)->Iterations(5);

// lookoutpbrs's date sort with dates shown month first (text order): its first page and a quick
// find, first without the shown-date index (as the sort was before it), then with it.
void monthFirstDates(benchmark::State& state, bool indexed, bool find) {
  Fixture& f = fixture();
  const frame::DateMode was = frame::globals().dateMode;
  // The display setting and the database layer's date form are switched together, before the pages
  // are made, so both work with the same text for a date.
  frame::globals().dateMode = frame::DateMode::Mdy;
  db::setShownDates(db::ShownDates::MonthFirst);
  if (indexed && !f.db->createShownDateIndexes(*f.db->tableDef(QStringLiteral("outp")))) {
    state.SkipWithError("no index");
    return;
  }
  auto p = outpPages();
  auto rows = p->query.cursor();
  // A quick find searches in the current order, so the date sort, order 1, is done once beforehand
  // and stays out of the time.
  if (find) p->sortBy(1, *rows);
  for (auto _ : state) {
    // Typed as shown, month first, so this looks for 15 June. A find must report a row and a sort
    // must succeed; both must leave rows in the cursor.
    const bool ok = find ? p->find(QStringLiteral("06/15"), *rows) > 0 : p->sortBy(1, *rows);
    if (!ok || rows->isEmpty()) {
      state.SkipWithError("nothing read");
      break;
    }
  }
  // Puts the settings back for the benchmarks that run after this one.
  frame::globals().dateMode = was;
  db::setShownDates(db::ShownDates::Calendar);
  state.SetLabel(indexed ? "goal < 50 ms" : "without the index");
}
void OutpbrsMonthFirstDateWithoutIndex(benchmark::State& s) { monthFirstDates(s, false, false); }
void OutpbrsMonthFirstDateFindWithoutIndex(benchmark::State& s) { monthFirstDates(s, false, true); }
void OutpbrsMonthFirstDate(benchmark::State& s) { monthFirstDates(s, true, false); }
void OutpbrsMonthFirstDateFind(benchmark::State& s) { monthFirstDates(s, true, true); }
// Benchmarks run in the order they are registered, and nothing here drops the index once it is
// made. The two without it must therefore stay ahead of the two with it.
BENCHMARK(OutpbrsMonthFirstDateWithoutIndex)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(OutpbrsMonthFirstDateFindWithoutIndex)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(OutpbrsMonthFirstDate)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(OutpbrsMonthFirstDateFind)->Unit(benchmark::kMillisecond)->Iterations(5);

void OutpBrowseEveryRowIntoACursor(benchmark::State& state) {
  everyHit(state, [] { return sales::OutpSearch::browseRows(*fixture().db); });
}
BENCHMARK(OutpBrowseEveryRowIntoACursor)->Unit(benchmark::kMillisecond)->Iterations(1);
void PreoutBrowseEveryRowIntoACursor(benchmark::State& state) {
  everyHit(state, [] { return receivables::allReceipts(*fixture().db); });
}
BENCHMARK(PreoutBrowseEveryRowIntoACursor)->Unit(benchmark::kMillisecond)->Iterations(1);
void CashinBrowseEveryRowIntoACursor(benchmark::State& state) {
  everyHit(state, [] {
    auto pages = receivables::receiptBrowsePages(*fixture().db);
    auto rows = pages ? pages->query.cursor() : nullptr;
    if (!rows) return rows;
    // No sortBy is called here, so the query is given the keys of the first order directly to have
    // an order to page by.
    pages->query.keys = pages->orders.first().keys;
    // Larger pages mean fewer statements: 100,000 rows take about twenty.
    pages->query.pageSize = 5000;
    return pages->query.readAll(*rows) ? std::move(rows) : nullptr;
  });
}
BENCHMARK(CashinBrowseEveryRowIntoACursor)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  // Must be set before the QApplication is made, which picks its platform then; no display is
  // needed.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // Takes --rows out of the arguments before the benchmark library parses them, and before
  // anything asks for documents(), whose value must not change once the data is built.
  bench::takeRowsFlag(&argc, argv);
  QApplication app(argc, argv);
  // Both sets of table definitions must be registered before the first fixture() call builds the
  // tables from them.
  schema::registerSt();
  schema::registerGa();
  std::printf("backend: %s, documents: %d\n", sp::test::backendName(bench::benchBackend()), documents());
  std::fflush(stdout);
  // The plans come before the benchmarks, and so before the shown-date index is created.
  explainPages();
  explainNameWalks();
  return bench::runBenchmarks(&argc, argv);
}
