// The report runtime over 10,000 sales lines: laying the grouped layout out into pages,
// and the whole run to a PDF file (layout, two passes for the page total, font embedding);
// and one long wrapping field by its size.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include "platform/report/drivers.h"

using namespace sp::report;

namespace {

// Times page layout, PDF output and the wrapping of one long field, using generated rows held in
// memory and layouts written as files into a temporary folder. Fixture writes the layout below,
// fills the sales lines and goods, and ties them into a request that the first two benchmarks hand
// to the report runtime. In the layout each kind forms a group with its own subtotal, while two
// more totals run per page and over the whole report.
const char* kLayout = R"L(
[report]
font=Noto Sans CJK TC
size=9
[paper]
PAPERSIZE=9
MARGINS=12,10,12,10
[variables]
var nKindAmt calc=sum expr=tamount reset=group:kind
var nPageAmt calc=sum expr=tamount reset=page
var nAllAmt calc=sum expr=tamount
[band pageheader height=10]
text x=0 y=0 w=26 h=5 bold "貨號"
text x=28 y=0 w=70 h=5 bold "品名"
text x=150 y=0 w=36 h=5 bold align=right "金額"
field x=100 y=5 w=86 h=5 align=right expr="'第 ' + ALLTRIM(STR(_PAGENO)) + ' 頁 / 共 ' + ALLTRIM(STR(_PAGETOTAL)) + ' 頁'"
[band groupheader group=kind on=kindno height=6]
field x=0 y=0.5 w=100 h=5 bold expr="'類別:' + ALLTRIM(kindno)"
[band detail height=5]
field x=0 y=0 w=26 h=5 expr=goodno
field x=28 y=0 w=70 h=5 expr=goods.goodname
field x=100 y=0 w=20 h=5 align=right expr=tradeqty mask="999,999.9"
field x=122 y=0 w=26 h=5 align=right expr=saleprice mask="999,999.99"
field x=150 y=0 w=36 h=5 align=right expr="tradeqty * saleprice" mask="99,999,999.99"
[band groupfooter group=kind height=6]
field x=150 y=0.5 w=36 h=5 align=right bold expr=nKindAmt mask="99,999,999.99"
[band pagefooter height=6]
field x=100 y=0.5 w=86 h=5 align=right expr="'本頁合計 ' + ALLTRIM(TRANSFORM(nPageAmt, '99,999,999.99'))"
[band summary height=8]
field x=100 y=1 w=86 h=5 align=right bold expr="'總計 ' + ALLTRIM(TRANSFORM(nAllAmt, '99,999,999.99'))"
)L";

struct Fixture {
  QTemporaryDir dir;
  MemoryDataSource lines{{{QStringLiteral("kindno"), ColumnType::Text},
                          {QStringLiteral("goodno"), ColumnType::Text},
                          {QStringLiteral("tradeqty"), ColumnType::Number},
                          {QStringLiteral("saleprice"), ColumnType::Number},
                          {QStringLiteral("tamount"), ColumnType::Number}}};
  MemoryDataSource goods{
      {{QStringLiteral("goodno"), ColumnType::Text}, {QStringLiteral("goodname"), ColumnType::Text}}};
  // Holds pointers to lines and goods of the same object, so a copied or moved Fixture would still
  // point at the old one's rows.
  ReportRequest request;

