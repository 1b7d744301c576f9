/*
 * Renders a small report into a document of three pages, writes it in the different export formats
 * and reads the files back with independent readers or by walking their bytes. The fixture renders
 * once, and the tests treat that document as their fixed reference: page texts, page counts and
 * images of the exports are compared with it. Further tests follow cell types and number formats
 * into a workbook, stop work halfway to see that nothing stays behind, and check the messages for
 * a missing printer. The zip container is tested by itself at the end.
 */
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtEndian>

#include "platform/report/drivers.h"
#include "platform/report/output.h"
#include "platform/report/zipwriter.h"
#include "report_test_support.h"
#include "support/stoppingwork.h"

namespace sp::report {
namespace {

using testing::dec;

// All the text of an XML document, and whether it parsed.
bool xmlText(const QByteArray& xml, QString* text) {
  QXmlStreamReader r(xml);
  // atEnd() also turns true on a parse error, so malformed input ends the loop and hasError()
  // tells the two apart. Text is appended to what the caller's string already holds.
  while (!r.atEnd()) {
    r.readNext();
    if (r.isCharacters()) *text += r.text();
  }
  return !r.hasError();
}

class Export : public ::testing::Test {
 protected:
  // A failed ASSERT in here keeps the test body from running, so the tests can rely on doc_ having
  // its three pages.
  void SetUp() override {
    testing::app();
    ASSERT_TRUE(dir_.isValid());
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(QColor(0x20, 0x80, 0xc0));
    ASSERT_TRUE(logo.save(path(QStringLiteral("logo.png"))));
    // The detail band leaves room for one row a page. The barcode takes only the last three
    // characters, so 茶001 becomes SP001 and the Chinese character stays out of it. The mask prints
    // 1234.5 as 1,234.50, which lets the tests tell a raw number from its printed form.
    testing::writeText(path(QStringLiteral("three.layout")), QStringLiteral(R"L(
[paper]
PAPERSIZE=11
[band pageheader height=8]
field x=0 y=0 w=100 h=6 expr="'頁' + ALLTRIM(STR(_PAGENO)) + ' 銷售明細'"
picture x=110 y=0 w=20 h=8 file="logo.png"
[band detail height=100]
field x=0 y=0 w=40 h=6 expr=goodno
field x=50 y=0 w=40 h=6 align=right expr=tamount mask="9,999.99"
box x=0 y=8 w=90 h=10 width=0.3 fill=#eeeeee
barcode x=0 y=20 w=60 h=15 expr="'SP' + RIGHT(goodno, 3)" readable
)L"));
    MemoryDataSource d({{QStringLiteral("goodno"), ColumnType::Text}, {QStringLiteral("tamount"), ColumnType::Number}});
    d.addRow({QStringLiteral("茶001"), dec("1234.5")});
    d.addRow({QStringLiteral("茶002"), dec("20")});
    d.addRow({QStringLiteral("茶003"), dec("0.75")});
    data_ = d;
    ReportRequest r;
    r.layout = QStringLiteral("three");
    r.searchPath = {dir_.path()};
    // The request only points at the data, so the rows go into the member first and not into the
    // local table, which ends with this function.
    r.data = &data_;
    ReportResult res = renderRequest(r, &doc_);
    ASSERT_TRUE(res.ok) << res.message.toStdString();
    ASSERT_EQ(doc_.pageCount(), 3);  // one line a page
  }
  QString path(const QString& name) const { return QDir(dir_.path()).filePath(name); }
  QTemporaryDir dir_;
  MemoryDataSource data_;
  ReportDocument doc_;
};

TEST_F(Export, EveryKindWritesAFileItsReaderOpens) {
  QString err;
  // Spreadsheet: numbers stay numbers, texts are shared strings.
  ASSERT_TRUE(writeXlsx(doc_, path(QStringLiteral("r.xlsx")), {}, &err)) << err.toStdString();
  // This is the signature of a zip entry's header; a workbook is a zip archive of XML parts.
  EXPECT_TRUE(testing::readAll(path(QStringLiteral("r.xlsx"))).startsWith("PK\x03\x04"));
  const QByteArray sheet =
      testing::zipEntry(path(QStringLiteral("r.xlsx")), QStringLiteral("xl/worksheets/sheet1.xml"));
  const QByteArray strings = testing::zipEntry(path(QStringLiteral("r.xlsx")), QStringLiteral("xl/sharedStrings.xml"));
  QString sheetText, stringText;
  ASSERT_TRUE(xmlText(sheet, &sheetText));
  ASSERT_TRUE(xmlText(strings, &stringText));
  // The raw 1234.5 is looked for, not the printed 1,234.50: the cell must hold a value that can be
  // calculated with.
  EXPECT_TRUE(sheetText.contains(QStringLiteral("1234.5")));
  EXPECT_TRUE(sheetText.contains(QStringLiteral("0.75")));
  EXPECT_TRUE(stringText.contains(QStringLiteral("茶002")));
  // The page number is computed in the header, so finding 頁3 shows that the header of the last
  // page was exported as well.
  EXPECT_TRUE(stringText.contains(QStringLiteral("頁3 銷售明細")));

  // Word processor: an OpenDocument text whose mimetype comes first, stored.
  ASSERT_TRUE(writeOdt(doc_, path(QStringLiteral("r.odt")), {}, &err)) << err.toStdString();
  const QStringList names = testing::zipNames(path(QStringLiteral("r.odt")));
  ASSERT_FALSE(names.isEmpty());
  // The number after the colon is the entry's zip method: 0 is stored, 8 is deflated. Programs
  // detect the file type from this first entry, which works only if it is not compressed.
  EXPECT_EQ(names.first(), QStringLiteral("mimetype:0"));
  EXPECT_TRUE(names.contains(QStringLiteral("META-INF/manifest.xml:0")));
  QString odtText;
  ASSERT_TRUE(xmlText(testing::zipEntry(path(QStringLiteral("r.odt")), QStringLiteral("content.xml")), &odtText));
  EXPECT_TRUE(odtText.contains(QStringLiteral("茶003")));
  EXPECT_TRUE(odtText.contains(QStringLiteral("1,234.50")));
  // This part only has to parse; its text is added to odtText and not looked at again.
  ASSERT_TRUE(xmlText(testing::zipEntry(path(QStringLiteral("r.odt")), QStringLiteral("styles.xml")), &odtText));

  // PDF with the Chinese text embedded.
  ASSERT_TRUE(writePdf(doc_, path(QStringLiteral("r.pdf")), {}, &err));
  EXPECT_EQ(testing::pdfPages(path(QStringLiteral("r.pdf"))), 3);
  EXPECT_TRUE(
      testing::pdfText(path(QStringLiteral("r.pdf"))).contains(testing::compact(QStringLiteral("茶002 20.00"))));

  // HTML: well-formed, with the texts of every page.
  ASSERT_TRUE(writeHtml(doc_, path(QStringLiteral("r.html")), {}, &err));
  QString html;
  ASSERT_TRUE(xmlText(testing::readAll(path(QStringLiteral("r.html"))), &html));
  EXPECT_TRUE(html.contains(QStringLiteral("茶001")) && html.contains(QStringLiteral("茶003")));

  // XML: well-formed, and opens again as the same document.
  ASSERT_TRUE(writeXml(doc_, path(QStringLiteral("r.xml")), {1}, &err));
  auto xml = openReportFile(path(QStringLiteral("r.xml")), &err);
  ASSERT_TRUE(xml) << err.toStdString();
  EXPECT_EQ(xml->pageCount(), 1);
  EXPECT_EQ(xml->pageText(0), doc_.pageText(1));

  // Text: one grid per page, pages split by a form feed.
  ASSERT_TRUE(writeText(doc_, path(QStringLiteral("r.txt")), {}, &err));
  const QString txt = QString::fromUtf8(testing::readAll(path(QStringLiteral("r.txt"))));
  // The form feed stands between pages and not after the last one, so three pages have two.
  EXPECT_EQ(txt.count(QLatin1Char('\f')), 2);
  EXPECT_TRUE(txt.contains(QStringLiteral("茶001")));
  EXPECT_TRUE(txt.contains(QStringLiteral("1,234.50")));

  // TIFF: a little-endian file of three pages.
  ASSERT_TRUE(writeTiff(doc_, path(QStringLiteral("r.tif")), {}, &err, 50));
  const QByteArray tif = testing::readAll(path(QStringLiteral("r.tif")));
  // The length is given because the fourth byte is zero and would otherwise end the string early.
  ASSERT_TRUE(tif.startsWith(QByteArray("II*\0", 4)));
  int pages = 0;
  // The offset at byte 4 leads to the first page directory. A directory is a 16-bit entry count,
  // that many 12-byte entries, then the offset of the next directory, with 0 after the last page.
  // With 10 entries the next offset lies 2 + 120 = 122 bytes after the directory's start. The size
  // check ends the walk if an offset points past the file.
  for (quint32 ifd = qFromLittleEndian<quint32>(tif.constData() + 4); ifd != 0 && ifd < quint32(tif.size()); ++pages) {
    const quint16 n = qFromLittleEndian<quint16>(tif.constData() + ifd);
    ifd = qFromLittleEndian<quint32>(tif.constData() + ifd + 2 + 12 * n);
  }
  EXPECT_EQ(pages, 3);
  // And another reader sees the same pages, each with its picture.
  QImageReader tiffReader(path(QStringLiteral("r.tif")), "tiff");
  // Qt reads TIFF through an optional plugin. Where it is not installed, the directory walk above
  // is the only check of the page count.
  if (QImageReader::supportedImageFormats().contains("tiff")) {
    EXPECT_EQ(tiffReader.imageCount(), 3);
    EXPECT_FALSE(tiffReader.read().isNull()) << tiffReader.errorString().toStdString();
  }

  // JPEG: one picture a page, named after the main name.
  QStringList written;
  // The page number goes before the extension, so pic.JPG gives pic1.JPG to pic3.JPG.
  ASSERT_TRUE(writeJpegPages(doc_, path(QStringLiteral("pic.JPG")), &written, &err, 40));
  ASSERT_EQ(written, (QStringList{path(QStringLiteral("pic1.JPG")), path(QStringLiteral("pic2.JPG")),
                                  path(QStringLiteral("pic3.JPG"))}));
  QImage jpg(written[2]);
  EXPECT_FALSE(jpg.isNull());
  // A lower-case .jpg is not taken off but stays part of the name, and a single page is numbered
  // too.
  EXPECT_EQ(jpegPageFileNames(QStringLiteral("out.jpg"), 1), QStringList{QStringLiteral("out.jpg1.JPG")});

  // The saved report opens again with its pictures and barcodes.
  ASSERT_TRUE(saveReportFile(doc_, path(QStringLiteral("r.zqr")), {}, &err));
  auto saved = openReportFile(path(QStringLiteral("r.zqr")), &err);
  ASSERT_TRUE(saved) << err.toStdString();
  ASSERT_EQ(saved->pageCount(), 3);
  EXPECT_EQ(saved->pageText(2), doc_.pageText(2));
  // Comparing pixels catches lost lines, fills, pictures and barcodes, which the page text cannot
  // show. Both sides need the same last argument to be comparable.
  EXPECT_EQ(renderPageImage(*saved, 0, 40), renderPageImage(doc_, 0, 40));  // pictures and barcodes included
  int pictures = 0;
  // Only a picture item whose image was really loaded adds one. The logo is the single one on the
  // page; the barcode is not counted.
  for (const DocItem& it : saved->pages[0].items) pictures += it.kind == DocItem::Kind::Picture && !it.image.isNull();
  EXPECT_EQ(pictures, 1);

  // The text file was written earlier in this test, so it exists and can be read: the refusal is
  // about its format.
  EXPECT_FALSE(openReportFile(path(QStringLiteral("r.txt")), &err));
  EXPECT_TRUE(err.startsWith(QStringLiteral("報表檔格式錯誤")));
}

// A workbook of a report adds its amounts up: what the layout prints of a number, through a mask
// or written as text by STR, goes into a number cell with the format it printed in; codes,
// captions and texts that hold a number among words stay texts.
TEST_F(Export, AmountsPrintedAsTextAreNumberCellsInTheirFormat) {
  // The same amount is printed in several ways side by side, and the fields' x positions become
  // columns A to E. The total sits at x=30 like the STR amounts, so it lands in column B under
  // them.
  testing::writeText(path(QStringLiteral("sums.layout")), QStringLiteral(R"L(
[variables]
var nTotal calc=sum expr=amount
[band detail height=6]
field x=0 y=0 w=20 h=5 expr=goodno
field x=30 y=0 w=30 h=5 align=right expr="ALLTRIM(STR(amount, 16, 2))"
field x=70 y=0 w=30 h=5 align=right expr="IIF(amount = 0, '', TRANSFORM(amount, '@Z 99,999.9'))"
field x=110 y=0 w=30 h=5 expr="ALLTRIM(STR(amount, 10, 0)) + ' 杯'"
field x=150 y=0 w=30 h=5 align=right expr=qty mask="@( 9,999"
[band summary height=6]
field x=30 y=0 w=30 h=5 align=right expr="ALLTRIM(STR(nTotal, 16, 2))"
)L"));
  MemoryDataSource d({{QStringLiteral("goodno"), ColumnType::Text},
                      {QStringLiteral("amount"), ColumnType::Number},
                      {QStringLiteral("qty"), ColumnType::Number}});
  // Leading zeros would be lost if the codes became numbers. The total is 1234.5 + 0.25 = 1234.75,
  // and -3 is there for the bracket format.
  d.addRow({QStringLiteral("00012"), dec("1234.5"), dec("-3")});
  d.addRow({QStringLiteral("007"), dec("0.25"), dec("2")});
  ReportRequest r;
  r.layout = QStringLiteral("sums");
  r.searchPath = {dir_.path()};
  r.data = &d;
  ReportDocument doc;
  ASSERT_TRUE(renderRequest(r, &doc).ok);
  QString err;
  const QString book = path(QStringLiteral("sums.xlsx"));
  ASSERT_TRUE(writeXlsx(doc, book, {}, &err)) << err.toStdString();
  const QMap<QString, testing::XlsxCell> cells = testing::xlsxCells(book);
  ASSERT_FALSE(cells.isEmpty());
  // A cell is described by its address, n for number or s for text, and its format. The lookup
  // goes by value and may find several cells: 1234.5 is in both B1 and C1, each with its own
  // format.
  const struct {
    const char *value, *cell;
  } expected[] = {
      {"00012", "A1 s General"},   {"007", "A2 s General"},       // codes keep their zeros
      {"1234.5", "B1 n 0.00"},     {"0.25", "B2 n 0.00"},         // STR(amount, 16, 2)
      {"1234.5", "C1 n #,##0.0"},  {"1234.75", "B3 n 0.00"},      // TRANSFORM; the summary's total
      {"1235 杯", "D1 s General"}, {"-3", "E1 n #,##0;(#,##0)"},  // a number among words; brackets
  };
  for (const auto& e : expected)
    EXPECT_TRUE(testing::xlsxFind(cells, QString::fromUtf8(e.value)).contains(QString::fromUtf8(e.cell)))
        << e.cell << ": "
        << testing::xlsxFind(cells, QString::fromUtf8(e.value)).join(QStringLiteral(", ")).toStdString();
  // The cell takes the number as printed: one decimal turns 0.25 into 0.3 here, while B2 keeps
  // 0.25 because STR printed two decimals.
  EXPECT_EQ(cells.value(QStringLiteral("C2")).value, QStringLiteral("0.3")) << "0.25 as its mask shows it";
}

// 取消 while an export writes its pages leaves no file of it, not even the pages done; while
// rendering, no document and no message.
TEST_F(Export, StoppedExportLeavesNoFileAndStoppedRenderingNoDocument) {
  // The folder already holds the logo and the layout. Comparing complete listings also finds a
  // leftover under an unexpected name.
  const QStringList before = QDir(dir_.path()).entryList(QDir::Files);
  for (ExportKind kind :
       {ExportKind::Xls, ExportKind::Html, ExportKind::Pdf, ExportKind::Doc, ExportKind::Tif, ExportKind::Jpg}) {
    SCOPED_TRACE(exportCode(kind).toStdString());
    // The stop comes with two of the three pages done, so a kind with one file a page has to take
    // back finished pages as well.
    sp::test::StoppingWork work([](const sp::test::StoppingWork& w) { return w.done() == 2; });
    QStringList written;
    QString err;
    EXPECT_FALSE(
        exportDocument(doc_, kind, path(QStringLiteral("r.") + exportExtension(kind)), {}, &written, &err, &work));
    // A stopped export gives a message, unlike the stopped rendering below.
    EXPECT_EQ(err, QStringLiteral("作業已取消"));
    EXPECT_EQ(work.total(), 3);
    EXPECT_TRUE(written.isEmpty());
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files), before);
  }

