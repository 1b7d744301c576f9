#include <gtest/gtest.h>

#include <QRegularExpression>

#include "platform/report/barcode.h"
#include "platform/report/drivers.h"
#include "platform/report/engine.h"
#include "platform/report/layout.h"
#include "platform/text/big5.h"
#include "report_test_support.h"

namespace sp::report {
namespace {

using testing::dec;

class Render : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::app();
    ASSERT_TRUE(dir_.isValid());
  }
  QString path(const QString& name) const { return QDir(dir_.path()).filePath(name); }
  QString layout(const QString& name, const QString& text) {
    testing::writeText(path(name + QStringLiteral(".layout")), text);
    return name;
  }
  ReportRequest request(const QString& name, const DataSource* data) {
    ReportRequest r;
    r.layout = name;
    r.searchPath = {dir_.path()};
    r.data = data;
    r.variables = &vars_;
    return r;
  }
  QTemporaryDir dir_;
  Variables vars_;
};

// The example layout of rpt/: groups by category, subtotals, page total, page count.
TEST_F(Render, GroupedReportToPdfShowsSubtotalsPageTotalAndPageCount) {
  MemoryDataSource lines = testing::salesLines();
  MemoryDataSource g = testing::goods();
  vars_.set(QStringLiteral("cTitle"), QStringLiteral("測試門市"));
  vars_.set(QStringLiteral("nTotpage"), dec("1"));
  ReportRequest r = request(QStringLiteral("example_sales"), &lines);
  r.searchPath = {QStringLiteral(STOREPOS_SOURCE_DIR "/rpt")};
  r.relations.emplace_back(QStringLiteral("goods"), &g, QStringLiteral("goodno"), QStringLiteral("goodno"));
  r.mode = OutputMode::Pdf;
  r.outputFile = path(QStringLiteral("sales.pdf"));
  ReportResult res = runReport(r);
  ASSERT_TRUE(res.ok) << res.message.toStdString();
  EXPECT_EQ(res.pageCount, 1);
  const QString text = testing::pdfText(r.outputFile);
  for (const char* expected : {"測試門市", "類別:A01", "類別:B02", "珍珠奶茶", "雞排便當", "小計 3 筆", "71.30",
                               "小計 1 筆", "360.00", "第 1 頁 / 共 1 頁", "本頁合計 431.30", "總計 431.30"})
    EXPECT_TRUE(text.contains(testing::compact(QString::fromUtf8(expected)))) << expected << "\n" << text.toStdString();
  // B02's header comes after A01's subtotal, and the grand total at the end.
  EXPECT_LT(text.indexOf(QStringLiteral("小計3筆")), text.indexOf(QStringLiteral("類別:B02")));
  EXPECT_LT(text.indexOf(QStringLiteral("類別:B02")), text.indexOf(QStringLiteral("總計")));
}

const char* kLongLayout = R"L(
[paper]
PAPERSIZE=11
MARGINS=10,10,10,10
[variables]
var nPageAmt calc=sum expr=amount reset=page
[band pageheader height=8]
field x=0 y=0 w=120 h=6 expr="'第 ' + ALLTRIM(STR(_PAGENO)) + ' 頁 共 ' + ALLTRIM(STR(nTotpage)) + ' 頁 / ' + ALLTRIM(STR(_PAGETOTAL))"
[band detail height=6]
field x=0 y=0 w=40 h=5 expr="'row' + ALLTRIM(STR(n))"
field x=60 y=0 w=40 h=5 align=right expr=amount mask="9,999.99"
[band pagefooter height=7]
field x=0 y=0 w=120 h=6 expr="'page sum ' + ALLTRIM(TRANSFORM(nPageAmt, '99,999.99'))"
)L";

MemoryDataSource numbered(int n) {
  MemoryDataSource d(
      {{QStringLiteral("n"), ColumnType::Number, 5, 0}, {QStringLiteral("amount"), ColumnType::Number, 10, 2}});
  for (int i = 1; i <= n; ++i) d.addRow({number(Decimal(i)), number(Decimal::fromString(QStringLiteral("1.25")))});
  return d;
}