  explicit Fixture(int rows) {
    QFile f(QDir(dir.path()).filePath(QStringLiteral("bench.layout")));
    if (!f.open(QIODevice::WriteOnly)) qFatal("cannot write the layout");
    f.write(kLayout);
    f.close();
    // Codes run from G00000 to G00499 and the lines below use i % 500, so each line finds its
    // goods.
    for (int g = 0; g < 500; ++g)
      goods.addRow({QStringLiteral("G%1").arg(g, 5, 10, QLatin1Char('0')), QStringLiteral("珍珠奶茶第%1號").arg(g)});
    for (int i = 0; i < rows; ++i) {
      // Quantities cycle from 1 to 7 and prices from 35.50 to 38.49. For i = 8 that is 2 pieces at
      // 35.58, which makes 71.16.
      Decimal qty(1 + i % 7), price = Decimal::fromScaled(3550 + i % 300, 2);
      // Dividing by 250 keeps the rows of a kind together, as the layout's grouping needs: 10,000
      // rows give K00 to K39. The stored tamount equals tradeqty * saleprice, so the printed line
      // amounts add up to the totals.
      lines.addRow({QStringLiteral("K%1").arg(i / 250, 2, 10, QLatin1Char('0')),
                    QStringLiteral("G%1").arg(i % 500, 5, 10, QLatin1Char('0')), number(qty), number(price),
                    number(qty * price)});
    }
    request.layout = QStringLiteral("bench");
    request.searchPath = {dir.path()};
    request.data = &lines;
    request.relations.emplace_back(QStringLiteral("goods"), &goods, QStringLiteral("goodno"), QStringLiteral("goodno"));
  }
};

void BM_LayoutPages(benchmark::State& state) {
  Fixture fx(static_cast<int>(state.range(0)));
  int pages = 0;
  for (auto _ : state) {
    // A new document per iteration keeps the pages of the previous one out of the count.
    ReportDocument doc;
    ReportResult r = renderRequest(fx.request, &doc);
    if (!r.ok) state.SkipWithError(r.message.toUtf8().constData());
    pages = doc.pageCount();
    benchmark::DoNotOptimize(doc.pages.data());
  }
  state.counters["pages"] = pages;
  // Counts report lines as items, so the library's rate reads as lines per second.
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LayoutPages)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_RenderToPdf(benchmark::State& state) {
  Fixture fx(static_cast<int>(state.range(0)));
  fx.request.mode = OutputMode::Pdf;
  fx.request.outputFile = QDir(fx.dir.path()).filePath(QStringLiteral("out.pdf"));
  for (auto _ : state) {
    ReportResult r = runReport(fx.request);
    if (!r.ok) state.SkipWithError(r.message.toUtf8().constData());
    state.counters["pages"] = r.pageCount;
  }
  // Every iteration writes the same path, so this is the size of the last PDF. It must be read
  // while fx lives, as the temporary folder goes with it.
  state.counters["pdf_kb"] = QFile(fx.request.outputFile).size() / 1024.0;
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RenderToPdf)->Arg(10000)->Unit(benchmark::kMillisecond);

// One stretching, wrapping field of range(0) characters (a long remark): the time should grow
// in step with the size.
void BM_WrapLongField(benchmark::State& state) {
  QTemporaryDir dir;
  QFile f(QDir(dir.path()).filePath(QStringLiteral("memo.layout")));
  if (!f.open(QIODevice::WriteOnly)) qFatal("cannot write the layout");
  f.write("[report]\nfont=Noto Sans CJK TC\nsize=9\n[band detail height=6]\nfield x=0 y=0 w=80 h=5 expr=rem stretch\n");
  f.close();
  const int size = static_cast<int>(state.range(0));
  MemoryDataSource rows{{{QStringLiteral("rem"), ColumnType::Memo}}};
  rows.addRow({QStringLiteral("珍珠奶茶 milk tea, ").repeated(size / 17 + 1).left(size)});
  ReportRequest request;
  request.layout = QStringLiteral("memo");
  request.searchPath = {dir.path()};
  request.data = &rows;
  for (auto _ : state) {
    ReportDocument doc;
    ReportResult r = renderRequest(request, &doc);
    if (!r.ok) state.SkipWithError(r.message.toUtf8().constData());
    benchmark::DoNotOptimize(doc.pages.data());
  }
  state.SetComplexityN(size);
}
// Each size doubles the one before, and Complexity() fits a growth curve to the three times, using
// the N set by SetComplexityN.
BENCHMARK(BM_WrapLongField)->Arg(10000)->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace

int main(int argc, char** argv) {
  // A platform chosen by the caller wins; otherwise no display is needed.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Qt sees just the program name, so it cannot take out arguments meant for the benchmark
  // library. The variable must outlive app, which keeps a reference to it.
  int qargc = 1;
  QGuiApplication app(qargc, argv);  // fonts need the application object
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