  sp::test::StoppingWork work([](const sp::test::StoppingWork& w) { return w.done() == 1; });
  ReportRequest r;
  r.layout = QStringLiteral("three");
  r.searchPath = {dir_.path()};
  r.data = &data_;
  // Rendering takes its progress object from the request, where exportDocument has a parameter for
  // it.
  r.progress = &work;
  ReportDocument doc;
  const ReportResult res = renderRequest(r, &doc);
  EXPECT_FALSE(res.ok);
  // The caller tells a cancel from a fault by this flag, since the message stays empty and there
  // is nothing to show the user.
  EXPECT_TRUE(res.stopped);
  EXPECT_TRUE(res.message.isEmpty()) << res.message.toStdString();
  EXPECT_EQ(doc.pageCount(), 0);
}

TEST_F(Export, PrinterThatIsMissingGivesItsMessage) {
  PrintOptions o;
  o.printerName = QStringLiteral("NoSuchPrinter-1");
  QString err;
  // The printer is tried twice, first by printing a finished document and then through a whole
  // report run. Both must give the same message, so err has to keep its text until the comparison
  // below.
  EXPECT_FALSE(printDocument(doc_, o, &err));
  EXPECT_EQ(err, QStringLiteral("找不到印表機:NoSuchPrinter-1,請檢查印表機設定"));
  ReportRequest r;
  r.layout = QStringLiteral("three");
  r.searchPath = {dir_.path()};
  r.data = &data_;
  r.mode = OutputMode::Printer;
  r.printerName = o.printerName;
  ReportResult res = runReport(r);
  EXPECT_FALSE(res.ok);
  EXPECT_EQ(res.message, err);
  // A failed run must leave the caller's table as it was, both in its row count and in its first
  // value.
  EXPECT_EQ(data_.rowCount(), 3);
  EXPECT_EQ(toText(data_.value(0, 0), DateStyle::Roc), QStringLiteral("茶001"));
}

TEST(ZipWriter, WritesEntriesInOrderWithTheirMethodsAndRefusesAnUnwritableFolder) {
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("a.zip"));
  // One repeated byte compresses very well, so the size limit below shows that an entry added
  // without a method really is deflated: stored, it would take 20000 bytes.
  QByteArray big(20000, 'x');
  ZipWriter zip;
  zip.add(QStringLiteral("mimetype"), QByteArrayLiteral("text/plain"), ZipWriter::Method::Stored);
  // The Chinese folder name checks that entry names outside ASCII come back unchanged.
  zip.add(QStringLiteral("資料/big.txt"), big);
  QString err;
  ASSERT_TRUE(zip.write(file, &err)) << err.toStdString();
  EXPECT_EQ(testing::zipNames(file), (QStringList{QStringLiteral("mimetype:0"), QStringLiteral("資料/big.txt:8")}));
  EXPECT_EQ(testing::zipEntry(file, QStringLiteral("資料/big.txt")), big);
  EXPECT_LT(QFileInfo(file).size(), 2000);
  // The same writer is used again with a folder that does not exist. The call must fail with a
  // message and not create the folders itself.
  EXPECT_FALSE(zip.write(dir.filePath(QStringLiteral("no/such/folder/a.zip")), &err));
  EXPECT_TRUE(err.startsWith(QStringLiteral("無法寫入檔案"))) << err.toStdString();
}

}  // namespace
}  // namespace sp::report