TEST_F(Render, CountsPagesAndPrintsPageRanges) {
  MemoryDataSource d = numbered(100);
  layout(QStringLiteral("long"), QString::fromUtf8(kLongLayout));
  ReportRequest r = request(QStringLiteral("long"), &d);
  r.mode = OutputMode::Count;
  vars_.set(QStringLiteral("nTotpage"), dec("0"));
  ReportResult count = runReport(r);
  ASSERT_TRUE(count.ok) << count.message.toStdString();
  // A5 of 210 mm less margins, header and footer holds 29 rows of 6 mm: 100 rows take 4 pages.
  EXPECT_EQ(count.pageCount, 4);
  EXPECT_EQ(count.lastPage, 4);

  vars_.set(QStringLiteral("nTotpage"), number(Decimal(count.pageCount)));
  r.mode = OutputMode::Pdf;
  r.outputFile = path(QStringLiteral("all.pdf"));
  ASSERT_TRUE(runReport(r).ok);
  EXPECT_EQ(testing::pdfPages(r.outputFile), 4);
  QString all = testing::pdfText(r.outputFile);
  EXPECT_TRUE(all.contains(QStringLiteral("第4頁共4頁/4"))) << all.toStdString();
  EXPECT_TRUE(all.contains(QStringLiteral("pagesum36.25")));  // 29 rows of 1.25 on a full page
  EXPECT_TRUE(all.contains(QStringLiteral("pagesum16.25")));  // the 13 rows of the last page

  const struct {
    const char* range;
    int first, last;
    std::vector<int> pages;
  } ranges[] = {{"2-3", 0, 0, {2, 3}}, {"1,4", 0, 0, {1, 4}}, {"", 3, 9, {3, 4}}, {"", 5, 0, {1, 2, 3, 4}}};
  for (const auto& c : ranges) {
    r.pageRange = QString::fromLatin1(c.range);
    r.firstPage = c.first;
    r.lastPage = c.last;
    r.outputFile = path(QStringLiteral("range.pdf"));
    ReportResult res = runReport(r);
    ASSERT_TRUE(res.ok) << c.range << res.message.toStdString();
    EXPECT_EQ(testing::pdfPages(r.outputFile), static_cast<int>(c.pages.size())) << c.range << c.first;
    QString text = testing::pdfText(r.outputFile);
    for (int p = 1; p <= 4; ++p) {
      bool wanted = std::find(c.pages.begin(), c.pages.end(), p) != c.pages.end();
      EXPECT_EQ(text.contains(QStringLiteral("第%1頁").arg(p)), wanted) << c.range << " page " << p;
    }
  }
  r.pageRange = QStringLiteral("x-y");
  EXPECT_FALSE(runReport(r).ok);
}

// A run that prints its own page count lays its pages out once and gives the same document as a
// count followed by the printed run; where the count moves things (a condition on it, a field
// that stretches with it) the run counts first and still gives that document.
TEST_F(Render, PageCountOfTheRunItselfGivesTheCountedDocument) {
  MemoryDataSource d = numbered(100);
  QString footerWhen = QString::fromUtf8(kLongLayout);
  footerWhen.replace(QStringLiteral("[band detail height=6]"),
                     QStringLiteral("[band detail height=6 printwhen=\"n <= nTotpage * 20\"]"));
  QString stretched = QString::fromUtf8(kLongLayout);
  stretched.replace(QStringLiteral("field x=0 y=0 w=120 h=6 expr=\"'第"),
                    QStringLiteral("field x=0 y=0 w=12 h=6 stretch wrap expr=\"'第"));
  for (const QString& text : {QString::fromUtf8(kLongLayout), footerWhen, stretched}) {
    layout(QStringLiteral("counted"), text);
    ReportRequest r = request(QStringLiteral("counted"), &d);
    vars_.set(QStringLiteral("nTotpage"), dec("0"));
    ReportDocument counted, once;
    ASSERT_TRUE(renderRequest(r, &counted).ok);
    vars_.set(QStringLiteral("nTotpage"), number(Decimal(counted.pageCount())));
    ASSERT_TRUE(renderRequest(r, &counted).ok);

    vars_.set(QStringLiteral("nTotpage"), dec("0"));
    r.pageTotalVariable = QStringLiteral("nTotpage");
    const ReportResult res = renderRequest(r, &once);
    ASSERT_TRUE(res.ok) << res.message.toStdString();
    ASSERT_EQ(once.pageCount(), counted.pageCount()) << text.toStdString();
    for (int p = 0; p < once.pageCount(); ++p) {
      ASSERT_EQ(once.pages[p].items.size(), counted.pages[p].items.size()) << p;
      for (size_t i = 0; i < once.pages[p].items.size(); ++i) {
        EXPECT_EQ(once.pages[p].items[i].text, counted.pages[p].items[i].text) << p << " " << i;
        EXPECT_EQ(once.pages[p].items[i].rect, counted.pages[p].items[i].rect) << p << " " << i;
      }
    }
  }
  layout(QStringLiteral("counted"), QString::fromUtf8(kLongLayout));
  ReportRequest r = request(QStringLiteral("counted"), &d);
  r.pageTotalVariable = QStringLiteral("nTotpage");
  ReportDocument doc;
  ASSERT_TRUE(renderRequest(r, &doc).ok);
  EXPECT_EQ(doc.pageCount(), 4);
  EXPECT_TRUE(testing::compact(doc.pageText(0)).contains(QStringLiteral("第1頁共4頁/4")))
      << doc.pageText(0).toStdString();
  EXPECT_TRUE(testing::compact(doc.pageText(3)).startsWith(QStringLiteral("第4頁共4頁/4")))
      << "in its place, first on the page";
}

// A preview draws its pages only as they are shown: whatever the order they are asked for in,
// each is the page the whole run draws (groups and their subtotals, page sums, page totals counted
// first or filled in, a band whose height a late total moves), and a fault only a later page meets
// is said on that page.
TEST_F(Render, PagesDrawnAsShownAreThePagesOfTheWholeRun) {
  MemoryDataSource lines = testing::salesLines();
  MemoryDataSource g = testing::goods();
  MemoryDataSource numbers = numbered(100);
  QString footerWhen = QString::fromUtf8(kLongLayout);
  footerWhen.replace(QStringLiteral("[band detail height=6]"),
                     QStringLiteral("[band detail height=6 printwhen=\"n <= nTotpage * 20\"]"));
  QString stretched = QString::fromUtf8(kLongLayout);
  stretched.replace(QStringLiteral("field x=0 y=0 w=120 h=6 expr=\"'第"),
                    QStringLiteral("field x=0 y=0 w=12 h=6 stretch wrap expr=\"'第"));
  const struct {
    QString layout;  // text, or empty for the example of rpt/
    const DataSource* data;
    bool ownTotal;  // the run prints its own page count
  } cases[] = {
      {QString(), &lines, false},
      {QString::fromUtf8(kLongLayout), &numbers, false},
      {QString::fromUtf8(kLongLayout), &numbers, true},
      {footerWhen, &numbers, true},
      {stretched, &numbers, true},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(n);
    const QString name =
        c.layout.isEmpty() ? QStringLiteral("example_sales") : layout(QStringLiteral("lazy%1").arg(++n), c.layout);
    ReportRequest r = request(name, c.data);
    if (c.layout.isEmpty()) {
      r.searchPath = {QStringLiteral(STOREPOS_SOURCE_DIR "/rpt")};
      r.relations.emplace_back(QStringLiteral("goods"), &g, QStringLiteral("goodno"), QStringLiteral("goodno"));
      vars_.set(QStringLiteral("cTitle"), QStringLiteral("測試門市"));
    }
    if (c.ownTotal) r.pageTotalVariable = QStringLiteral("nTotpage");
    vars_.set(QStringLiteral("nTotpage"), dec("3"));
    ReportDocument whole, shown;
    const ReportResult all = renderRequest(r, &whole);
    ASSERT_TRUE(all.ok) << all.message.toStdString();
    r.lazyPages = true;
    const ReportResult res = renderRequest(r, &shown);
    ASSERT_TRUE(res.ok) << res.message.toStdString();
    ASSERT_EQ(shown.pageCount(), whole.pageCount());
    EXPECT_EQ(res.pageCount, whole.pageCount());
    EXPECT_TRUE(shown.pages.empty()) << "drawn when shown, not at once";
    // Last page first, then from the start: more pages than the few it keeps drawn.
    QList<int> order{whole.pageCount() - 1};
    for (int p = 0; p < whole.pageCount(); ++p) order << p;
    for (int p : order) EXPECT_EQ(documentToXml(shown, {p}), documentToXml(whole, {p})) << "page " << p + 1;
  }

  // Row 41 (page 2) takes the root of a negative number.
  layout(QStringLiteral("late"),
         QString::fromUtf8(kLongLayout)
             .replace(QStringLiteral("expr=\"'row' + ALLTRIM(STR(n))\""),
                      QStringLiteral("expr=\"'row' + ALLTRIM(STR(IIF(n = 41, SQRT(-1), n)))\"")));
  ReportRequest r = request(QStringLiteral("late"), &numbers);
  r.lazyPages = true;
  ReportDocument doc;
  const ReportResult res = renderRequest(r, &doc);
  ASSERT_TRUE(res.ok) << "the first page draws: " << res.message.toStdString();
  ASSERT_EQ(doc.pageCount(), 4);
  EXPECT_TRUE(doc.source->error().isEmpty());
  const QString fault = doc.pageText(1);
  EXPECT_FALSE(doc.source->error().isEmpty());
  EXPECT_TRUE(fault.contains(doc.source->error())) << fault.toStdString();
  EXPECT_TRUE(doc.pageText(2).contains(QStringLiteral("row"))) << "the pages after it still draw";
}

// Running sums and counts as every reader sees them on its row: a variable computed from
// another, a detail's print condition, the detail itself, a group footer and the summary.
TEST_F(Render, RunningSumsReadOnTheirRowGiveTheirValueThen) {
  MemoryDataSource numbers = numbered(6);
  layout(QStringLiteral("running"), QStringLiteral(R"L(
[paper]
PAPERSIZE=9
MARGINS=10,10,10,10
[variables]
var nCount calc=count
var nSum calc=sum expr=amount
var nTwice calc=value expr="nSum * 2"
var nRun calc=sum expr=n
var nHalf calc=sum expr="ROUND(amount / 2, 1)" reset=group:half
[band groupfooter group=half on="n > 3" height=6]
field x=0 y=0 w=120 h=5 expr="'half ' + ALLTRIM(STR(nHalf, 8, 2)) + ' at ' + ALLTRIM(STR(nCount))"
[band detail height=6 printwhen="nCount <> 2"]
field x=0 y=0 w=120 h=5 expr="'r' + ALLTRIM(STR(n)) + ' ' + ALLTRIM(STR(nRun)) + ' ' + ALLTRIM(STR(nTwice, 8, 2))"
[band summary height=6]
field x=0 y=0 w=120 h=5 expr="'all ' + ALLTRIM(STR(nCount)) + ' ' + ALLTRIM(STR(nSum, 8, 2))"
)L"));
  for (bool lazy : {false, true}) {
    SCOPED_TRACE(lazy);
    ReportRequest r = request(QStringLiteral("running"), &numbers);
    r.lazyPages = lazy;
    ReportDocument doc;
    const ReportResult res = renderRequest(r, &doc);
    ASSERT_TRUE(res.ok) << res.message.toStdString();
    ASSERT_EQ(doc.pageCount(), 1);
    const QString text = doc.pageText(0);
    // Row 3 is not printed: its condition reads the count of the two rows before it.
    for (const char* expected : {"r1 1 2.50", "r2 3 5.00", "r4 10 10.00", "r5 15 12.50", "r6 21 15.00",
                                 "half 1.80 at 3", "half 1.80 at 6", "all 6 7.50"})
      EXPECT_TRUE(text.contains(QString::fromLatin1(expected))) << expected << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("r3 "))) << text.toStdString();
  }
}

TEST_F(Render, LabelLayoutPlacesLabelsAcrossThenDown) {
  MemoryDataSource d = numbered(7);
  layout(QStringLiteral("labels"), QStringLiteral(R"L(
[paper]
PAPERSIZE=9
MARGINS=5,8,5,8
[label]
COLUMNS=3
ROWS=2
WIDTH=60
HEIGHT=30
HGAP=5
VGAP=2
[band detail height=30]
field x=2 y=2 w=50 h=6 expr="'label ' + ALLTRIM(STR(n))"
barcode x=2 y=10 w=56 h=15 type=code39 expr="'A' + ALLTRIM(STR(n))" readable
)L"));
  ReportDocument doc;
  ReportResult res = renderRequest(request(QStringLiteral("labels"), &d), &doc);
  ASSERT_TRUE(res.ok) << res.message.toStdString();
  ASSERT_EQ(doc.pageCount(), 2);  // six labels a sheet
  auto textAt = [&](int page, const QString& t) -> const DocItem* {
    for (const DocItem& it : doc.pages[page].items)
      if (it.kind == DocItem::Kind::Text && it.text == t) return &it;
    return nullptr;
  };
  const DocItem* second = textAt(0, QStringLiteral("label 2"));
  const DocItem* fourth = textAt(0, QStringLiteral("label 4"));
  const DocItem* seventh = textAt(1, QStringLiteral("label 7"));
  ASSERT_TRUE(second && fourth && seventh);
  EXPECT_DOUBLE_EQ(second->rect.left(), 5 + 65 + 2);
  EXPECT_DOUBLE_EQ(second->rect.top(), 8 + 2);
  EXPECT_DOUBLE_EQ(fourth->rect.left(), 5 + 2);
  EXPECT_DOUBLE_EQ(fourth->rect.top(), 8 + 32 + 2);
  EXPECT_DOUBLE_EQ(seventh->rect.top(), 8 + 2);
  int barcodes = 0;
  for (const DocItem& it : doc.pages[0].items) barcodes += it.kind == DocItem::Kind::Barcode;
  EXPECT_EQ(barcodes, 6);
}

// COLUMNS x ROWS past the int range is a sheet that never fills, not a division by zero.
TEST_F(Render, HugeLabelGridFillsOneSheet) {
  MemoryDataSource d = numbered(3);
  layout(QStringLiteral("grid"), QStringLiteral(R"L(
[label]
COLUMNS=65536
ROWS=65536
WIDTH=60
HEIGHT=30
[band detail height=30]
field x=2 y=2 w=50 h=6 expr="'label ' + ALLTRIM(STR(n))"
)L"));
  ReportDocument doc;
  ReportResult res = renderRequest(request(QStringLiteral("grid"), &d), &doc);
  ASSERT_TRUE(res.ok) << res.message.toStdString();
  ASSERT_EQ(doc.pageCount(), 1);
  EXPECT_EQ(doc.pages[0].items.size(), 3u);
}

TEST_F(Render, StretchingFieldGrowsItsBand) {
  MemoryDataSource d({{QStringLiteral("rem"), ColumnType::Memo, 0, 0}});
  d.addRow({QStringLiteral("第一行\r第二行\r第三行")});
  d.addRow({QStringLiteral("short")});
  layout(QStringLiteral("memo"), QStringLiteral(R"L(
[band detail height=6]
field x=0 y=0 w=80 h=5 expr=rem stretch
)L"));
  ReportDocument doc;
  ASSERT_TRUE(renderRequest(request(QStringLiteral("memo"), &d), &doc).ok);
  ASSERT_EQ(doc.pages[0].items.size(), 2u);
  const DocItem& first = doc.pages[0].items[0];
  const DocItem& second = doc.pages[0].items[1];
  EXPECT_EQ(first.text.split(QLatin1Char('\n')).size(), 3);
  EXPECT_NEAR(second.rect.top() - first.rect.top(), 3 * first.lineHeight, 1e-6);  // pushed below all three lines
}

// Wrapping a long paragraph: every line fits, Latin words break at blanks and nothing is lost.
TEST_F(Render, WrapsLongParagraphsWithinTheWidth) {
  FontSpec font;
  font.family = QStringLiteral("Noto Sans CJK TC");
  font.size = 9;
  const double width = 40;
  const struct {
    QString text;
    bool words;  // Latin: lines end at word ends
  } cases[] = {
      {QStringLiteral("milk tea ").repeated(700), true},
      {QStringLiteral("珍珠奶茶").repeated(800), false},
      {QStringLiteral("x").repeated(5000), false},  // one word longer than a line is cut anywhere
  };
  for (const auto& c : cases) {
    const QStringList lines = TextMetrics::wrap(font, c.text, width);
    ASSERT_GT(lines.size(), 10);
    QString joined;
    for (const QString& l : lines) {
      EXPECT_LE(TextMetrics::width(font, l), width + 0.05) << l.toStdString();
      EXPECT_FALSE(l.isEmpty());
      if (c.words) {
        EXPECT_TRUE(l.endsWith(QLatin1String("milk")) || l.endsWith(QLatin1String("tea"))) << l.toStdString();
      }
      joined += c.words && !joined.isEmpty() ? QLatin1Char(' ') + l : l;
    }
    EXPECT_EQ(joined, sp::text::rtrim(c.text));
    // fit: the longest prefix that fits, one character more does not.
    const QString fit = TextMetrics::fit(font, c.text, width);
    EXPECT_TRUE(c.text.startsWith(fit) && fit.size() >= lines.first().size());
    EXPECT_GT(TextMetrics::width(font, c.text.left(fit.size() + 1)), width);
  }
  EXPECT_EQ(TextMetrics::wrap(font, QStringLiteral("a\r\n\rb  "), width), (QStringList{"a", "", "b"}));
}

TEST_F(Render, FaultsNameTheLayoutAndLineAndPrintNothing) {
  MemoryDataSource d = numbered(3);
  const struct {
    const char* text;
    const char* fragment;
  } cases[] = {
      {"[band detail height=6]\nfield x=0 y=0 w=10 h=5 expr=\"n +\"\n", "第 2 行:運算式語法錯誤"},
      {"[band detail height=6]\n\n# comment\nfield x=0 y=0 w=10 h=5 expr=nosuch\n", "第 4 行:找不到欄位或變數:nosuch"},
      {"[band detail height=6]\npicture x=0 y=0 w=10 h=10 file=\"missing.png\"\n", "第 2 行:找不到圖片檔:missing.png"},
      {"[band detail height=6]\nfield x=0 y=0 w=10 h=5 expr=\"1 + 'a'\"\n", "第 2 行:運算式資料型態不符"},
      {"[band detail]\n", "第 1 行:區段缺少高度"},
      {"[band detail height=6]\nfield x=0 y=0 colour=red expr=n\n", "第 2 行:不明的物件設定「colour」"},
      {"[paper]\nPAPERSIZE=A4\n[band detail height=6]\n", "第 2 行:PAPERSIZE 需要整數"},
      {"[band header height=6]\n", "第 1 行:不明的區段種類「header」"},
      {"[band detail height=6]\nbarcode x=0 y=0 w=40 h=10 type=code39 expr=\"'a~b'\"\n",
       "第 2 行:條碼內容含有 Code39 不能使用的字元"},
  };
  int i = 0;
  for (const auto& c : cases) {
    QString name = QStringLiteral("bad%1").arg(++i);
    layout(name, QString::fromUtf8(c.text));
    ReportRequest r = request(name, &d);
    r.mode = OutputMode::Pdf;
    r.outputFile = path(name + QStringLiteral(".pdf"));
    ReportResult res = runReport(r);
    EXPECT_FALSE(res.ok) << c.text;
    EXPECT_TRUE(res.message.startsWith(QStringLiteral("報表格式 ") + name + QLatin1Char(' ')))
        << res.message.toStdString();
    EXPECT_TRUE(res.message.contains(QString::fromUtf8(c.fragment))) << res.message.toStdString();
    EXPECT_FALSE(QFile::exists(r.outputFile)) << c.text;
  }
  ReportResult missing = runReport(request(QStringLiteral("nolayout"), &d));
  EXPECT_FALSE(missing.ok);
  EXPECT_EQ(missing.message, QStringLiteral("找不到報表格式檔:nolayout"));
}

TEST_F(Render, FindsLayoutsByBareNameAndRewritesPaperLines) {
  layout(QStringLiteral("RpOutFmt"), QStringLiteral("[band detail height=5]\n"));
  EXPECT_EQ(findLayout(QStringLiteral("rpoutfmt"), {path(QStringLiteral("none")), dir_.path()}),
            path(QStringLiteral("RpOutFmt.layout")));
  EXPECT_TRUE(findLayout(QStringLiteral("other"), {dir_.path()}).isEmpty());

  const QString file = path(QStringLiteral("paper.layout"));
  testing::writeText(
      file, QStringLiteral("[paper]\nPAPERSIZE=9\n  COPIES=2\nORIENTATION=2\n\nCOPIES=7\n[band detail height=5]\n"));
  PrinterPaper p{11, 1480, 2100, 7, 0};
  ASSERT_TRUE(set92pzno(file, p, QLatin1Char('0')).ok);
  EXPECT_TRUE(QString::fromUtf8(testing::readAll(file)).contains(QStringLiteral("PAPERSIZE=9")));  // "0": untouched
  ASSERT_TRUE(set92pzno(file, p, QLatin1Char(' ')).ok);
  const QString text = QString::fromUtf8(testing::readAll(file));
  EXPECT_TRUE(text.startsWith(QStringLiteral("[paper]\nPAPERSIZE=11\nCOPIES=1\nORIENTATION=2\n\nCOPIES=7\n")))
      << text.toStdString();  // copies of 0 count as 1; reading stops at the empty line
  auto L = Layout::load(file, nullptr);
  ASSERT_TRUE(L);
  EXPECT_EQ(L->paper.paperSize, 11);
  EXPECT_NEAR(L->paper.pageSizeMm().width(), 210, 0.5);  // A5 turned to landscape
}

// A variable's name is the word after "var", however the words of the line are spaced.
TEST(LayoutVariables, NameIsTheWordAfterVarWhateverTheBlanks) {
  const struct {
    const char* line;
    const char* name;
  } cases[] = {
      {"var nSum calc=sum expr=n", "nSum"},
      {"var\u3000nSum\u3000calc=count", "nSum"},  // full-width blanks only: no word after the name
      {"var\u00a0nTot expr=n", "nTot"},
      {"var  nQty\texpr=n", "nQty"},
  };
  for (const auto& c : cases) {
    QString err;
    auto L = Layout::parse(
        QStringLiteral("[variables]\n") + QString::fromUtf8(c.line) + QStringLiteral("\n[band detail height=5]\n"),
        QStringLiteral("vars"), &err);
    ASSERT_TRUE(L) << c.line << ": " << err.toStdString();
    ASSERT_EQ(L->variables.size(), 1u) << c.line;
    EXPECT_EQ(L->variables[0].name, QString::fromUtf8(c.name)) << c.line;
  }
  QString err;
  EXPECT_FALSE(Layout::parse(QStringLiteral("[variables]\nvar=x nSum expr=n\n[band detail height=5]\n"),
                             QStringLiteral("vars"), &err));
  EXPECT_TRUE(err.contains(QStringLiteral("第 2 行"))) << err.toStdString();
}

TEST(Barcode, EncodesCode39AndCode128) {
  QString err;
  BarcodePattern c39 = encodeCode39(QStringLiteral("a1"), &err);
  // *, A, 1, * with narrow gaps: 4 x 9 elements + 3 gaps; each character 3 wide of 9 (15 modules).
  ASSERT_EQ(c39.widths.size(), 39);
  EXPECT_EQ(c39.modules(), 4 * 15 + 3);
  const QVector<int> star = {1, 3, 1, 1, 3, 1, 3, 1, 1};
  EXPECT_EQ(c39.widths.mid(0, 9), star);
  EXPECT_TRUE(encodeCode39(QStringLiteral("ab~"), &err).isEmpty());

  // Digits in pairs through set C: 105, 12, 34, 56, check (105 + 12 + 68 + 168) % 103 = 44.
  EXPECT_EQ(code128Values(QStringLiteral("123456"), &err), (QVector<int>{105, 12, 34, 56, 44}));
  // Text in set B, then a run of four digits in set C.
  QVector<int> mixed = code128Values(QStringLiteral("AB1234"), &err);
  EXPECT_EQ(mixed.mid(0, 6), (QVector<int>{104, 33, 34, 99, 12, 34}));
  BarcodePattern c128 = encodeCode128(QStringLiteral("SP-001"), &err);
  // Start, 6 characters, check, stop: 8 symbols of 11 modules and a stop of 13.
  EXPECT_EQ(c128.modules(), 8 * 11 + 13);
  EXPECT_TRUE(encodeCode128(QStringLiteral("中"), &err).isEmpty());

  // A long value: the weighted sum passes the int range, the check symbol stays in 0..102.
  for (const QString& text :
       {QString(20000, QLatin1Char('A')), QString(12000, QLatin1Char('~')), QStringLiteral("9").repeated(30001)}) {
    const QVector<int> v = code128Values(text, &err);
    ASSERT_GT(v.size(), 2);
    long long sum = v[0];
    for (int k = 1; k + 1 < v.size(); ++k) sum += static_cast<long long>(v[k]) * k;
    EXPECT_EQ(v.last(), sum % 103);
    EXPECT_EQ(encodeCode128(text, &err).widths.size(), (v.size() + 1) * 6 + 1);
  }
}

}  // namespace
}  // namespace sp::report
